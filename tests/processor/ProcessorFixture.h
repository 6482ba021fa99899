#pragma once

#include "PluginProcessor.h"

#include <gtest/gtest.h>

/** Reaches the processor's private hand-over state, as a curve edit in progress would. */
struct ProcessorTestAccess
{
    static juce::SpinLock& curveLock (ZereRiserProcessor& p) { return p.curveLock; }
    static const SharedVoiceState& sharedState (const ZereRiserProcessor& p) { return p.sharedState; }
    static juce::Synthesiser& synth (ZereRiserProcessor& p) { return p.synth; }
    static void setVoiceSeeds (ZereRiserProcessor& p, uint32_t firstSeed) { p.setVoiceSeeds (firstSeed); }
};

/** A host's play head that reports whatever the test sets. */
struct FakePlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        return position;
    }

    void setTempo (double bpm) { position.setBpm (bpm); }
    void setTimeSignature (int num, int den) { position.setTimeSignature (TimeSignature { num, den }); }

    bool hasPosition = true;
    PositionInfo position;
};

/** Sets a parameter by its plain value, as a host's automation would. */
inline void setPlainValue (ZereRiserProcessor& p, const char* id, float plainValue)
{
    auto* param = p.apvts.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
}

inline float plainValue (const ZereRiserProcessor& p, const char* id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

/** A processor prepared for stereo blocks at the given rate. */
struct PreparedProcessor
{
    explicit PreparedProcessor (double rate = 44100.0, int blockSize = 512, int channels = 2)
        : sampleRate (rate), buffer (channels, blockSize)
    {
        // a host lays out mono or stereo; a wider buffer is handed over as it comes
        if (channels <= 2)
            processor.setPlayConfigDetails (0, channels, rate, blockSize);
        else
            processor.setRateAndBufferSizeDetails (rate, blockSize);

        processor.prepareToPlay (rate, blockSize);
    }

    /** Runs one block of the given length with the given MIDI, returns the buffer. */
    juce::AudioBuffer<float>& run (int numSamples, juce::MidiBuffer midi = {})
    {
        buffer.setSize (buffer.getNumChannels(), numSamples, false, false, true);
        processor.processBlock (buffer, midi);
        return buffer;
    }

    ZereRiserProcessor processor;
    double sampleRate;
    juce::AudioBuffer<float> buffer;
};
