#pragma once

#include "RenderOptions.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

class ZereRiserProcessor;

namespace zirod
{

    /** Sets one parameter from its command-line text: a choice by label or index, a
    number by its plain value. Returns an error message, or an empty string. */
    juce::String applySetting (ZereRiserProcessor& processor, const juce::String& id, const juce::String& valueText);

    /** Loads a saved state block through the processor's state reader. Returns an error
    message, or an empty string; a block that is not the instrument's own is refused,
    with the reason, rather than silently ignored, and leaves the processor as it was. */
    juce::String loadStateFile (ZereRiserProcessor& processor, const juce::File& file);

    /** The notes to play, timed in seconds, and the tempo they suggest (0 for none). */
    struct Performance
    {
        juce::MidiMessageSequence events;
        double fileTempo = 0.0;
    };

    /** Reads a standard MIDI file into one sequence timed in seconds. */
    juce::String readMidiFile (const juce::File& file, Performance& result);

    struct RenderResult
    {
        juce::AudioBuffer<float> audio;
        double seconds = 0.0;
        float peak = 0.0f;
        float rms = 0.0f;
        bool hitMaxLength = false;
        bool failed = false;   // the take could not keep a block: it ends there
    };

    /** Plays the performance through the processor at the options' rate, tempo and time
    signature, until the last event has passed and the tail has fallen silent (or the
    maximum length is reached). `progress` receives the fraction done, roughly. */
    RenderResult renderPerformance (ZereRiserProcessor& processor,
                                    const Performance& performance,
                                    const RenderOptions& options,
                                    const std::function<void (double)>& progress = {});

    /** The same bounce straight into the bytes of a WAV file at the options' rate and
    depth, as the command writes it: the floats of the whole take are never held (the
    result's audio stays empty). `error` receives what went wrong, if anything. */
    RenderResult bounceToWav (ZereRiserProcessor& processor, const Performance& performance, const RenderOptions& options,
                              juce::MemoryBlock& wav, juce::String& error,
                              const std::function<void (double)>& progress = {});

    /** The single note of the options: a note-on at 0 and its note-off after the hold time. */
    Performance singleNote (const RenderOptions& options, double riserSeconds);

    /** The factory presets by group, a line each: what --list-presets prints. */
    juce::String presetListing();

    /** Everything the command does, from arguments to file. Returns the exit code. */
    int runRenderCommand (const juce::StringArray& args, std::ostream& out, std::ostream& err, bool interactive);

}   // namespace zirod
