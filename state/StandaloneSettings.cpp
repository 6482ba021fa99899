#include "StandaloneSettings.h"

#include "FrameworkBase64.h"
#include "StateReader.h"

namespace zirod
{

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

juce::String refusalOfStandaloneSettings (const juce::File& file)
{
    if (! file.exists())
        return {};

    if (! file.existsAsFile())
        return "it is not a file";

    if (file.getSize() > kMaxSettingsFileBytes)
        return "it is larger than " + juce::String (kMaxSettingsFileBytes / (1024 * 1024)) + " MB";

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return "it cannot be read";

    // an empty file is what an interrupted first save leaves: the framework starts afresh
    if (bytes.isEmpty())
        return {};

    const auto xml = readXmlTree (static_cast<const char*> (bytes.getData()), (int) bytes.getSize(), "PROPERTIES");

    if (! xml.accepted())
        return xml.refusal;

    for (const auto& value : xml.tree)
    {
        if (value.getProperty ("name").toString() != "filterState")
            continue;

        const auto text = value.getProperty ("val").toString().toStdString();

        if (! isSafeFrameworkBase64 (text.data(), text.size()))
            return "its saved state does not start with a byte count the framework can take";
    }

    return {};
}

} // namespace zirod
