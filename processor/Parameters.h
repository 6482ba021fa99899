#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>
#include <optional>

namespace zirod
{

    /** Every parameter, in the order hosts list them: the index is its row in the table. */
    enum class Param : int
    {
        noise,
        play,
        filter,
        length,
        tempo,
        targetMode,
        direction,
        octaves,
        target,
        tone,
        rough,
        cutoff,
        resonance,
        tracking,
        curve,
        curveMode,
        swell,
        swirl,
        width,
        release,
        hall,
        gain
    };

    constexpr int kNumParams = 22;

    /** The lowest note the target choice offers ("C1"); index i stands for note 24 + i. */
    constexpr int kLowestTarget = 24;

    /** One row of the parameter table: everything a host, the editor and the tools learn
    about a parameter. A row with choices is a choice parameter (its default is an
    index); any other is a float with the range, skew and text given. */
    struct ParameterRow
    {
        Param param;
        const char* id;
        const char* name;   // UTF-8
        float start, end, interval, skew;   // float parameters only
        float defaultValue;   // plain value, or the choice index
        juce::String (*text) (float value, int);   // float parameters only
        std::optional<float> (*read) (const juce::String&);   // text back to a value; float parameters only
        juce::StringArray (*choices)();   // choice parameters only

        bool isChoice() const noexcept { return choices != nullptr; }
    };

    /** The row of a parameter. */
    const ParameterRow& rowOf (Param) noexcept;

    /** A parameter's ID, as hosts, the saved state and the tools know it. */
    inline const char* idOf (Param p) noexcept { return rowOf (p).id; }

    /** Every parameter's ID, in table order. */
    juce::StringArray parameterIds();

    /** A parameter's German name. */
    juce::String nameOf (Param);

    /** A typed text as the plain value it stands for (a choice's index for a choice), or
    nothing when it cannot be read. It reads what the parameter's own text writes and the
    forms a producer types: a decimal comma or point, with or without the unit ("1,5 kHz",
    "1.5k", "800 ms", "Früh 40 %", "-3,5 dB", "55"), and German thousands ("1.500 Hz",
    "12.000"); a choice by its label in any case.
    Values beyond the range are not limited here; the parameter does that. */
    std::optional<float> valueOfText (Param, const juce::String&);

    /** The 22 parameters made from the table, in table order. Their value boxes and the
    hosts' automation lanes read typed text with valueOfText; text that cannot be read
    leaves the value as it was. */
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** The tree's raw values and parameter objects, looked up once: the audio thread reads
    through these and never looks a string up. */
    class ParameterHandles
    {
    public:
        explicit ParameterHandles (juce::AudioProcessorValueTreeState&);

        /** The plain value as the sound uses it. The framework passes a NaN from a host (or
        a damaged state) through to the parameter, and one NaN would turn the voices and
        the hall into NaN for good: the sound takes the default instead. Any thread. */
        float plain (Param p) const noexcept
        {
            const float value = raw[(size_t) p]->load();

            if (std::isfinite (value))
                return value;

            const auto* parameter = objects[(size_t) p];
            return parameter->convertFrom0to1 (parameter->getDefaultValue());
        }

        /** The parameter object: normalised value, gestures, host-notified changes, attachments. */
        juce::RangedAudioParameter& object (Param p) const noexcept { return *objects[(size_t) p]; }

    private:
        std::array<std::atomic<float>*, kNumParams> raw {};
        std::array<juce::RangedAudioParameter*, kNumParams> objects {};
    };

}   // namespace zirod
