#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

namespace zirod
{

/** What one run of zirod-render is asked to do. */
struct RenderOptions
{
    std::vector<std::pair<juce::String, juce::String>> settings;   // --set id=value, in order
    juce::File stateFile;                   // --state: a saved state block
    juce::String presetName;                // --preset: a factory preset by name
    std::optional<juce::String> curveText;  // --curve: a drawn curve in its text form
    int note = 60;                          // --note
    float velocity = 1.0f;                  // --velocity, 0..1
    std::optional<double> holdSeconds;      // --hold; otherwise the riser's own length
    juce::File midiFile;                    // --midi: play a standard MIDI file instead of one note
    double sampleRate = 48000.0;            // --rate
    std::optional<double> tempo;            // --tempo; otherwise the MIDI file's or 120 BPM
    int numerator = 4, denominator = 4;     // --time-signature
    int bitDepth = 24;                      // --bits: 16, 24 or 32 (float)
    double maxSeconds = 120.0;              // --max-seconds
    std::optional<uint32_t> seed;           // --seed
    juce::File output;                      // --output
    bool quiet = false;                     // --quiet
    bool help = false;                      // --help
    bool listPresets = false;               // --list-presets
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

juce::String renderUsage();

/** Whether the text is a plain decimal number ("0.5", "-6", "1e3"), as the options take them. */
bool isPlainNumber (const juce::String& text);

} // namespace zirod
