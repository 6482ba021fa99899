#include "Parameters.h"

#include "Divisions.h"
#include "Utf8.h"

#include <cmath>
#include <cstdlib>
#include <string>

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
        // Typed texts back to values: what the value texts above write, and the forms a
        // German-speaking producer types: a decimal comma or point, with or without the
        // unit. A text that cannot be read gives nothing, and the parameter keeps its value.

        /** A typed number and what follows it, lower case and without blanks. */
        struct TypedNumber
        {
            float number;
            juce::String unit;
        };

        std::optional<TypedNumber> readNumber (const juce::String& typed)
        {
            // the minus sign and the blanks a paste may bring along
            const auto text = typed.replace (utf8 ("−"), "-")
                                  .replace (juce::String::charToString ((juce::juce_wchar) 0x00a0), " ")
                                  .removeCharacters (" \t")
                                  .toLowerCase();

            const auto* chars = text.toRawUTF8();
            const auto isDigit = [chars] (size_t at) { return chars[at] >= '0' && chars[at] <= '9'; };
            std::string number;
            size_t i = 0;

            if (chars[i] == '+' || chars[i] == '-')
                number += chars[i++];

            const auto integerStart = i;

            for (; isDigit (i); ++i)
                number += chars[i];

            // A point followed by exactly three digits after a first group of one to three
            // (not led by a zero) separates thousands, as German writes them: "1.500 Hz",
            // "12.000". A point before one, two or four digits stays a decimal point ("1.5 kHz").
            const auto thousandsAt = [chars, &isDigit] (size_t at) {
                return chars[at] == '.' && isDigit (at + 1) && isDigit (at + 2) && isDigit (at + 3) && ! isDigit (at + 4);
            };
            const auto integerDigits = i - integerStart;
            const bool grouped = integerDigits >= 1 && integerDigits <= 3 && chars[integerStart] != '0' && thousandsAt (i);

            for (; grouped && thousandsAt (i); i += 4)
                number.append (chars + i + 1, 3);

            // after thousands only the decimal comma can follow: "1.500.5" means nothing
            if (chars[i] == ',' || (chars[i] == '.' && ! grouped))
            {
                number += '.';

                for (++i; isDigit (i); ++i)
                    number += chars[i];
            }

            const bool anyDigit = number.find_first_of ("0123456789") != std::string::npos;

            if (! anyDigit)
                return std::nullopt;

            const auto value = (float) std::strtod (number.c_str(), nullptr);

            if (! std::isfinite (value))
                return std::nullopt;

            return TypedNumber { value, juce::String::fromUTF8 (chars + i) };
        }

        std::optional<float> percentValue (const juce::String& typed)
        {
            if (const auto n = readNumber (typed); n && (n->unit.isEmpty() || n->unit == "%"))
                return n->number / 100.0f;

            return std::nullopt;
        }

        // a plain number above the longest release, 6 s, can only mean milliseconds
        std::optional<float> secondsValue (const juce::String& typed)
        {
            if (const auto n = readNumber (typed))
            {
                if (n->unit == "ms")
                    return n->number / 1000.0f;

                if (n->unit == "s")
                    return n->number;

                if (n->unit.isEmpty())
                    return n->number > 6.0f ? n->number / 1000.0f : n->number;
            }

            return std::nullopt;
        }

        std::optional<float> tempoValue (const juce::String& typed)
        {
            if (const auto n = readNumber (typed); n && (n->unit.isEmpty() || n->unit == "bpm"))
                return n->number;

            return std::nullopt;
        }

        // a plain number below the lowest cutoff, 20 Hz, can only mean kilohertz ("1,5")
        std::optional<float> cutoffValue (const juce::String& typed)
        {
            if (const auto n = readNumber (typed))
            {
                if (n->unit == "hz")
                    return n->number;

                if (n->unit == "k" || n->unit == "khz")
                    return n->number * 1000.0f;

                if (n->unit.isEmpty())
                    return n->number < 20.0f ? n->number * 1000.0f : n->number;
            }

            return std::nullopt;
        }

        // "Früh 40 %" is -0.4, "Spät 30" 0.3, "Gerade" 0; a plain number is a signed percentage
        std::optional<float> curveValue (const juce::String& typed)
        {
            // the framework lowers only ASCII letters everywhere; the umlauts by hand
            const auto text = typed.trim().replace (utf8 ("Ä"), utf8 ("ä")).replace (utf8 ("Ü"), utf8 ("ü")).toLowerCase();

            if (text == "gerade")
                return 0.0f;

            struct Side
            {
                const char* word;
                float sign;
            };

            for (const auto side : { Side { "früh", -1.0f }, Side { "frueh", -1.0f },
                                     Side { "spät", 1.0f }, Side { "spaet", 1.0f } })
            {
                const auto word = utf8 (side.word);

                if (text.startsWith (word))
                {
                    const auto amount = percentValue (text.substring (word.length()));

                    if (amount && *amount >= 0.0f)
                        return side.sign * *amount;

                    return std::nullopt;
                }
            }

            return percentValue (text);
        }

        std::optional<float> decibelValue (const juce::String& typed)
        {
            if (const auto n = readNumber (typed); n && (n->unit.isEmpty() || n->unit == "db"))
                return n->number;

            return std::nullopt;
        }

        //==============================================================================
        // Choice labels.

        juce::StringArray noiseLabels() { return { utf8 ("Weiß"), "Rosa", "Braun", "Blau", "Violett", "Grau", "Samt" }; }
        juce::StringArray playLabels() { return { "Halten", "Einmalig" }; }
        juce::StringArray filterLabels() { return { "Tiefpass", "Bandpass", "Hochpass" }; }
        juce::StringArray targetModeLabels() { return { "Oktaven", "Zielton" }; }
        juce::StringArray directionLabels() { return { "Hoch", "Runter", utf8 ("Hoch & zurück") }; }
        juce::StringArray curveModeLabels() { return { "Regler", "Gezeichnet" }; }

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
        constexpr ParameterRow choice (Param p, const char* id, const char* name,
                                       juce::StringArray (*labels)(), int defaultIndex)
        {
            return { p, id, name, 0.0f, 0.0f, 0.0f, 1.0f, (float) defaultIndex, nullptr, nullptr, labels };
        }

        constexpr ParameterRow number (Param p, const char* id, const char* name,
                                       float start, float end, float interval, float skew,
                                       float defaultValue, juce::String (*text) (float, int),
                                       std::optional<float> (*read) (const juce::String&))
        {
            return { p, id, name, start, end, interval, skew, defaultValue, text, read, nullptr };
        }

        // the seven knobs that run from 0 to 1 and read in percent
        constexpr ParameterRow unit (Param p, const char* id, const char* name, float defaultValue)
        {
            return number (p, id, name, 0.0f, 1.0f, 0.001f, 1.0f, defaultValue, percentText, percentValue);
        }

        // Skews as setSkewForCentre computes them in single precision: mid travel shows
        // 1000 Hz and 500 ms.
        constexpr std::array<ParameterRow, kNumParams> kTable { {
            choice (Param::noise, "noise", "Rauschen", noiseLabels, 0),
            choice (Param::play, "play", "Spiel", playLabels, 1),
            choice (Param::filter, "filter", "Filter", filterLabels, 0),
            choice (Param::length, "length", "Länge", lengthLabels, 16),
            number (Param::tempo, "tempo", "Tempo ohne DAW", 40.0f, 240.0f, 0.1f, 1.0f, 120.0f, tempoText, tempoValue),
            choice (Param::targetMode, "targetMode", "Ziel", targetModeLabels, 0),
            choice (Param::direction, "direction", "Richtung", directionLabels, 0),
            choice (Param::octaves, "octaves", "Oktaven", octaveLabels, 1),
            choice (Param::target, "target", "Zielton", targetLabels, 84 - kLowestTarget),
            unit (Param::tone, "tone", "Ton", 0.55f),
            unit (Param::rough, "rough", "Rauheit", 0.3f),
            number (Param::cutoff, "cutoff", "Cutoff", 20.0f, 20000.0f, 1.0f, 0.22990455f, 900.0f, cutoffText, cutoffValue),
            unit (Param::resonance, "resonance", "Resonanz", 0.25f),
            number (Param::tracking, "tracking", "Mitlauf", 0.0f, 2.0f, 0.001f, 1.0f, 1.0f, percentText, percentValue),
            number (Param::curve, "curve", "Kurve", -1.0f, 1.0f, 0.001f, 1.0f, 0.3f, curveText, curveValue),
            choice (Param::curveMode, "curveMode", "Kurvenart", curveModeLabels, 0),
            unit (Param::swell, "swell", "Anschwellen", 0.7f),
            unit (Param::swirl, "swirl", "Wirbel", 0.2f),
            unit (Param::width, "width", "Breite", 0.6f),
            number (Param::release, "release", "Ausklang", 0.01f, 6.0f, 0.001f, 0.27687773f, 0.4f, secondsText, secondsValue),
            unit (Param::hall, "hall", "Hall", 0.3f),
            number (Param::gain, "gain", "Lautstärke", -24.0f, 6.0f, 0.1f, 1.0f, 0.0f, decibelText, decibelValue),
        } };

        constexpr bool rowsInParamOrder()
        {
            for (int i = 0; i < kNumParams; ++i)
                if ((int) kTable[(size_t) i].param != i)
                    return false;

            return true;
        }

        static_assert (rowsInParamOrder(), "row i of the table describes Param i");

        // A choice by its label, blanks and case aside ("hoch & zurück", "2takte", "weiss"), or by the
        // number a label starts with when a unit word follows ("3" for "3 Okt", "2" for "2 Takte").
        std::optional<float> choiceIndex (const juce::StringArray& labels, const juce::String& typed)
        {
            const auto squeezed = [] (const juce::String& s) {
                return s.removeCharacters (" \t").replace (utf8 ("ß"), "ss").toLowerCase();
            };
            const auto wanted = squeezed (typed);

            if (wanted.isEmpty())
                return std::nullopt;

            for (int i = 0; i < labels.size(); ++i)
                if (squeezed (labels[i]) == wanted)
                    return (float) i;

            for (int i = 0; i < labels.size(); ++i)
            {
                const auto number = labels[i].upToFirstOccurrenceOf (" ", false, false);
                const auto word = labels[i].fromFirstOccurrenceOf (" ", false, false);

                if (number.containsOnly ("0123456789") && number == wanted && word.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"))
                    return (float) i;
            }

            return std::nullopt;
        }

        /** A float parameter whose value box and automation lane read typed text with the
        table's reader: text that cannot be read keeps the value. */
        class TypedFloatParameter final : public juce::AudioParameterFloat
        {
        public:
            explicit TypedFloatParameter (const ParameterRow& s)
                : AudioParameterFloat (juce::ParameterID { s.id, 1 }, utf8 (s.name),
                                       juce::NormalisableRange<float> (s.start, s.end, s.interval, s.skew),
                                       s.defaultValue,
                                       juce::AudioParameterFloatAttributes().withStringFromValueFunction (s.text)),
                  param (s.param)
            {
            }

        private:
            // the framework's default would read what it cannot as 0 and jump to an end of the range
            float getValueForText (const juce::String& text) const override
            {
                if (const auto typed = valueOfText (param, text))
                    return convertTo0to1 (*typed);

                return convertTo0to1 (get());
            }

            Param param;
        };

        /** A choice parameter that reads its labels without regard to case or blanks; text
        that is no label keeps the choice (the framework's default would take the first). */
        class TypedChoiceParameter final : public juce::AudioParameterChoice
        {
        public:
            explicit TypedChoiceParameter (const ParameterRow& s)
                : AudioParameterChoice (juce::ParameterID { s.id, 1 }, utf8 (s.name), s.choices(), (int) s.defaultValue),
                  param (s.param)
            {
            }

        private:
            float getValueForText (const juce::String& text) const override
            {
                if (const auto index = valueOfText (param, text))
                    return convertTo0to1 (*index);

                return convertTo0to1 ((float) getIndex());
            }

            Param param;
        };

        std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterRow& row)
        {
            if (row.isChoice())
                return std::make_unique<TypedChoiceParameter> (row);

            return std::make_unique<TypedFloatParameter> (row);
        }
    }

    const ParameterRow& rowOf (Param p) noexcept
    {
        return kTable[(size_t) p];
    }

    juce::StringArray parameterIds()
    {
        juce::StringArray ids;

        for (int i = 0; i < kNumParams; ++i)
            ids.add (idOf ((Param) i));

        return ids;
    }

    juce::String nameOf (Param p)
    {
        return utf8 (rowOf (p).name);
    }

    std::optional<float> valueOfText (Param p, const juce::String& text)
    {
        const auto& row = rowOf (p);

        if (row.isChoice())
            return choiceIndex (row.choices(), text);

        return row.read (text);
    }

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;

        for (const auto& row : kTable)
            layout.add (createParameter (row));

        return layout;
    }

    ParameterHandles::ParameterHandles (juce::AudioProcessorValueTreeState& apvts)
    {
        for (const auto& row : kTable)
        {
            raw[(size_t) row.param] = apvts.getRawParameterValue (row.id);
            objects[(size_t) row.param] = apvts.getParameter (row.id);
            jassert (raw[(size_t) row.param] != nullptr && objects[(size_t) row.param] != nullptr);
        }
    }

}   // namespace zirod
