/*
 * Checks the way from parameter values to text and back. The first test writes values across each
 * float range and reads them again within precisionOf, then does the same with every choice label.
 * The other two feed in hand-typed texts, some with the value they must give and some that must be
 * refused. getValueForText answers in normalised form, so convertFrom0to1 has to follow wherever a
 * plain value is compared.
 */
#include "ProcessorFixture.h"

#include "Parameters.h"
#include "Utf8.h"

#include <cmath>

using zirod::Param;
using zirod::utf8;

namespace
{
    // Looks the parameter up by its enum value instead of its ID string, and gives back the
    // processor's own object, so p must outlive the reference.
    juce::RangedAudioParameter& object (ZereRiserProcessor& p, Param param)
    {
        return p.parameters().object (param);
    }

    /** How far a written value may lie from the one it stands for: half its last digit,
        in the unit it is written in ("Gerade" stands for anything under 5 %). */
    float precisionOf (const juce::String& text)
    {
        // This text has no digits to count, and it reads back as 0, which may be nearly 0.05 away
        // from the value written.
        if (text == "Gerade")
            return 0.05f;

        // Drops sign, words and unit, then counts the digits after the point. "2.5 kHz" has one,
        // which gives 0.5 * 0.1 * 1000 = 50 Hz; "400 ms" has none, which gives 0.5 * 0.001 =
        // 0.0005 s.
        const auto number = text.retainCharacters ("0123456789.");
        const auto decimals = number.containsChar ('.') ? number.fromFirstOccurrenceOf (".", false, false).length() : 0;
        const auto unitScale = text.endsWith (" ms") ? 0.001f
            : text.endsWith (" kHz")                 ? 1000.0f
            : text.endsWith (" %")                   ? 0.01f
                                                     : 1.0f;

        return 0.5f * std::pow (10.0f, (float) -decimals) * unitScale;
    }

    // Listed by hand, so a new float parameter must be added here to be tested. Choices need no
    // list, as the loop below finds them with isChoice.
    const Param kFloats[] = { Param::tempo, Param::tone, Param::rough, Param::cutoff, Param::resonance,
                              Param::tracking, Param::curve, Param::swell, Param::swirl, Param::width,
                              Param::release, Param::hall, Param::gain };
}

TEST (ParameterText, ReadingTheWrittenTextGivesTheValueBack)
{
    ZereRiserProcessor p;

    for (auto param : kFloats)
    {
        auto& parameter = object (p, param);
        const auto interval = zirod::rowOf (param).interval;

        // 401 positions, both ends included. They are spaced evenly in normalised travel, so a
        // skewed range is sampled densely where its values lie close together.
        for (int step = 0; step <= 400; ++step)
        {
            const auto normalised = (float) step / 400.0f;
            const auto value = parameter.convertFrom0to1 (normalised);
            const auto text = parameter.getText (normalised, 0);
            const auto read = parameter.convertFrom0to1 (parameter.getValueForText (text));

            // One interval is added to the rounding of the text, because the value that is read is
            // itself snapped to the parameter's steps.
            EXPECT_NEAR (read, value, precisionOf (text) + interval) << zirod::idOf (param) << ": " << text;
        }
    }

    // every choice by its own label
    for (int i = 0; i < zirod::kNumParams; ++i)
    {
        const auto param = (Param) i;

        if (! zirod::rowOf (param).isChoice())
            continue;

        auto& parameter = object (p, param);
        const auto labels = parameter.getAllValueStrings();

        // Exact equality works because indices are small whole numbers. Two choices with the same
        // label would fail here, since a text can lead to only one of them.
        for (int index = 0; index < labels.size(); ++index)
            EXPECT_EQ (parameter.convertFrom0to1 (parameter.getValueForText (labels[index])), (float) index)
                << zirod::idOf (param) << ": " << labels[index];
    }
}

TEST (ParameterText, TypedFormsMeanWhatTheySay)
{
    struct Typed
    {
        Param param;
        const char* typed;
        // The plain value: Hz, seconds, BPM or dB, a percentage as a fraction, and for a choice
        // its index. So "3" for the octaves expects 2, the index of "3 Okt", and "2 Takte" expects
        // 17, one after "1 Takt".
        float expected;
    };

    // One parameter's rule need not hold for another. A bare number is taken in the unit that fits
    // the range: "1,5" is kHz for the cutoff, "800" is milliseconds for the release, and "30" is
    // percent for the curve.
    const Typed cases[] = {
        { Param::cutoff, "900 Hz", 900.0f },
        { Param::cutoff, "900", 900.0f },
        { Param::cutoff, "1.5 kHz", 1500.0f },
        { Param::cutoff, "1,5 kHz", 1500.0f },
        { Param::cutoff, "3 kHz", 3000.0f },
        { Param::cutoff, "3k", 3000.0f },
        { Param::cutoff, "1,5k", 1500.0f },
        { Param::cutoff, "1,5", 1500.0f },   // under 20 Hz only kHz makes sense
        { Param::cutoff, "2,5 KHZ", 2500.0f },
        { Param::cutoff, "25 kHz", 20000.0f },   // beyond the range: its end
        // a point before three digits separates thousands, as German writes them
        { Param::cutoff, "1.500 Hz", 1500.0f },
        { Param::cutoff, "1.500", 1500.0f },
        { Param::cutoff, "12.000", 12000.0f },
        { Param::cutoff, "12.000 Hz", 12000.0f },
        { Param::cutoff, "1.200,4 Hz", 1200.0f },   // the decimal comma after thousands
        { Param::cutoff, "1.50 kHz", 1500.0f },   // two digits: a decimal point
        { Param::cutoff, "1.5000 kHz", 1500.0f },   // four digits: a decimal point
        { Param::cutoff, "0.500 kHz", 500.0f },   // no thousands start with a zero
        { Param::cutoff, "1.250k", 20000.0f },   // 1250 kHz, beyond the range
        { Param::release, "1.250", 1.25f },   // 1250 ms
        { Param::release, "1.500 ms", 1.5f },
        { Param::tempo, "1.000,0", 240.0f },
        { Param::release, "400 ms", 0.4f },
        { Param::release, "800 ms", 0.8f },
        { Param::release, "800", 0.8f },   // over 6 s only milliseconds make sense
        { Param::release, "1,2 s", 1.2f },
        { Param::release, "1.50 s", 1.5f },
        { Param::release, "2", 2.0f },
        { Param::curve, "Spät 30 %", 0.3f },
        { Param::curve, "Früh 40 %", -0.4f },
        { Param::curve, "früh 40", -0.4f },
        { Param::curve, "SPÄT 12,5 %", 0.125f },
        { Param::curve, "Spaet 30", 0.3f },
        { Param::curve, "Gerade", 0.0f },
        { Param::curve, "gerade", 0.0f },
        { Param::curve, "-40", -0.4f },
        { Param::curve, "30", 0.3f },
        { Param::curve, "-40 %", -0.4f },
        { Param::gain, "0.0 dB", 0.0f },
        { Param::gain, "-3,5 dB", -3.5f },
        { Param::gain, "-3.5", -3.5f },
        { Param::gain, "+2 dB", 2.0f },
        { Param::gain, "−6 dB", -6.0f },   // the minus sign
        { Param::tone, "55 %", 0.55f },
        { Param::tone, "55", 0.55f },
        { Param::tone, "12,5 %", 0.125f },
        { Param::tracking, "150 %", 1.5f },
        { Param::tracking, "200", 2.0f },
        { Param::tempo, "128", 128.0f },
        { Param::tempo, "128 BPM", 128.0f },
        { Param::tempo, "93,5", 93.5f },
        { Param::noise, "rosa", 1.0f },
        { Param::noise, "WEISS", 0.0f },
        { Param::direction, "hoch & zurück", 2.0f },
        { Param::octaves, "3", 2.0f },
        { Param::octaves, "3 okt", 2.0f },
        { Param::length, "2 Takte", 17.0f },
        { Param::length, "1/4", 8.0f },
        { Param::length, "16", 20.0f },
        { Param::target, "c6", 60.0f },
        { Param::curveMode, "gezeichnet", 1.0f },
    };

    ZereRiserProcessor p;

    for (const auto& c : cases)
    {
        auto& parameter = object (p, c.param);

        // away from the default and the ends, so that a text read as nothing cannot pass
        parameter.setValueNotifyingHost (0.37f);
        // The result is limited to the range and snapped to the interval, so "1.200,4 Hz" arrives
        // as 1200 and not 1200.4.
        const auto read = parameter.convertFrom0to1 (parameter.getValueForText (utf8 (c.typed)));
        EXPECT_NEAR (read, c.expected, 1.0e-4f) << zirod::idOf (c.param) << ": " << c.typed;
    }
}

TEST (ParameterText, TextThatCannotBeReadLeavesTheValueAsItWas)
{
    struct Refused
    {
        Param param;
        const char* typed;
    };

    // The reasons for refusal differ: no number at all, an unknown unit or one of another
    // quantity, separators in the wrong places, a label that does not exist. For the curve, "Früh"
    // lacks its amount, and "Spät -30 %" gives a direction twice, by word and by sign.
    const Refused cases[] = {
        { Param::cutoff, "" },
        { Param::cutoff, "abc" },
        { Param::cutoff, "kHz" },
        { Param::cutoff, "3 MHz" },
        { Param::cutoff, "1,5,3 kHz" },
        { Param::cutoff, "1.500.5 Hz" },   // after thousands only a decimal comma
        { Param::cutoff, "1.50.000" },
        { Param::cutoff, "1.500,5,3" },
        { Param::release, "lang" },
        { Param::release, "2 min" },
        { Param::curve, "Früh" },
        { Param::curve, "Spät -30 %" },
        { Param::curve, "mittel" },
        { Param::gain, "laut" },
        { Param::gain, "3 dBu" },
        { Param::tone, "viel" },
        { Param::tone, "0,5 s" },
        { Param::tempo, "schnell" },
        { Param::noise, "Lila" },
        { Param::octaves, "9" },
        { Param::target, "H7" },
        { Param::length, "" },
    };

    ZereRiserProcessor p;

    for (const auto& c : cases)
    {
        auto& parameter = object (p, c.param);

        // somewhere in the middle, away from both ends and the default
        parameter.setValueNotifyingHost (0.37f);
        // Read back instead of assumed to be 0.37, since the parameter snaps to its steps: for
        // "noise", 0.37 * 6 = 2.22 becomes index 2, which is 0.333 normalised.
        const auto before = parameter.getValue();
        // getValueForText has no way to report failure, so a refusal shows as the current value.
        // valueOfText then confirms that the text was rejected and did not merely happen to mean
        // that value.
        EXPECT_EQ (parameter.getValueForText (utf8 (c.typed)), before) << zirod::idOf (c.param) << ": " << c.typed;
        EXPECT_FALSE (zirod::valueOfText (c.param, utf8 (c.typed)).has_value()) << c.typed;
    }
}
