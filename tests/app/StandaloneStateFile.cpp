// Writes and checks the state that the standalone app keeps in its settings file.
//
//   standalone_state_file seed  SETTINGS   writes a changed state under "filterState"
//   standalone_state_file check SETTINGS   checks that the app restored that state at
//                                          start-up and saved it again when it closed
//   standalone_state_file refused CASE SETTINGS
//                                          writes a settings file the app must not hand
//                                          to the framework as it is (the cases below)
//
// The seeded curve text is written loosely ("0 0|0.25 0.75 0.5|1 1"); only a processor
// that loaded it writes it back in its normalised form, so finding that form proves
// that the app both restored and saved the state.

#include "PluginProcessor.h"

#include <iostream>
#include <string>

namespace
{
    const std::pair<const char*, float> kSeededValues[] = {
        { "noise", 3 }, { "length", 18 }, { "tempo", 97.5f }, { "curveMode", 1 }, { "cutoff", 2500 }, { "gain", -6.5f }, { "direction", 2 }
    };

    constexpr auto kLooseCurve = "0 0|0.25 0.75 0.5|1 1";
    constexpr auto kNormalisedCurve = "0.00000 0.00000 0.0000|0.25000 0.75000 0.5000|1.00000 1.00000 0.0000";

    juce::PropertiesFile::Options settingsOptions()
    {
        // as the standalone wrapper keeps its settings
        juce::PropertiesFile::Options options;
        options.applicationName = "Yon's Zirod";
        options.filenameSuffix = ".settings";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }

    int seed (const juce::File& settingsFile)
    {
        ZereRiserProcessor processor;

        for (const auto& [id, value] : kSeededValues)
        {
            auto* param = processor.apvts.getParameter (id);
            param->setValueNotifyingHost (param->convertTo0to1 (value));
        }

        processor.apvts.state.setProperty ("drawnCurve", kLooseCurve, nullptr);

        juce::MemoryBlock state;
        processor.getStateInformation (state);

        settingsFile.getParentDirectory().createDirectory();
        juce::PropertiesFile settings (settingsFile, settingsOptions());
        settings.setValue ("filterState", state.toBase64Encoding());
        return settings.save() ? 0 : 1;
    }

    /** A state block of the tree root, in the framework's Base64 form. */
    juce::String stateOf (const juce::XmlElement& root)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        return block.toBase64Encoding();
    }

    juce::String settingsWithState (const juce::String& base64)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"filterState\" val=\""
            + base64 + "\"/>\n</PROPERTIES>\n";
    }

    /** Settings files the framework would read without a word while losing the state in
        them, or not survive reading; "cut-after-state" and "deep-audio-setup" hold the
        seeded state whole, which the app must give back. */
    int refused (const juce::String& kind, const juce::File& settingsFile)
    {
        settingsFile.getParentDirectory().createDirectory();

        if (kind == "foreign-state")
            return settingsFile.replaceWithText (settingsWithState (stateOf (juce::XmlElement ("SOMEONEELSE")))) ? 0 : 1;

        if (kind == "later-state")
        {
            // the instrument's own tree, with more nesting than this version reads
            ZereRiserProcessor processor;
            auto root = processor.apvts.copyState().createXml();
            auto* inner = root.get();

            for (int level = 0; level < 20; ++level)
                inner = inner->createNewChildElement ("LATER");

            return settingsFile.replaceWithText (settingsWithState (stateOf (*root))) ? 0 : 1;
        }

        if (seed (settingsFile) != 0)
            return 1;

        const auto seeded = settingsFile.loadFileAsString();
        const auto endOfState = seeded.indexOf (seeded.indexOf ("filterState"), "/>") + 2;

        // a crash while the file was written: the state is there, the rest is not
        if (kind == "cut-after-state")
            return settingsFile.replaceWithText (seeded.substring (0, endOfState) + "\n  <VALUE name=\"audi") ? 0 : 1;

        // a device setup of 100,000 nested tags, escaped in the value as the framework writes it
        if (kind == "deep-audio-setup")
        {
            std::string tags;

            for (int i = 0; i < 100000; ++i)
                tags += "&lt;a&gt;";
            for (int i = 0; i < 100000; ++i)
                tags += "&lt;/a&gt;";

            return settingsFile.replaceWithText (seeded.substring (0, endOfState) + "\n  <VALUE name=\"audioSetup\" val=\""
                                                 + juce::String (tags) + "\"/>\n</PROPERTIES>\n")
                ? 0
                : 1;
        }

        std::cerr << "unknown case " << kind << "\n";
        return 2;
    }

    int check (const juce::File& settingsFile)
    {
        if (! settingsFile.existsAsFile())
        {
            std::cerr << "no settings file at " << settingsFile.getFullPathName() << "\n";
            return 1;
        }

        juce::PropertiesFile settings (settingsFile, settingsOptions());
        juce::MemoryBlock state;

        if (! state.fromBase64Encoding (settings.getValue ("filterState")) || state.isEmpty())
        {
            std::cerr << "no \"filterState\" in " << settingsFile.getFullPathName() << "\n";
            return 1;
        }

        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        const auto savedCurve = xml != nullptr ? xml->getStringAttribute ("drawnCurve") : juce::String();
        int failures = 0;

        if (savedCurve != kNormalisedCurve)
        {
            std::cerr << "the app did not restore and save the state: \"drawnCurve\" is \"" << savedCurve << "\"\n";
            ++failures;
        }

        ZereRiserProcessor processor;
        processor.setStateInformation (state.getData(), (int) state.getSize());

        for (const auto& [id, value] : kSeededValues)
        {
            const auto loaded = processor.apvts.getRawParameterValue (id)->load();

            if (loaded != value)
            {
                std::cerr << id << " came back as " << loaded << ", not " << value << "\n";
                ++failures;
            }
        }

        const auto curve = processor.getCurve();

        if (curve.numPoints != 3 || curve.x[1] != 0.25f || curve.y[1] != 0.75f || curve.bend[1] != 0.5f)
        {
            std::cerr << "the curve came back with " << curve.numPoints << " points\n";
            ++failures;
        }

        if (failures == 0)
            std::cout << "the state saved under \"filterState\" holds every seeded value and the curve\n";

        return failures == 0 ? 0 : 1;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3 && ! (argc == 4 && juce::String (argv[1]) == "refused"))
    {
        std::cerr << "usage: standalone_state_file seed|check SETTINGS_FILE\n"
                     "       standalone_state_file refused CASE SETTINGS_FILE\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const juce::String command (argv[1]);
    const juce::File settingsFile (juce::String::fromUTF8 (argv[argc - 1]));

    if (command == "refused") return refused (argv[2], settingsFile);
    if (command == "seed") return seed (settingsFile);
    if (command == "check") return check (settingsFile);

    std::cerr << "unknown command " << command << "\n";
    return 2;
}
