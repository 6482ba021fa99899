// Writes and checks the state that the standalone app keeps in its settings file.
//
//   standalone_state_file seed  SETTINGS   writes a changed state under "filterState"
//   standalone_state_file check SETTINGS   checks that the app restored that state at
//                                          start-up and saved it again when it closed
//
// The seeded curve text is written loosely ("0 0|0.25 0.75 0.5|1 1"); only a processor
// that loaded it writes it back in its normalised form, so finding that form proves
// that the app both restored and saved the state.

#include "PluginProcessor.h"

#include <iostream>

namespace
{
    const std::pair<const char*, float> kSeededValues[] = {
        { "noise", 3 }, { "length", 18 }, { "tempo", 97.5f }, { "curveMode", 1 },
        { "cutoff", 2500 }, { "gain", -6.5f }, { "direction", 2 } };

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
    if (argc != 3)
    {
        std::cerr << "usage: standalone_state_file seed|check SETTINGS_FILE\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    const juce::String command (argv[1]);
    const juce::File settingsFile (juce::String::fromUTF8 (argv[2]));

    if (command == "seed")  return seed (settingsFile);
    if (command == "check") return check (settingsFile);

    std::cerr << "unknown command " << command << "\n";
    return 2;
}
