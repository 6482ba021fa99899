#pragma once

#include <juce_core/juce_core.h>

#include "CurveShape.h"

#include <optional>
#include <utility>
#include <vector>

namespace zirod
{

    /** What one run of zirod-render is asked to do. */
    struct RenderOptions
    {
        std::vector<std::pair<juce::String, juce::String>> settings;   // --set id=value, in order
        juce::File stateFile;   // --state: a saved state block
        juce::String presetName;   // --preset: a factory preset by name
        std::optional<juce::String> curveText;   // --curve: a drawn curve in its text form
        int note = 60;   // --note
        float velocity = 1.0f;   // --velocity, 0..1
        std::optional<double> holdSeconds;   // --hold; otherwise the riser's own length
        juce::File midiFile;   // --midi: play a standard MIDI file instead of one note
        double sampleRate = 48000.0;   // --rate
        std::optional<double> tempo;   // --tempo; otherwise the MIDI file's or 120 BPM
        int numerator = 4, denominator = 4;   // --time-signature
        int bitDepth = 24;   // --bits: 16, 24 or 32 (float)
        double maxSeconds = 120.0;   // --max-seconds
        std::optional<uint32_t> seed;   // --seed
        juce::String output;   // --output as given; "-" is standard output
        bool quiet = false;   // --quiet
        bool voiceByVoice = false;   // --voice-by-voice: no vector lanes
        bool help = false;   // --help
        bool listPresets = false;   // --list-presets
    };

    /** The command line read into options, or the reason it could not be. */
    struct ParsedOptions
    {
        RenderOptions options;
        juce::String error;   // empty when the arguments were understood
    };

    ParsedOptions parseRenderArguments (const juce::StringArray& args);

    /** A MIDI note from a number ("69") or a name with sharps or flats ("A4", "C#3", "Eb2"),
    middle C being "C4". -1 when the text is neither or lies outside 0..127. */
    int parseNote (const juce::String& text);

    /** A drawn curve from its text ("x y bend" per point, joined by "|"), read strictly:
    2 to 32 points, each with two or three whole numbers, x from 0 to 1 never falling, y in
    0..1, bend in -1..1 (0 when left out). Returns the reason it is not a curve, or an
    empty string. Unlike the saved state's reader it repairs nothing: a command line
    that asks for another curve than the one it would get is refused. */
    juce::String readCurveArgument (const juce::String& text, riser::CurveShape& curve);

    /** The help text. */
    juce::String renderUsage();

    /** The text read whole as a finite decimal number ("0.5", "-6", "+2", "1e3"), as every
    option and --set take numbers; nothing for "130-5", "0.5.5", "1e3e4", "nan" or "". */
    std::optional<double> parseNumber (const juce::String& text);

}   // namespace zirod
