#include "Parameters.h"

#include "Divisions.h"
#include "Utf8.h"

#include <cmath>

namespace zirod
{

namespace
{
    //==============================================================================
    // Value texts. The length argument of the framework's signature is unused.

    juce::String percentText (float value, int)
    {
        return juce::String (juce::roundToInt (value * 100.0f)) + " %";
    }

    juce::String secondsText (float value, int)
    {
        if (value < 1.0f)
            return juce::String (juce::roundToInt (value * 1000.0f)) + " ms";

        return juce::String ((double) value, 2) + " s";
    }

    juce::String tempoText (float value, int)
    {
        return juce::String ((double) value, 1) + " BPM";
    }

    // the switch to kHz looks at the exact value, before it is made an integer
    juce::String cutoffText (float value, int)
    {
        if (value < 1000.0f)
            return juce::String (juce::roundToInt (value)) + " Hz";

        return juce::String ((double) (value / 1000.0f), 1) + " kHz";
    }

    juce::String curveText (float value, int)
    {
        if (std::abs (value) < 0.05f)
            return juce::String ("Gerade");

        return (value > 0.0f ? utf8 ("Spät ") : utf8 ("Früh "))
             + juce::String (juce::roundToInt (std::abs (value) * 100.0f)) + " %";
    }

    juce::String decibelText (float value, int)
    {
        return juce::String ((double) value, 1) + " dB";
    }

    //==============================================================================
    // Choice labels.

    juce::StringArray noiseLabels()      { return { utf8 ("Weiß"), "Rosa", "Braun", "Blau", "Violett", "Grau", "Samt" }; }
    juce::StringArray playLabels()       { return { "Halten", "Einmalig" }; }
    juce::StringArray filterLabels()     { return { "Tiefpass", "Bandpass", "Hochpass" }; }
    juce::StringArray targetModeLabels() { return { "Oktaven", "Zielton" }; }
    juce::StringArray directionLabels()  { return { "Hoch", "Runter", utf8 ("Hoch & zurück") }; }
    juce::StringArray curveModeLabels()  { return { "Regler", "Gezeichnet" }; }

    juce::StringArray lengthLabels()
    {
        juce::StringArray labels;

        for (const auto& row : riser::kDivisions)
            labels.add (row.label);

        return labels;
    }

    juce::StringArray octaveLabels()
    {
        juce::StringArray labels;

        for (int octaves = 1; octaves <= 6; ++octaves)
            labels.add (juce::String (octaves) + " Okt");

        return labels;
    }

    juce::StringArray targetLabels()
    {
        juce::StringArray labels;

        for (int note = kLowestTarget; note <= 108; ++note)
            labels.add (juce::MidiMessage::getMidiNoteName (note, true, true, 4));

        return labels;
    }

    //==============================================================================
    constexpr ParameterSpec choice (Param p, const char* id, const char* name,
                                    juce::StringArray (*labels)(), int defaultIndex)
    {
        return { p, id, name, 0.0f, 0.0f, 0.0f, 1.0f, (float) defaultIndex, nullptr, labels };
    }

    constexpr ParameterSpec number (Param p, const char* id, const char* name,
                                    float start, float end, float interval, float skew,
                                    float defaultValue, juce::String (*text) (float, int))
    {
        return { p, id, name, start, end, interval, skew, defaultValue, text, nullptr };
    }

    // the seven knobs that run from 0 to 1 and read in percent
    constexpr ParameterSpec unit (Param p, const char* id, const char* name, float defaultValue)
    {
        return number (p, id, name, 0.0f, 1.0f, 0.001f, 1.0f, defaultValue, percentText);
    }

    // Skews as setSkewForCentre computes them in single precision: mid travel shows
    // 1000 Hz and 500 ms.
    constexpr std::array<ParameterSpec, kNumParams> kTable {{
        choice (Param::noise,      "noise",      "Rauschen",       noiseLabels, 0),
        choice (Param::play,       "play",       "Spiel",          playLabels, 1),
        choice (Param::filter,     "filter",     "Filter",         filterLabels, 0),
        choice (Param::length,     "length",     "Länge",          lengthLabels, 16),
        number (Param::tempo,      "tempo",      "Tempo ohne DAW", 40.0f, 240.0f, 0.1f, 1.0f, 120.0f, tempoText),
        choice (Param::targetMode, "targetMode", "Ziel",           targetModeLabels, 0),
        choice (Param::direction,  "direction",  "Richtung",       directionLabels, 0),
        choice (Param::octaves,    "octaves",    "Oktaven",        octaveLabels, 1),
        choice (Param::target,     "target",     "Zielton",        targetLabels, 84 - kLowestTarget),
        unit   (Param::tone,       "tone",       "Ton",            0.55f),
        unit   (Param::rough,      "rough",      "Rauheit",        0.3f),
        number (Param::cutoff,     "cutoff",     "Cutoff",         20.0f, 20000.0f, 1.0f, 0.22990455f, 900.0f, cutoffText),
        unit   (Param::resonance,  "resonance",  "Resonanz",       0.25f),
        number (Param::tracking,   "tracking",   "Mitlauf",        0.0f, 2.0f, 0.001f, 1.0f, 1.0f, percentText),
        number (Param::curve,      "curve",      "Kurve",          -1.0f, 1.0f, 0.001f, 1.0f, 0.3f, curveText),
        choice (Param::curveMode,  "curveMode",  "Kurvenart",      curveModeLabels, 0),
        unit   (Param::swell,      "swell",      "Anschwellen",    0.7f),
        unit   (Param::swirl,      "swirl",      "Wirbel",         0.2f),
        unit   (Param::width,      "width",      "Breite",         0.6f),
        number (Param::release,    "release",    "Ausklang",       0.01f, 6.0f, 0.001f, 0.27687773f, 0.4f, secondsText),
        unit   (Param::hall,       "hall",       "Hall",           0.3f),
        number (Param::gain,       "gain",       "Lautstärke", -24.0f, 6.0f, 0.1f, 1.0f, 0.0f, decibelText),
    }};

    constexpr bool rowsInParamOrder()
    {
        for (int i = 0; i < kNumParams; ++i)
            if ((int) kTable[(size_t) i].param != i)
                return false;

        return true;
    }

    static_assert (rowsInParamOrder(), "row i of the table describes Param i");

    std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterSpec& spec)
    {
        const juce::ParameterID id { spec.id, 1 };

        if (spec.isChoice())
            return std::make_unique<juce::AudioParameterChoice> (id, utf8 (spec.name), spec.choices(),
                                                                 (int) spec.defaultValue);

        return std::make_unique<juce::AudioParameterFloat> (
            id, utf8 (spec.name),
            juce::NormalisableRange<float> (spec.start, spec.end, spec.interval, spec.skew),
            spec.defaultValue,
            juce::AudioParameterFloatAttributes().withStringFromValueFunction (spec.text));
    }
}

const ParameterSpec& specOf (Param p) noexcept
{
    return kTable[(size_t) p];
}

juce::String nameOf (Param p)
{
    return utf8 (specOf (p).name);
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : kTable)
        layout.add (createParameter (spec));

    return layout;
}

ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& apvts)
{
    for (const auto& spec : kTable)
    {
        raw[(size_t) spec.param] = apvts.getRawParameterValue (spec.id);
        objects[(size_t) spec.param] = apvts.getParameter (spec.id);
        jassert (raw[(size_t) spec.param] != nullptr && objects[(size_t) spec.param] != nullptr);
    }
}

} // namespace zirod
