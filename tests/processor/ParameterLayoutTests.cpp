/*
 * Pins what a host sees of the processor: the parameter list, the texts of values, the bus layouts
 * and the fixed answers, and also the snapshot that readParams derives. The table kRows is
 * compared by index with both getParameters and the zirod::Param values, so moving or inserting
 * one row shifts all that follow. Each test builds its own processor, so values set in one cannot
 * reach another.
 */
#include "ProcessorFixture.h"

#include "Utf8.h"

using zirod::utf8;

namespace
{
    // One expected parameter, in plain units. A choice is checked as a range of whole indices,
    // from 0 to numChoices - 1.
    struct ParameterRow
    {
        const char* id;
        const char* name;   // UTF-8
        float start, end, interval, skew;
        float defaultValue;   // plain value; for a choice its index
        int numChoices;   // 0 for a float parameter
    };

    // The order here is the host's order and must stay in step with zirod::Param. "length" shows
    // how the columns of a choice depend on each other: 21 labels give the range 0 to 20 in steps
    // of 1, and the default 16 is the label "1 Takt".
    const ParameterRow kRows[] = {
        { "noise", "Rauschen", 0, 6, 1, 1, 0, 7 },
        { "play", "Spiel", 0, 1, 1, 1, 1, 2 },
        { "filter", "Filter", 0, 2, 1, 1, 0, 3 },
        { "length", "Länge", 0, 20, 1, 1, 16, 21 },
        { "tempo", "Tempo ohne DAW", 40, 240, 0.1f, 1, 120, 0 },
        { "targetMode", "Ziel", 0, 1, 1, 1, 0, 2 },
        { "direction", "Richtung", 0, 2, 1, 1, 0, 3 },
        { "octaves", "Oktaven", 0, 5, 1, 1, 1, 6 },
        { "target", "Zielton", 0, 84, 1, 1, 60, 85 },
        { "tone", "Ton", 0, 1, 0.001f, 1, 0.55f, 0 },
        { "rough", "Rauheit", 0, 1, 0.001f, 1, 0.3f, 0 },
        { "cutoff", "Cutoff", 20, 20000, 1, 0.22990455f, 900, 0 },
        { "resonance", "Resonanz", 0, 1, 0.001f, 1, 0.25f, 0 },
        { "tracking", "Mitlauf", 0, 2, 0.001f, 1, 1.0f, 0 },
        { "curve", "Kurve", -1, 1, 0.001f, 1, 0.3f, 0 },
        { "curveMode", "Kurvenart", 0, 1, 1, 1, 0, 2 },
        { "swell", "Anschwellen", 0, 1, 0.001f, 1, 0.7f, 0 },
        { "swirl", "Wirbel", 0, 1, 0.001f, 1, 0.2f, 0 },
        { "width", "Breite", 0, 1, 0.001f, 1, 0.6f, 0 },
        { "release", "Ausklang", 0.01f, 6, 0.001f, 0.27687773f, 0.4f, 0 },
        { "hall", "Hall", 0, 1, 0.001f, 1, 0.3f, 0 },
        { "gain", "Lautstärke", -24, 6, 0.1f, 1, 0, 0 },
    };

    // Takes the plain value through the normalised one, since getText expects 0 to 1. The
    // conversion also snaps to the parameter's interval, so test values should lie on a step if
    // their text is to be exact.
    juce::String textAt (ZereRiserProcessor& p, const char* id, float plain)
    {
        auto* param = p.apvts.getParameter (id);
        return param->getText (param->convertTo0to1 (plain), 0);
    }
}

TEST (ParameterLayout, TwentyTwoParametersInHostOrderWithNamesRangesAndDefaults)
{
    ZereRiserProcessor p;
    const auto& params = p.getParameters();
    // Must be an ASSERT: with more parameters than rows, the loop would read past the end of
    // kRows.
    ASSERT_EQ (params.size(), (int) std::size (kRows));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& row = kRows[i];
        SCOPED_TRACE (row.id);

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        // 100 is the longest name allowed, far above any in the table, so nothing is cut.
        EXPECT_EQ (ranged->getName (100), utf8 (row.name));
        EXPECT_EQ (ranged->getVersionHint(), 1);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_TRUE (ranged->getLabel().isEmpty());

        // the code's name for the parameter reaches this very parameter
        const auto param = (zirod::Param) i;
        EXPECT_STREQ (zirod::idOf (param), row.id);
        // Compares addresses, so an equal but separate parameter object would fail.
        EXPECT_EQ (&p.parameters().object (param), ranged);

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        // The skew must match exactly, while the range values above get the few units in the last
        // place that EXPECT_FLOAT_EQ allows.
        EXPECT_EQ (range.skew, row.skew);
        EXPECT_FALSE (range.symmetricSkew);

        // Nothing has been set on this processor yet, so its current value is the default.
        EXPECT_FLOAT_EQ (plainValue (p, row.id), row.defaultValue);

        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
        // A parameter that is no choice counts as 0 labels, so a change of kind fails in either
        // direction.
        EXPECT_EQ (choice != nullptr ? choice->choices.size() : 0, row.numChoices);
    }
}

TEST (ParameterLayout, SkewsPutMidTravelAtOneKilohertzAndHalfASecond)
{
    ZereRiserProcessor p;
    // JUCE maps a position p to start + (end - start) * p^(1 / skew). For the cutoff, 0.5^(1 /
    // 0.2299) is about 0.049, and 20 + 19980 * 0.049 gives about 1000 Hz. For the release, 0.5^(1
    // / 0.2769) is about 0.0818, and 0.01 + 5.99 * 0.0818 gives about 0.5 s.
    EXPECT_NEAR (p.apvts.getParameterRange ("cutoff").convertFrom0to1 (0.5f), 1000.0f, 0.5f);
    EXPECT_NEAR (p.apvts.getParameterRange ("release").convertFrom0to1 (0.5f), 0.5f, 0.0005f);
}

TEST (ParameterLayout, ChoiceLabels)
{
    ZereRiserProcessor p;
    const auto choices = [&p] (const char* id) {
        return dynamic_cast<juce::AudioParameterChoice*> (p.apvts.getParameter (id))->choices;
    };

    // The parameter's value is the index of the label, so the order matters as much as the
    // wording.
    EXPECT_EQ (choices ("noise").joinIntoString (","), utf8 ("Weiß,Rosa,Braun,Blau,Violett,Grau,Samt"));
    EXPECT_EQ (choices ("direction")[2], utf8 ("Hoch & zurück"));
    EXPECT_EQ (choices ("octaves").joinIntoString (","), "1 Okt,2 Okt,3 Okt,4 Okt,5 Okt,6 Okt");
    EXPECT_EQ (choices ("length")[0], "1/32");
    EXPECT_EQ (choices ("length")[16], "1 Takt");
    EXPECT_EQ (choices ("length")[20], "16 Takte");

    const auto targets = choices ("target");
    // The index counts semitones from C1, twelve to the octave: 60 is five octaves up, C6, and 84
    // is seven, C8.
    EXPECT_EQ (targets[0], "C1");
    EXPECT_EQ (targets[1], "C#1");
    EXPECT_EQ (targets[12], "C2");
    EXPECT_EQ (targets[60], "C6");
    EXPECT_EQ (targets[84], "C8");

    EXPECT_EQ (p.apvts.getParameter ("target")->getCurrentValueAsText(), "C6");
    EXPECT_EQ (p.apvts.getParameter ("length")->getCurrentValueAsText(), "1 Takt");
    // The snapshot holds a note number, not the index: the default index 60 plus 24 is 84.
    EXPECT_EQ (p.readParams().target, 84);
}

TEST (ParameterLayout, ValueTextsAtTheirEdges)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };

    // Many cases sit on both sides of a switch in the format. The release changes from ms to s at
    // 1.0, the cutoff from Hz to kHz at 1000, and the curve is "Gerade" for magnitudes under 0.05.
    // From there on the sign of the curve picks the word, so the number is written without it:
    // -0.45 reads "Früh 45 %".
    const Case cases[] = {
        { "tone", 0.55f, "55 %" },
        { "tracking", 2.0f, "200 %" },
        { "hall", 0.0f, "0 %" },
        { "release", 0.01f, "10 ms" },
        { "release", 0.4f, "400 ms" },
        { "release", 0.999f, "999 ms" },
        { "release", 1.0f, "1.00 s" },
        { "release", 1.5f, "1.50 s" },
        { "tempo", 240.0f, "240.0 BPM" },
        { "tempo", 120.0f, "120.0 BPM" },
        { "cutoff", 900.0f, "900 Hz" },
        { "cutoff", 999.0f, "999 Hz" },
        { "cutoff", 1000.0f, "1.0 kHz" },
        { "cutoff", 2500.0f, "2.5 kHz" },
        { "curve", 0.049f, "Gerade" },
        { "curve", -0.049f, "Gerade" },
        { "curve", 0.05f, "Spät 5 %" },
        { "curve", 0.3f, "Spät 30 %" },
        { "curve", -0.45f, "Früh 45 %" },
        { "curve", -1.0f, "Früh 100 %" },
        { "gain", -24.0f, "-24.0 dB" },
        { "gain", -6.0f, "-6.0 dB" },
    };

    ZereRiserProcessor p;

    for (const auto& c : cases)
        EXPECT_EQ (textAt (p, c.id, c.value), utf8 (c.text)) << c.id << " at " << c.value;
}

TEST (ParameterLayout, ReadParamsDerivesTheSnapshot)
{
    ZereRiserProcessor p;

    // Each value differs from its default in kRows, so a field that readParams failed to fill from
    // its parameter would show.
    setPlainValue (p, "noise", 6);
    setPlainValue (p, "play", 0);
    setPlainValue (p, "direction", 2);
    setPlainValue (p, "octaves", 5);
    setPlainValue (p, "target", 0);
    setPlainValue (p, "targetMode", 1);
    setPlainValue (p, "curveMode", 1);
    setPlainValue (p, "cutoff", 2500);
    setPlainValue (p, "release", 1.5f);

    const auto params = p.readParams();
    EXPECT_EQ (params.noise, 6);
    EXPECT_EQ (params.play, riser::PlayMode::hold);
    EXPECT_EQ (params.direction, riser::Direction::upAndBack);
    // Index 5 is the label "6 Okt", so the snapshot counts octaves from one.
    EXPECT_EQ (params.octaves, 6);
    EXPECT_EQ (params.target, 24);
    EXPECT_TRUE (params.targetMode);
    EXPECT_TRUE (params.curveMode);
    EXPECT_FLOAT_EQ (params.cutoff, 2500.0f);
    EXPECT_FLOAT_EQ (params.release, 1.5f);

    // the snapshot's shape is always the plain line, whatever curve is drawn
    riser::CurveShape drawn;
    // Three points tell this curve from the plain line, which has two; the first point keeps the
    // values CurveShape starts with.
    drawn.numPoints = 3;
    drawn.x[1] = 0.5f;
    drawn.y[1] = 0.9f;
    drawn.x[2] = 1.0f;
    drawn.y[2] = 1.0f;
    p.setCurve (drawn);
    EXPECT_EQ (p.readParams().shape.numPoints, 2);
}

TEST (ProcessorBasics, FixedAnswersToTheHost)
{
    ZereRiserProcessor p;
    EXPECT_EQ (p.getName(), "Yon's Zirod");
    // Equal to the longest release that kRows allows, 6 s.
    EXPECT_EQ (p.getTailLengthSeconds(), 6.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
    EXPECT_EQ (p.getTotalNumInputChannels(), 0);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (ProcessorBasics, AcceptsMonoAndStereoOutputOnly)
{
    ZereRiserProcessor p;

    // Lists no input bus, because JUCE rejects a layout whose number of buses differs from the
    // processor's before it looks at the channels.
    const auto layoutWith = [] (const juce::AudioChannelSet& output) {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (output);
        return layout;
    };

    EXPECT_TRUE (p.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::mono())));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::createLCR())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::quadraphonic())));
    // An output without channels is refused as well, not only those that are too wide.
    EXPECT_FALSE (p.checkBusesLayoutSupported (layoutWith (juce::AudioChannelSet::disabled())));
}
