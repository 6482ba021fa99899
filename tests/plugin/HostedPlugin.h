#pragma once

// The built VST3 or LV2 plugin as a host holds it: found in its bundle and made through
// the framework's own hosting, as a DAW makes it, prepared and playing blocks. The host
// programs (the damaged states, the benchmarks through a host) compile the framework's
// hosting into themselves; the plugin hosts nothing.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class HostedPlugin
{
public:
    enum class Format
    {
        vst3,
        lv2
    };

    /** The plugin in the bundle, made and prepared at the rate and block size. Returns an
        error message, or an empty string. `lv2Uri` names the plugin inside an LV2 bundle. */
    juce::String load (Format f, const juce::File& bundle, double sampleRate, int blockSize, const juce::String& lv2Uri = {})
    {
        kind = f;
        rate = sampleRate;
        block = blockSize;
        juce::OwnedArray<juce::PluginDescription> types;

        if (f == Format::vst3)
        {
            format = std::make_unique<juce::VST3PluginFormat>();
            format->findAllTypesForFile (types, bundle.getFullPathName());
        }
        else
        {
#if JUCE_PLUGINHOST_LV2
            format = std::make_unique<juce::LV2PluginFormat>();
            format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
            format->findAllTypesForFile (types, lv2Uri);
#else
            juce::ignoreUnused (lv2Uri);
            return "this host is built without LV2";
#endif
        }

        if (types.isEmpty())
            return "no plugin found in " + bundle.getFullPathName();

        juce::String error;
        instance = format->createInstanceFromDescription (*types[0], rate, block, error);

        if (instance == nullptr)
            return "the plugin does not load: " + error;

        instance->enableAllBuses();
        instance->prepareToPlay (rate, block);
        return {};
    }

    /** The instrument's own parameters, as the host sees them: the framework adds a
        bypass (first for LV2, behind them for VST3) and, for VST3, MIDI controllers behind. */
    juce::Array<juce::AudioProcessorParameter*> parameters() const
    {
        juce::Array<juce::AudioProcessorParameter*> ours;

        for (auto* p : instance->getParameters())
            if (p != instance->getBypassParameter() && ours.size() < kNumParameters)
                ours.add (p);

        return ours;
    }

    /** One of the instrument's parameters by the name the host shows, or null. */
    juce::AudioProcessorParameter* parameter (const juce::String& name) const
    {
        for (auto* p : parameters())
            if (p->getName (64) == name)
                return p;

        return nullptr;
    }

    std::vector<float> values() const
    {
        std::vector<float> result;

        for (auto* p : parameters())
            result.push_back (p->getValue());

        return result;
    }

    juce::MemoryBlock state() const
    {
        juce::MemoryBlock bytes;
        instance->getStateInformation (bytes);
        return bytes;
    }

    void setState (const juce::MemoryBlock& bytes)
    {
        instance->setStateInformation (bytes.getData(), (int) bytes.getSize());
    }

    /** Voices and hall start from silence again. */
    void silence()
    {
        if (kind == Format::vst3)
            instance->reset();   // the component goes inactive and active again: prepared afresh
        else
            instance->prepareToPlay (rate, block);   // the framework's LV2 host makes a new instance
    }

    void render (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        instance->processBlock (buffer, midi);
        midi.clear();
    }

    /** One block without notes. The LV2 host learns the parameters' values from the
        plugin's output during a block, and parameter changes reach a plugin in one. */
    void renderSilence()
    {
        juce::AudioBuffer<float> buffer (juce::jmax (1, instance->getTotalNumOutputChannels()), block);
        juce::MidiBuffer midi;
        render (buffer, midi);
    }

    int blockSize() const { return block; }

    static constexpr int kNumParameters = 22;

    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;

private:
    Format kind = Format::vst3;
    double rate = 48000.0;
    int block = 512;
};
