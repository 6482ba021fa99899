#include "StandaloneSettings.h"

#include "FrameworkBase64.h"
#include "StateFile.h"
#include "StateReader.h"

namespace zirod
{

    namespace
    {
        const juce::Identifier kStateKey ("filterState");

        /** The instrument's state held in a "filterState" value, or why the instrument would
        not load it. */
        juce::String readSavedState (const juce::String& value, juce::MemoryBlock& state,
                                     const juce::StringArray& parameterIds)
        {
            const auto text = value.toStdString();

            if (! isSafeFrameworkBase64 (text.data(), text.size()))
                return "its saved state does not start with a byte count the framework can take";

            // decoded as the framework will decode it
            if (! state.fromBase64Encoding (value) || state.isEmpty())
                return "its saved state is empty";

            // the processor's tree type
            const auto reading = readStateBlock (state.getData(), state.getSize(), "ZERUZIZIR", parameterIds);

            if (! reading.accepted())
                return "its saved state is not one this version reads: " + reading.refusal;

            return {};
        }

        /** Why a value the framework will parse as XML may not reach its parser: the
        framework's file writer parses every value to see whether it holds XML, and its
        device manager reads the device setup from one. A value that does not begin with
        a tag is not XML to the framework, and it stops at its first character. */
        juce::String refusalOfXmlValue (const juce::String& name, const juce::String& value)
        {
            if (! value.trimStart().startsWithChar ('<'))
                return {};

            const auto text = value.toStdString();
            const auto xml = readXmlTree (text.data(), (int) text.size(), {});
            return xml.accepted() ? juce::String() : "its value \"" + name + "\" is refused: " + xml.refusal;
        }

        juce::String refusalOfFile (const juce::File& file, const juce::StringArray& parameterIds,
                                    StandaloneSettingsCheck& check)
        {
            const auto read = readRegularFile (file, (size_t) kMaxSettingsFileBytes);

            if (read.refusal == FileReading::Refusal::missing)
                return {};

            if (! read.accepted())
                return read.reason;

            // an empty file is what an interrupted first save leaves: the framework starts afresh
            if (read.bytes.isEmpty())
                return {};

            const auto xml = readXmlTree (static_cast<const char*> (read.bytes.getData()), (int) read.bytes.getSize(), "PROPERTIES");
            const auto& values = xml.accepted() ? xml.tree : xml.readBeforeRefusal;

            auto refusal = xml.refusal;

            // every value read whole, even from a file refused further on: a state the
            // instrument refuses refuses the file, and one it reads may be given back
            for (const auto& value : values)
            {
                // the framework reads no other element
                if (value.getType().toString() != "VALUE")
                    continue;

                const auto name = value.getProperty ("name").toString();
                const auto text = value.getProperty ("val").toString();

                if (name == kStateKey.toString())
                {
                    juce::MemoryBlock state;

                    if (auto stateRefusal = readSavedState (text, state, parameterIds); stateRefusal.isNotEmpty())
                    {
                        check.stateRefused = true;
                        return stateRefusal;
                    }

                    check.savedState = state;
                }
                else if (refusal.isEmpty())
                {
                    refusal = refusalOfXmlValue (name, text);
                }
            }

            return refusal;
        }
    }

    juce::PropertiesFile::Options standaloneSettingsOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = juce::String::fromUTF8 (JucePlugin_Name);
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";   // where the framework's wrapper has always kept it
#endif
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }

    StandaloneSettingsCheck checkStandaloneSettings (const juce::File& file, const juce::StringArray& parameterIds)
    {
        StandaloneSettingsCheck check;
        check.refusal = refusalOfFile (file, parameterIds, check);

        // a file the framework reads whole needs nothing given back
        if (! check.refused())
            check.savedState.reset();

        return check;
    }

}   // namespace zirod
