/*
 * Tests what the riser display shows: where the plot lies, what a refresh picks up, which texts it
 * makes and which pixels it paints. A test sets parameters or processor fields, brings the display
 * up to date with refresh(), sound() or silence(), and then reads getters, texts or an image. The
 * four suite names are aliases of one fixture class, so they share its set-up. Painting tests
 * mostly work by comparison: they paint, change a setting, paint again and count pixels that
 * differ or have a given colour.
 */
#include "DisplayFixture.h"

#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

using DisplayPlot = DisplayFixture;
using DisplayPoll = DisplayFixture;
using DisplayTexts = DisplayFixture;
using DisplayPainting = DisplayFixture;

namespace
{
    // Characters beyond ASCII go through fromUTF8, as String's plain constructor expects ASCII.
    const juce::String minus = juce::String::fromUTF8 ("−");
    const juce::String arrow = juce::String::fromUTF8 ("  →  ");

    /** How far a pixel lies from a reference, summed over the three colour channels. */
    int brightnessStep (juce::Colour pixel, juce::Colour reference)
    {
        // The sum keeps its sign: positive means brighter than the reference, up to 765 for white
        // against black.
        return (pixel.getRed() - reference.getRed()) + (pixel.getGreen() - reference.getGreen())
            + (pixel.getBlue() - reference.getBlue());
    }

    // Counts pixels that differ at all, so a result of 0 means the area is identical.
    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++count;

        return count;
    }

    juce::Rectangle<int> boxAround (juce::Point<float> centre, int radius)
    {
        // The side is odd so that the box has a middle pixel: radius 7 gives 15 by 15, or 225
        // pixels.
        return juce::Rectangle<int> (2 * radius + 1, 2 * radius + 1).withCentre (centre.roundToInt());
    }

    // Asks for red well above blue, so neither the blue backdrop nor white text passes.
    bool isAmber (juce::Colour c)
    {
        return c.getRed() > 150 && c.getRed() - c.getBlue() > 80;
    }
}

//==============================================================================
TEST_F (DisplayPlot, LeavesMarginsForTheTextsAroundThePlot)
{
    const auto p = plot();

    // The margins are 52 left and 20 right (72), 40 above and 26 below (66), which leaves a plot
    // of 876 by 118 with its bottom at y 158.
    EXPECT_FLOAT_EQ (p.width, 948.0f - 72.0f);
    EXPECT_FLOAT_EQ (p.height, 184.0f - 66.0f);
    EXPECT_FLOAT_EQ (p.bottom, 40.0f + p.height);

    EXPECT_FLOAT_EQ (p.xOfProgress (0.0f), 52.0f);
    EXPECT_FLOAT_EQ (p.xOfProgress (1.0f), 948.0f - 20.0f);
    EXPECT_FLOAT_EQ (p.yOfNote (p.lowNote), p.bottom);
    EXPECT_FLOAT_EQ (p.yOfNote (p.highNote), 40.0f);
}

TEST_F (DisplayPlot, ShowsAtLeastAnOctaveWithTwoSemitonesAround)
{
    // The span is widened about its middle to at least 12 semitones, then 2 are added on each
    // side. For 60 to 65 the middle is 62.5, so 56.5 to 68.5 becomes 54.5 to 70.5.
    const struct
    {
        float start, end, low, high;
    } cases[] = {
        { 60.0f, 60.0f, 52.0f, 68.0f },   // equal notes: start ± 8
        { 60.0f, 72.0f, 58.0f, 74.0f },   // an octave: exactly ± 2
        { 72.0f, 60.0f, 58.0f, 74.0f },   // downwards the same
        { 60.0f, 65.0f, 54.5f, 70.5f },   // a fourth widens symmetrically to an octave first
        { 36.0f, 30.0f, 25.0f, 41.0f },
        { 48.0f, 84.0f, 46.0f, 86.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " -> " + juce::String (c.end));
        sound (c.start, c.end, 0.3f);

        const auto p = plot();
        EXPECT_FLOAT_EQ (p.lowNote, c.low);
        EXPECT_FLOAT_EQ (p.highNote, c.high);
    }

    // equal notes draw the course flat across the middle
    sound (60.0f, 60.0f, 0.3f);
    // Start and target share one height, so the 0.9 has no effect: y is 40 + 59 = 99.
    EXPECT_FLOAT_EQ (at (0.7f, 0.9f).y, 40.0f + plot().height * 0.5f);
    EXPECT_FALSE (plot().hasCourse());
}

TEST_F (DisplayPlot, UpAndBackDrawsTheCurveIntoTheLeftHalf)
{
    sound (48.0f, 72.0f, 0.2f, true);
    const auto p = plot();

    // The way up ends at half the width, 52 + 438 = 490; the right half belongs to the way back.
    EXPECT_FLOAT_EQ (at (1.0f, 1.0f).x, 52.0f + p.width * 0.5f);
    EXPECT_FLOAT_EQ (at (1.0f, 1.0f).y, p.yOfNote (72.0f));
    // Curve progress runs from 0 to 2 over the plot here, so three quarters of the width is 1.5,
    // halfway back.
    EXPECT_FLOAT_EQ (p.curveProgressAt (52.0f + p.width * 0.75f), 1.5f);
    // Note 54 lies 6 of the 24 semitones above 48, a sweep of 0.25.
    EXPECT_NEAR (p.sweepAt (p.yOfNote (54.0f)), 0.25f, 1.0e-6f);
}

//==============================================================================
TEST_F (DisplayPoll, ASoundingRiserIsShownAsPublished)
{
    // The target lies below the start here, and the display must report the two without sorting
    // them.
    sound (55.0f, 31.0f, 0.4f, true, true);

    EXPECT_FLOAT_EQ (display.getStartNote(), 55.0f);
    EXPECT_FLOAT_EQ (display.getTargetNote(), 31.0f);
    EXPECT_TRUE (display.isUpAndBack());
    EXPECT_TRUE (display.isReturning());
    EXPECT_FLOAT_EQ (display.progress, 0.4f);

    // A position beyond 1 is kept as it is; clamping is left to the painting.
    sound (55.0f, 31.0f, 2.25f);
    EXPECT_FLOAT_EQ (display.progress, 2.25f);
}

TEST_F (DisplayPoll, BetweenRisersTheStartStaysAndTheTargetFollowsTheKnobs)
{
    EXPECT_FLOAT_EQ (display.getStartNote(), 48.0f);   // before any riser
    EXPECT_FLOAT_EQ (display.getTargetNote(), 72.0f);   // two octaves up

    // 79 is 55 plus the two octaves the knobs still hold, so the target stays put when the sound
    // ends. The returning flag does not survive the silence.
    sound (55.0f, 79.0f, 0.4f, false, true);
    silence();

    EXPECT_FLOAT_EQ (display.progress, -1.0f);
    EXPECT_FLOAT_EQ (display.getStartNote(), 55.0f);
    EXPECT_FLOAT_EQ (display.getTargetNote(), 79.0f);
    EXPECT_FALSE (display.isReturning());

    setPlain ("direction", 1.0f);   // down
    setPlain ("octaves", 2.0f);   // three octaves
    display.refresh();
    // The target is counted from the last riser's start: 55 - 36 = 19 downwards, and 55 + 36 = 91
    // for up and back below.
    EXPECT_FLOAT_EQ (display.getTargetNote(), 55.0f - 36.0f);
    EXPECT_FALSE (display.isUpAndBack());

    setPlain ("direction", 2.0f);   // up and back
    display.refresh();
    EXPECT_FLOAT_EQ (display.getTargetNote(), 55.0f + 36.0f);
    EXPECT_TRUE (display.isUpAndBack());

    setPlain ("targetMode", 1.0f);
    setPlain ("target", 40.0f);   // MIDI note 64
    display.refresh();
    // In this mode the target is a note of its own, so the start of 55 no longer enters into it.
    EXPECT_FLOAT_EQ (display.getTargetNote(), 64.0f);
    EXPECT_FLOAT_EQ (display.getStartNote(), 55.0f);
}

TEST_F (DisplayPoll, PollsThirtyTimesASecondOnItsOwn)
{
    // Only processor fields are set and refresh() is not called, so the values can reach the
    // display only while the message loop is pumped below.
    processor.sweepStartNote = 50.0f;
    processor.sweepEndNote = 62.0f;
    processor.sweepPosition = 0.3f;

    // the display's own timer picks them up
    EXPECT_TRUE (pumpUntil ([this] { return display.progress == 0.3f; }));

    EXPECT_FLOAT_EQ (display.progress, 0.3f);
    EXPECT_FLOAT_EQ (display.getStartNote(), 50.0f);
    EXPECT_FLOAT_EQ (display.getTargetNote(), 62.0f);
}

TEST_F (DisplayPoll, RepaintsWhileSilentOnlyWhenSomethingShownChanged)
{
    // the fixture's first tick painted; nothing has changed since
    EXPECT_FALSE (display.refresh());
    EXPECT_FALSE (display.refresh());

    // The changes pile up and none is undone. The order counts: the curve mode is switched before
    // the drawn curve is replaced, so the new curve is the one shown.
    const struct
    {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        { "swell", [this] { setPlain ("swell", 0.2f); } },
        { "swirl", [this] { setPlain ("swirl", 0.9f); } },
        { "knob curve", [this] { setPlain ("curve", -0.5f); } },
        { "play mode", [this] { setPlain ("play", 0.0f); } },
        { "curve mode", [this] { setPlain ("curveMode", 1.0f); } },
        { "drawn curve", [this] { processor.setCurve (curveOf ({ { 0, 0, 0.5f }, { 1, 1, 0 } })); } },
        { "length", [this] { setPlain ("length", 12.0f); } },
        { "tempo", [this] { processor.currentBpm = 97.0f; } },
        { "tempo source", [this] { processor.hostTempo = true; } },
        { "metre", [this] { processor.timeSigNumerator = 3; } },
        { "target", [this] { setPlain ("octaves", 4.0f); } },
        { "up and back", [this] { setPlain ("direction", 2.0f); } },
    };

    for (const auto& c : changes)
    {
        SCOPED_TRACE (c.what);
        c.change();
        // The first refresh reports the change and remembers it, so the second finds nothing new.
        EXPECT_TRUE (display.refresh());
        EXPECT_FALSE (display.refresh());
    }

    // what the picture does not show does not paint
    setPlain ("cutoff", 4000.0f);
    setPlain ("hall", 0.9f);
    EXPECT_FALSE (display.refresh());
}

TEST_F (DisplayPoll, RepaintsEveryTickWhileARiserSounds)
{
    // The position stays at 0.5 throughout: a sounding riser repaints even when nothing has moved.
    sound (60.0f, 84.0f, 0.5f);

    for (int tick = 0; tick < 5; ++tick)
        EXPECT_TRUE (display.refresh()) << tick;

    processor.sweepPosition = 2.5f;   // in its release
    EXPECT_TRUE (display.refresh());
    EXPECT_TRUE (display.refresh());

    silence();   // the last paint without the playhead
    EXPECT_FALSE (display.refresh());
}

//==============================================================================
TEST_F (DisplayTexts, TitleNamesTheNotesAndTheInterval)
{
    // Whole octaves are named in Okt and other distances in HT, while the rows with a target note
    // use HT even for an octave. 61 to 97 is 36 semitones, hence +3 Okt.
    const struct
    {
        float start, end;
        bool targetMode, upAndBack;
        juce::String expected;
    } cases[] = {
        { 60, 72, false, false, "C4" + arrow + "C5   (+1 Okt)" },
        { 60, 72, true, false, "C4" + arrow + "C5   (+12 HT)" },
        { 72, 60, false, false, "C5" + arrow + "C4   (" + minus + "1 Okt)" },
        { 72, 48, true, false, "C5" + arrow + "C3   (" + minus + "24 HT)" },
        { 60, 67, false, false, "C4" + arrow + "G4   (+7 HT)" },
        { 60, 60, true, false, "C4" + arrow + "C4   (+0 HT)" },
        { 61, 97, false, true, "C#4" + arrow + "C#7" + arrow + "C#4   (+3 Okt)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        setPlain ("targetMode", c.targetMode ? 1.0f : 0.0f);
        sound (c.start, c.end, 0.1f, c.upAndBack);
        EXPECT_EQ (display.titleText(), c.expected);
    }
}

TEST_F (DisplayTexts, LengthsUnderASecondAreMillisecondsAboveTwoDecimalsWithAComma)
{
    // at the 120 BPM a processor starts with
    const struct
    {
        // At 120 BPM a beat lasts 0.5 s, so index 9 with its 1.5 beats gives 750 ms and index 16
        // with 4 beats gives 2,00 s.
        float lengthIndex;
        bool upAndBack;
        const char* expected;
    } cases[] = {
        { 9, false, "750 ms" },   // "1/4." is 0.75 s
        { 12, false, "1,50 s" },   // "1/2." is 1.5 s
        { 5, false, "250 ms" },
        { 0, false, "62 ms" },   // 62.5 ms rounds to the even neighbour
        { 16, false, "2,00 s" },
        { 12, true, "2 × 1,50 s" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        setPlain ("length", c.lengthIndex);
        // Up and back puts a factor before the length of one way and does not add the two up.
        setPlain ("direction", c.upAndBack ? 2.0f : 0.0f);
        display.refresh();
        EXPECT_EQ (display.durationText(), juce::String::fromUTF8 (c.expected));
    }
}

TEST_F (DisplayTexts, LengthLineNamesNoteValueSecondsAndWhereTheTempoComesFrom)
{
    FakePlayHead host;
    host.setTempo (120.0);
    host.setTimeSignature (4, 4);

    // A processor has to be prepared before it may process a block; the two outputs match the
    // buffer's two channels.
    processor.setPlayConfigDetails (0, 2, 44100.0, 256);
    processor.prepareToPlay (44100.0, 256);
    processor.setPlayHead (&host);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // Tempo and metre are taken from the play head while a block is processed, so each reading of
    // the text renders one first.
    const auto lengthLine = [&] {
        processor.processBlock (buffer, midi);
        return display.lengthText();
    };

    const auto dot = juce::String::fromUTF8 ("  ·  ");
    EXPECT_EQ (lengthLine(), "1 Takt = 2,00 s" + dot + "120,0 BPM aus der DAW");

    // A 6/8 bar is three quarter notes long, 1.5 s at 120 BPM, so two bars take 3,00 s.
    host.setTimeSignature (6, 8);
    setPlain ("length", 17.0f);
    EXPECT_EQ (lengthLine(), "2 Takte = 3,00 s" + dot + "120,0 BPM aus der DAW");

    // Without a position from the host the tempo knob takes over, and a quarter lasts 60 / 93.5 =
    // 0.642 s.
    host.hasPosition = false;
    setPlain ("tempo", 93.5f);
    setPlain ("length", 8.0f);
    EXPECT_EQ (lengthLine(), "1/4 = 642 ms" + dot + "93,5 BPM (eigenes Tempo)");

    // host is a local of this test and is destroyed before the fixture's processor, so the pointer
    // must be taken back.
    processor.setPlayHead (nullptr);
}

TEST_F (DisplayTexts, WithoutAudioTheLengthLineFollowsTheTempoKnob)
{
    // no block is ever rendered: the standalone without an audio device
    const auto dot = juce::String::fromUTF8 ("  ·  ");
    EXPECT_EQ (display.lengthText(), "1 Takt = 2,00 s" + dot + "120,0 BPM (eigenes Tempo)");

    setPlain ("tempo", 128.0f);
    display.refresh();
    // 4 × 60 / 128 is 1.875 s, shown rounded.
    EXPECT_EQ (display.lengthText(), "1 Takt = 1,88 s" + dot + "128,0 BPM (eigenes Tempo)");

    setPlain ("tempo", 60.0f);
    setPlain ("length", 8.0f);
    display.refresh();
    // Exactly one second already counts as seconds, not as 1000 ms.
    EXPECT_EQ (display.lengthText(), "1/4 = 1,00 s" + dot + "60,0 BPM (eigenes Tempo)");
}

TEST_F (DisplayTexts, HintFollowsTheCurveModeAndAFlatCourse)
{
    EXPECT_EQ (display.hintText(), juce::String::fromUTF8 ("Doppelklick: Kurve selbst zeichnen · Rechtsklick: Vorlagen"));

    setPlain ("curveMode", 1.0f);
    EXPECT_EQ (display.hintText(), juce::String::fromUTF8 ("Doppelklick: Punkt setzen/löschen · Ziehen: verschieben · Mitte ziehen: biegen · Rechtsklick: Vorlagen"));

    // Notes 0.3 semitones apart already count as equal, and this hint wins over that of the drawn
    // curve mode, which is still set.
    sound (60.0f, 60.3f, 0.2f);
    EXPECT_EQ (display.hintText(), juce::String::fromUTF8 ("Start- und Zielton sind gleich – nichts zu zeichnen"));
}

//==============================================================================
TEST_F (DisplayPainting, ModeSwitchSitsCentredInTheHeader)
{
    ASSERT_EQ (display.getNumChildComponents(), 1);
    auto* modeButtons = dynamic_cast<ChoiceButtons*> (display.getChildComponent (0));
    ASSERT_NE (modeButtons, nullptr);

    // Centred means x from 474 - 96 = 378 to 570, and at 7 + 22 = 29 the switch ends above the
    // plot's top at 40.
    EXPECT_EQ (modeButtons->getBounds(), juce::Rectangle<int> (948 / 2 - 96, 7, 192, 22));
    ASSERT_EQ (modeButtons->getNumButtons(), 2);
    EXPECT_EQ (modeButtons->getButton (0)->getButtonText(), "Regler");
    EXPECT_EQ (modeButtons->getButton (1)->getButtonText(), "Gezeichnet");
    EXPECT_TRUE (modeButtons->getButton (1)->getTooltip().startsWith ("Selbst gezeichneter Verlauf"));
    EXPECT_TRUE (modeButtons->getButton (1)->getTooltip().endsWith (juce::String::fromUTF8 ("auf Halbtönen ein.")));
}

TEST_F (DisplayPainting, PlayheadGlidesAlongTheCourseAndDimsInTheRelease)
{
    setPlain ("curve", 0.0f);   // the course is the straight line from start to target

    // place is a fraction of the plot's width, w a fraction of the way from start to target. For
    // up and back w rises to 1 at the middle and falls again, so places 0.125 and 0.875 both give
    // 0.25.
    const auto coursePoint = [this] (float place) {
        const auto w = display.isUpAndBack() ? (place < 0.5f ? 2.0f * place : 2.0f * (1.0f - place)) : place;
        return juce::Point<float> (plot().xOfProgress (place), at (0.0f, w).y);
    };

    // position is what the processor reports, place is where the playhead must then stand. For up
    // and back that is half the position, 0.25 / 2 = 0.125, and on the way back 1 - 0.125 = 0.875.
    const struct
    {
        float position;
        bool upAndBack, returning;
        float place;
    } flights[] = {
        { 0.5f, false, false, 0.5f },
        { 1.7f, false, false, 1.0f },   // clamped to the end
        { 0.25f, true, false, 0.125f },   // on the way up the riser fills the left half
        { 0.25f, true, true, 0.875f },   // and on the way back the right
    };

    // just under the centre line, which is nearly white itself
    const auto pixelAt = [] (const juce::Image& image, juce::Point<float> centre) {
        const auto p = centre.translated (0.0f, 3.0f).roundToInt();
        return image.getPixelAt (p.x, p.y);
    };

    for (const auto& f : flights)
    {
        SCOPED_TRACE (f.place);
        sound (48.0f, 72.0f, f.position, f.upAndBack, f.returning);
        const auto image = paintOverBackdrop();
        EXPECT_TRUE (coloursMatch (pixelAt (image, coursePoint (f.place)), juce::Colours::white, 3));

        // A second point 0.4 away, on the side that stays inside the plot, must not be white;
        // otherwise a course painted white all along would pass.
        const auto elsewhere = f.place > 0.5f ? f.place - 0.4f : f.place + 0.4f;
        EXPECT_FALSE (coloursMatch (pixelAt (image, coursePoint (elsewhere)), juce::Colours::white, 10));
    }

    // in its release the riser's playhead is half transparent
    sound (48.0f, 72.0f, 2.5f);
    // A position of 2.5 is a release with the playhead at place 0.5, so that is where the pixel is
    // read.
    const auto released = pixelAt (paintOverBackdrop(), coursePoint (0.5f));
    silence();
    const auto none = pixelAt (paintOverBackdrop(), coursePoint (0.5f));

    // Half transparent lies between the two pictures: clearly not white, yet more than 150
    // brighter in sum than the course without a playhead.
    EXPECT_FALSE (coloursMatch (released, juce::Colours::white, 30));
    EXPECT_GT (brightnessStep (released, none), 150);
}

TEST_F (DisplayPainting, TurnMarkerAndItsLabelOnlyForUpAndBack)
{
    // The marker stands at 52 + 438 = 490, and the label area covers rows 163 to 176, below the
    // plot's bottom at 158.
    const auto markerX = (int) (52.0f + plot().width * 0.5f);
    const auto labelArea = juce::Rectangle<int> (markerX - 60, (int) plot().bottom + 5, 120, 14);

    const auto amberIn = [] (const juce::Image& image, juce::Rectangle<int> area) {
        return countPixels (image.getClippedImage (area), isAmber);
    };

    const auto plain = paintOverBackdrop();
    EXPECT_EQ (amberIn (plain, labelArea), 0);

    setPlain ("direction", 2.0f);
    display.refresh();
    const auto upAndBack = paintOverBackdrop();
    EXPECT_GT (amberIn (upAndBack, labelArea), 20);

    // dashes of 4 px every 8 px down the middle, below the course
    const auto dash = upAndBack.getPixelAt (markerX, 153);
    // Row 153 falls into a dash and row 150 into a gap. On the bare blue backdrop red minus blue
    // is negative, so the sign tells whether the marker is there.
    const auto gap = upAndBack.getPixelAt (markerX, 150);
    EXPECT_GT (dash.getRed() - dash.getBlue(), 60);
    EXPECT_LT (gap.getRed() - gap.getBlue(), 0);
    EXPECT_LT (plain.getPixelAt (markerX, 153).getRed() - plain.getPixelAt (markerX, 153).getBlue(), 0);

    // "Wende" in one-shot mode, "Loslassen" (a longer word) in hold mode
    setPlain ("play", 0.0f);
    // Within the label area only the word changes, so more amber pixels mean the longer one.
    display.refresh();
    EXPECT_GT (amberIn (paintOverBackdrop(), labelArea), amberIn (upAndBack, labelArea));
}

TEST_F (DisplayPainting, HandlesOnlyForTheDrawnCurveWithACourse)
{
    // knob curve and drawn curve run the same straight course: only the handles differ
    setPlain ("curve", 0.0f);
    // The mode switch in the header looks different in each mode, so the top 32 rows must stay out
    // of the comparison.
    const auto below = juce::Rectangle<int> (0, 32, 948, 152);   // everything under the header row

    const auto knob = paintOverBackdrop();
    setPlain ("curveMode", 1.0f);
    display.refresh();
    const auto drawn = paintOverBackdrop();

    EXPECT_GT (differingPixels (knob, drawn, boxAround (at (0.5f, 0.5f), 7)), 10);   // the bend handle
    EXPECT_GT (differingPixels (knob, drawn, boxAround (at (1.0f, 1.0f), 9)), 10);   // the end point
    // A spot between the handles must match in all 13 × 13 pixels, which confirms that both modes
    // run the same course.
    EXPECT_EQ (differingPixels (knob, drawn, boxAround (at (0.25f, 0.25f), 6)), 0);   // plain course

    // a hovered point is drawn larger
    display.mouseMove (event (at (1.0f, 1.0f)));
    const auto hovered = paintOverBackdrop();
    EXPECT_GT (differingPixels (drawn, hovered, boxAround (at (1.0f, 1.0f), 9)), 10);
    // The hover would last into the pictures below, so the mouse has to leave first.
    display.mouseExit (event ({ 0.0f, 0.0f }));

    // a flat course has nothing to edit: the picture is the knob's
    flatCourseAt (60.0f);
    setPlain ("curveMode", 1.0f);
    display.refresh();
    const auto flatDrawn = paintOverBackdrop();
    setPlain ("curveMode", 0.0f);
    display.refresh();
    const auto flatKnob = paintOverBackdrop();
    EXPECT_EQ (differingPixels (flatKnob, flatDrawn, below), 0);
}

TEST_F (DisplayPainting, RibbonThicknessFollowsSwellAndSwirl)
{
    // The swirl is off while the swell is tested, so that its ripple cannot disturb the
    // comparison.
    setPlain ("swirl", 0.0f);
    setPlain ("swell", 0.0f);
    display.refresh();
    const auto even = paintOverBackdrop();

    setPlain ("swell", 1.0f);
    display.refresh();
    const auto swelling = paintOverBackdrop();

    // A strip one pixel wide and 152 high, from under the header to the bottom edge; 0.03 gives x
    // 78 and 0.97 gives x 901.
    const auto column = [this] (float u) {
        const auto x = (int) plot().xOfProgress (u);
        return juce::Rectangle<int> (x, 32, 1, 184 - 32);
    };

    // the swell thins the start to 2 px and leaves the end at full width
    EXPECT_GT (differingPixels (even, swelling, column (0.03f)), 14);
    EXPECT_LE (differingPixels (even, swelling, column (0.97f)), 4);   // its anti-aliased edges

    // the swirl ripples the ribbon, unless its cycles are too many to show
    const auto rippleShows = [this] (float lengthIndex) {
        // The length is set before both pictures, so the beat grid is the same in each and only
        // the swirl can make a difference.
        setPlain ("length", lengthIndex);
        setPlain ("swirl", 0.0f);
        display.refresh();
        const auto still = paintOverBackdrop();
        setPlain ("swirl", 1.0f);
        display.refresh();
        const auto rippled = paintOverBackdrop();
        return differingPixels (still, rippled, { 52, 32, (int) plot().width, 152 }) > 100;
    };

    EXPECT_TRUE (rippleShows (16.0f));   // 1 bar at 120 BPM: about 21 cycles
    EXPECT_TRUE (rippleShows (18.0f));   // 4 bars: about 83
    // 166 cycles over 876 pixels leave about 5 pixels for each, while 83 leave about 10.5; the
    // limit lies between the two.
    EXPECT_FALSE (rippleShows (19.0f));   // 8 bars: about 166, the swell alone
}

TEST_F (DisplayPainting, BeatGridShowsBeatsBarsOrNothing)
{
    // a flat course leaves the upper half of the plot empty for the grid to show
    flatCourseAt (60.0f);

    // Compares a line's column with the one 3 pixels to its right, at y 50 and so well above the
    // flat course at 99. Beat 1 of 6 falls on x 52 + 146 = 198.
    const auto lineAt = [this] (const juce::Image& image, float beat, float beats) {
        const auto x = (int) std::lround (52.0f + beat / beats * plot().width);
        return brightnessStep (image.getPixelAt (x, 50), image.getPixelAt (x + 3, 50));
    };

    // "1/1." is 6 beats: lines at beats 1 to 5, the fourth a bar line; none at start or end
    setPlain ("length", 15.0f);
    display.refresh();
    auto image = paintOverBackdrop();

    // Beat lines are fainter than bar lines, 20 to 50 against at least 65, so the ranges do not
    // overlap. Beat 4 is not in this list because it begins the second bar.
    for (auto beat : { 1.0f, 2.0f, 3.0f, 5.0f })
    {
        EXPECT_GE (lineAt (image, beat, 6.0f), 20) << beat;
        EXPECT_LE (lineAt (image, beat, 6.0f), 50) << beat;
    }

    EXPECT_GE (lineAt (image, 4.0f, 6.0f), 65);
    EXPECT_EQ (brightnessStep (image.getPixelAt (52, 50), image.getPixelAt (55, 50)), 0);

    // "8 Takte" are 32 beats: bar lines only
    setPlain ("length", 19.0f);
    display.refresh();
    image = paintOverBackdrop();
    EXPECT_GE (lineAt (image, 8.0f, 32.0f), 65);
    EXPECT_GE (lineAt (image, 16.0f, 32.0f), 65);
    // Beat 2 lies inside the first bar, and at about 27 pixels a beat such lines are left out.
    EXPECT_EQ (lineAt (image, 2.0f, 32.0f), 0);

    // a host far beyond 400 BPM over 16 bars there and back: 80 bars, too many to draw
    setPlain ("length", 20.0f);
    setPlain ("direction", 2.0f);
    // The 80 bars follow from a length taken at 400 BPM: at 1000 BPM the 2 × 16 bars become 32 ×
    // 2.5 = 80, about 11 pixels each.
    processor.currentBpm = 1000.0f;
    display.refresh();
    image = paintOverBackdrop();
    const auto noGrid = juce::Rectangle<int> (60, 45, 400, 10);   // left of the turn marker
    // Every pixel is held against the strip's own corner, so a single line anywhere in it would
    // raise the count above 0.
    EXPECT_EQ (countPixels (image.getClippedImage (noGrid), [&image] (juce::Colour c) { return c != image.getPixelAt (60, 45); }), 0);
}
