// The factory presets in the built plugins, applied by a real host: the framework's own
// VST3 and LV2 hosting, as a DAW's preset browser applies them.
//
//   plugin_host_tests presets vst3 "…/Yon's Zirod.vst3" PRESET_FOLDER SOURCE_FOLDER
//       every .vstpreset under PRESET_FOLDER goes in through the framework's
//       VST3PluginFormat::setStateFromVSTPresetFile (its VST3Client::setPreset)
//   plugin_host_tests presets lv2 "…/Yon's Zirod.lv2" SOURCE_FOLDER
//       every preset the bundle lists is a program of the hosted plugin: its name, and
//       what setCurrentProgram applies
//
// After each preset the plugin must hold the values its source in SOURCE_FOLDER gives
// (read back from the state the plugin reports to the host), the host must show every
// choice parameter at the source's choice, and a note must sound, finite and within +-1.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <iostream>
#include <map>

namespace
{
    constexpr double kSampleRate = 48000.0;
    constexpr int kBlockSize = 512;

    /** A preset as its source gives it: parameter ID → plain value, and the curve. */
    struct Expected
    {
        std::map<juce::String, double> values;
        juce::String curve;
    };

    std::map<juce::String, Expected> readSources (const juce::File& folder)
    {
        std::map<juce::String, Expected> byName;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
        {
            const auto xml = juce::parseXML (file);

            if (xml == nullptr || xml->getChildElement (0) == nullptr)
                continue;

            Expected expected;
            const auto* state = xml->getChildElement (0);
            expected.curve = state->getStringAttribute ("drawnCurve");

            for (const auto* param : state->getChildIterator())
                expected.values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value");

            byName[xml->getStringAttribute ("name")] = expected;
        }

        return byName;
    }

    /** The instrument's state block inside the host's state: the framework's VST3 host
        keeps it as Base64 in "IComponent", its LV2 host as one string in lilv's Turtle. */
    std::unique_ptr<juce::XmlElement> instrumentState (const juce::MemoryBlock& hostState, bool vst3)
    {
        juce::MemoryBlock inner;

        if (vst3)
        {
            if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
                if (auto* component = xml->getChildByName ("IComponent"))
                    inner.fromBase64Encoding (component->getAllSubText());
        }
        else
        {
            const auto turtle = hostState.toString();
            const auto marker = turtle.indexOf (":StateString>");
            const auto open = turtle.indexOfChar (marker, '"');
            const auto close = turtle.indexOfChar (open + 1, '"');

            if (marker >= 0 && open >= 0 && close > open)
                inner.fromBase64Encoding (turtle.substring (open + 1, close));
        }

        return juce::AudioProcessor::getXmlFromBinary (inner.getData(), (int) inner.getSize());
    }

    /** What is wrong with the plugin after a preset, or nothing. */
    juce::StringArray compare (juce::AudioPluginInstance& plugin, const Expected& expected, bool vst3)
    {
        juce::StringArray problems;
        juce::MemoryBlock hostState;
        plugin.getStateInformation (hostState);
        const auto state = instrumentState (hostState, vst3);

        if (state == nullptr)
            return { "the plugin reports no state of its own" };

        for (const auto& [id, value] : expected.values)
        {
            const auto* param = state->getChildByAttribute ("id", id);

            if (param == nullptr || std::abs (param->getDoubleAttribute ("value") - value) > 1.0e-3 * std::max (1.0, std::abs (value)))
                problems.add (id + " is " + (param != nullptr ? param->getStringAttribute ("value") : juce::String ("missing"))
                              + ", not " + juce::String (value));
        }

        if (state->getStringAttribute ("drawnCurve") != expected.curve)
            problems.add ("the curve is " + state->getStringAttribute ("drawnCurve"));

        // what the LV2 host shows for each parameter: a list at the source's choice, a
        // number at the source's value (its VST3 host shows the plugin's own texts, which
        // only the plugin knows how to read)
        if (! vst3)
        {
            int shownRight = 0;

            for (auto* parameter : plugin.getParameters())
            {
                const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);

                if (hosted == nullptr)
                    continue;

                const auto hostId = hosted->getParameterID();

                for (const auto& [id, value] : expected.values)
                {
                    if (! hostId.endsWith (":" + id))
                        continue;

                    const auto shown = parameter->getCurrentValueAsText();
                    const auto labels = parameter->getAllValueStrings();
                    const bool right = labels.size() >= 2 ? labels.indexOf (shown) == (int) value
                                                          : std::abs (shown.getDoubleValue() - value) <= 1.0e-3 * std::max (1.0, std::abs (value));

                    if (right)
                        ++shownRight;
                    else
                        problems.add ("the host shows " + id + " as '" + shown + "', not " + juce::String (value));
                }
            }

            if (shownRight + problems.size() < (int) expected.values.size())
                problems.add ("the host shows only " + juce::String (shownRight) + " of the parameters");
        }

        return problems;
    }

    /** Plays a note from silence: the output must sound, finite and within +-1. */
    juce::String playsANote (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (1, plugin.getTotalNumOutputChannels()), kBlockSize);
        float peak = 0.0f;

        for (int block = 0; block < 24; ++block)
        {
            juce::MidiBuffer midi;

            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);

            buffer.clear();
            plugin.processBlock (buffer, midi);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const float x = buffer.getSample (ch, i);

                    if (! std::isfinite (x) || std::abs (x) > 1.0f)
                        return "a sample of " + juce::String (x);

                    peak = std::max (peak, std::abs (x));
                }
            }
        }

        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        plugin.processBlock (buffer, off);

        return peak > 0.001f ? juce::String() : juce::String ("silence after the preset");
    }

    std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormat& format, const juce::String& identifier)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, identifier);

        if (types.isEmpty())
            return nullptr;

        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], kSampleRate, kBlockSize, error);

        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->prepareToPlay (kSampleRate, kBlockSize);
        }

        return instance;
    }

    /** One block without notes: parameter changes reach the plugin, and the LV2 host
        learns the plugin's values, during a block. */
    void renderSilence (juce::AudioPluginInstance& plugin)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (1, plugin.getTotalNumOutputChannels()), kBlockSize);
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
    }

    int report (const juce::String& format, int checked, const juce::StringArray& problems)
    {
        for (const auto& p : problems)
            std::cout << "presets: " << p << std::endl;

        std::cout << "presets: " << format << ": " << checked << " presets applied, "
                  << problems.size() << " problems" << std::endl;
        return problems.isEmpty() && checked >= 20 ? 0 : 1;
    }

    /** The framework's VST3 host reads the preset file with the SDK's PresetFile and hands
        its component state to the plugin: VST3PluginFormat::setStateFromVSTPresetFile,
        reached the way JUCE 7 asks for it (that function is deprecated there). */
    bool applyVst3Preset (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& file)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            const juce::MemoryBlock& file;
            bool applied = false;

            explicit Visitor (const juce::MemoryBlock& f) : file (f) {}
            void visitVST3Client (const VST3Client& client) override { applied = client.setPreset (file); }
        };

        Visitor visitor (file);
        plugin.getExtensions (visitor);
        return visitor.applied;
    }

    int checkVst3 (const juce::File& bundle, const juce::File& presetFolder, const std::map<juce::String, Expected>& sources)
    {
        juce::VST3PluginFormat format;
        auto plugin = load (format, bundle.getFullPathName());

        if (plugin == nullptr)
            return report ("VST3", 0, { "the plugin does not load from " + bundle.getFullPathName() });

        juce::StringArray problems;
        int checked = 0;

        for (const auto& file : presetFolder.findChildFiles (juce::File::findFiles, true, "*.vstpreset"))
        {
            const auto name = file.getFileNameWithoutExtension();
            const auto source = sources.find (name);
            juce::MemoryBlock data;

            if (source == sources.end() || ! file.loadFileAsData (data))
            {
                problems.add (name + ": no source of that name");
                continue;
            }

            if (! applyVst3Preset (*plugin, data))
            {
                problems.add (name + ": the host did not apply the file");
                continue;
            }

            renderSilence (*plugin);

            for (const auto& p : compare (*plugin, source->second, true))
                problems.add (name + ": " + p);

            if (const auto p = playsANote (*plugin); p.isNotEmpty())
                problems.add (name + ": " + p);

            plugin->reset();
            ++checked;
        }

        if (checked != (int) sources.size())
            problems.add (juce::String (checked) + " preset files for " + juce::String ((int) sources.size()) + " sources");

        return report ("VST3", checked, problems);
    }

    int checkLv2 (const juce::File& bundle, const std::map<juce::String, Expected>& sources)
    {
        juce::LV2PluginFormat format;
        format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        auto plugin = load (format, ZIROD_LV2_URI);

        if (plugin == nullptr)
            return report ("LV2", 0, { "the plugin does not load from " + bundle.getFullPathName() });

        juce::StringArray problems;
        int checked = 0;

        for (int program = 0; program < plugin->getNumPrograms(); ++program)
        {
            const auto name = plugin->getProgramName (program);
            const auto source = sources.find (name);

            if (source == sources.end())
            {
                problems.add ("program " + juce::String (program) + " is called '" + name + "': no source of that name");
                continue;
            }

            plugin->setCurrentProgram (program);
            renderSilence (*plugin);

            for (const auto& p : compare (*plugin, source->second, false))
                problems.add (name + ": " + p);

            if (const auto p = playsANote (*plugin); p.isNotEmpty())
                problems.add (name + ": " + p);

            plugin->prepareToPlay (kSampleRate, kBlockSize);   // voices and hall from silence again
            ++checked;
        }

        if (checked != (int) sources.size())
            problems.add (juce::String (checked) + " presets in the bundle for " + juce::String ((int) sources.size()) + " sources");

        return report ("LV2", checked, problems);
    }
}

/** plugin_host_tests presets vst3|lv2 ...: the factory presets (argv[0] is "presets"). */
int runPresetHost (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const juce::String format = argc > 1 ? argv[1] : "";

    if (format == "vst3" && argc == 5)
        return checkVst3 (juce::File (argv[2]), juce::File (argv[3]), readSources (juce::File (argv[4])));

    if (format == "lv2" && argc == 4)
        return checkLv2 (juce::File (argv[2]), readSources (juce::File (argv[3])));

    std::cerr << "usage: plugin_host_tests presets vst3 BUNDLE PRESET_FOLDER SOURCE_FOLDER\n"
                 "       plugin_host_tests presets lv2 BUNDLE SOURCE_FOLDER"
              << std::endl;
    return 2;
}
