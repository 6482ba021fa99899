#include "EditorAccess.h"
#include "OnScreen.h"
#include "VerticalBlank.h"

#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <thread>

using Access = EditorTestAccess;

namespace
{
    /** A change made by the host on a thread of its own, as automation arrives. */
    void automateFromHostThread (ZereRiserProcessor& processor, const char* id, float value)
    {
        std::thread host ([&] { setPlainValue (processor, id, value); });
        host.join();
    }

    bool octavesInUse (ZereRiserEditor& editor)
    {
        auto& octaves = Access::octavesBox (editor);
        auto& target = Access::targetBox (editor);
        return octaves.isEnabled() && isOpaque (octaves) && ! target.isEnabled() && isDimmed (target);
    }

    bool targetInUse (ZereRiserEditor& editor)
    {
        auto& octaves = Access::octavesBox (editor);
        auto& target = Access::targetBox (editor);
        return target.isEnabled() && isOpaque (target) && ! octaves.isEnabled() && isDimmed (octaves);
    }

    bool curveKnobDimmed (ZereRiserEditor& editor)
    {
        auto& knob = Access::knob (editor, 5);
        return isDimmed (knob.slider) && isDimmed (knob.caption);
    }

    bool curveKnobOpaque (ZereRiserEditor& editor)
    {
        auto& knob = Access::knob (editor, 5);
        return isOpaque (knob.slider) && isOpaque (knob.caption);
    }

    bool tempoFromHost (ZereRiserEditor& editor)
    {
        auto& slider = Access::tempoSlider (editor);
        return ! slider.isEnabled() && isDimmed (slider)
            && Access::tempoLabel (editor).getText() == "DAW gibt den Takt vor";
    }

    bool tempoOwn (ZereRiserEditor& editor)
    {
        auto& slider = Access::tempoSlider (editor);
        return slider.isEnabled() && isOpaque (slider) && Access::tempoLabel (editor).getText() == "ohne DAW";
    }
}

TEST (EditorTargetMode, OneOfTheTwoBoxesIsInUseFromTheStart)
{
    ZereRiserProcessor processor;

    {
        ZereRiserEditor editor (processor);
        EXPECT_TRUE (octavesInUse (editor));
    }

    setPlainValue (processor, "targetMode", 1.0f);

    {
        ZereRiserEditor editor (processor);
        EXPECT_TRUE (targetInUse (editor));
    }
}

TEST (EditorTargetMode, FollowsHostAutomationAndClicks)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);

    automateFromHostThread (processor, "targetMode", 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return targetInUse (editor); }));

    automateFromHostThread (processor, "targetMode", 0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return octavesInUse (editor); }));

    // hosts that automate on the message thread reach the row on the loop's next turn
    setPlainValue (processor, "targetMode", 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return targetInUse (editor); }));
    setPlainValue (processor, "targetMode", 0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return octavesInUse (editor); }));

    // a click on "Zielton" goes through the parameter and back
    Access::targetModeButtons (editor).getButton (1)->triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return targetInUse (editor); }));
    EXPECT_EQ (plainValue (processor, "targetMode"), 1.0f);
}

TEST (EditorCurveMode, TheCurveKnobStepsBackWhileTheDrawnCurveLeads)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);

    EXPECT_TRUE (curveKnobOpaque (editor));

    // one timer step is enough
    setPlainValue (processor, "curveMode", 1.0f);
    Access::runTimerStep (editor);
    EXPECT_TRUE (curveKnobDimmed (editor));

    setPlainValue (processor, "curveMode", 0.0f);
    Access::runTimerStep (editor);
    EXPECT_TRUE (curveKnobOpaque (editor));

    // and the running timer takes it up by itself
    automateFromHostThread (processor, "curveMode", 1.0f);
    EXPECT_TRUE (pumpUntil ([&] { return curveKnobDimmed (editor); }));

    // dimmed, but still turnable; no other knob steps back
    auto& curve = Access::knob (editor, 5).slider;
    EXPECT_TRUE (curve.isEnabled());
    curve.setValue (-0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (plainValue (processor, "curve"), -0.5f);

    for (size_t i = 0; i < Access::numKnobs (editor); ++i)
        if (i != 5)
            EXPECT_TRUE (isOpaque (Access::knob (editor, i).slider) && isOpaque (Access::knob (editor, i).caption)) << i;

    automateFromHostThread (processor, "curveMode", 0.0f);
    EXPECT_TRUE (pumpUntil ([&] { return curveKnobOpaque (editor); }));
}

TEST (EditorTempo, BarAndStatusFollowTheHostsTempo)
{
    PreparedProcessor fixture;
    auto& processor = fixture.processor;
    FakePlayHead host;
    host.setTempo (128.0);
    host.hasPosition = false;
    processor.setPlayHead (&host);

    ZereRiserEditor editor (processor);
    fixture.run (512);
    EXPECT_TRUE (tempoOwn (editor));

    // the host starts reporting a tempo
    host.hasPosition = true;
    fixture.run (512);
    Access::runTimerStep (editor);
    EXPECT_TRUE (tempoFromHost (editor));

    // it stops again, and the running timer notices by itself
    host.hasPosition = false;
    fixture.run (512);
    EXPECT_TRUE (pumpUntil ([&] { return tempoOwn (editor); }));

    host.hasPosition = true;
    fixture.run (512);
    EXPECT_TRUE (pumpUntil ([&] { return tempoFromHost (editor); }));

    processor.setPlayHead (nullptr);
}

TEST (EditorTempo, AnEditorOpenedUnderAHostTempoShowsItAtOnce)
{
    PreparedProcessor fixture;
    FakePlayHead host;
    host.setTempo (90.0);
    fixture.processor.setPlayHead (&host);
    fixture.run (256);

    ZereRiserEditor editor (fixture.processor);
    EXPECT_TRUE (tempoFromHost (editor));

    fixture.processor.setPlayHead (nullptr);
}

TEST (EditorGlow, FollowsTheClimbingRisersProgress)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);
    auto& content = Access::content (editor);
    auto& display = Access::display (editor);

    EXPECT_FLOAT_EQ (content.shownProgress, -1.0f);

    const struct
    {
        float reported;
        float shown;
    } cases[] = {
        { 0.0f, 0.0f },
        { 0.25f, 0.25f },
        { 1.0f, 1.0f },   // holding at the target
        { 1.5f, 1.5f },   // on its way back
        { 1.999f, 1.999f },
        { 2.0f, -1.0f },   // releasing
        { 2.7f, -1.0f },
        { -1.0f, -1.0f },   // nothing sounds
        { std::numeric_limits<float>::quiet_NaN(), -1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reported);
        display.progress = c.reported;
        Access::runTimerStep (editor);
        EXPECT_FLOAT_EQ (content.shownProgress, c.shown);
    }

    // the display polls the processor, the editor's timer takes it from there
    processor.sweepPosition.store (0.4f);
    EXPECT_TRUE (pumpUntil ([&] { return content.shownProgress == 0.4f; }));

    processor.sweepPosition.store (2.4f);
    EXPECT_TRUE (pumpUntil ([&] { return content.shownProgress == -1.0f; }));
}

namespace
{
    /** A transparent layer over the surface that notes which probe points each paint
        covered, where each paint was (for the message of a failure), and whether the X
        server had mapped the window by then. */
    struct PaintProbe : juce::Component,
                        private juce::ComponentListener
    {
        explicit PaintProbe (juce::Component& w) : window (w)
        {
            setInterceptsMouseClicks (false, false);
            window.addComponentListener (this);
        }

        ~PaintProbe() override { window.removeComponentListener (this); }

        void paint (juce::Graphics& g) override
        {
            std::vector<bool> covered;

            for (auto p : points)
                covered.push_back (g.clipRegionIntersects ({ p.x, p.y, 1, 1 }));

            paints.push_back ({ covered, g.getClipBounds(), mapped });
        }

        /** The server's expose of the mapped window: it repaints all of it. */
        bool exposedWhole() const
        {
            return std::any_of (paints.begin(), paints.end(), [] (const auto& p) { return p.afterMap && std::all_of (p.covered.begin(), p.covered.end(), [] (bool c) { return c; }); });
        }

        bool anyPaintCovered (size_t point) const
        {
            return std::any_of (paints.begin(), paints.end(), [point] (const auto& p) { return p.covered[point]; });
        }

        juce::String paintsCovering (size_t point) const
        {
            juce::String text ("paints covering it: ");

            for (const auto& p : paints)
                if (p.covered[point])
                    text << "(" << p.area.toString() << ") ";

            return text;
        }

        struct Paint
        {
            std::vector<bool> covered;
            juce::Rectangle<int> area;
            bool afterMap;
        };

        std::vector<juce::Point<int>> points;
        std::vector<Paint> paints;

    private:
        void componentBroughtToFront (juce::Component&) override { mapped = true; }

        juce::Component& window;
        bool mapped = false;   // the framework hears of the server's MapNotify as a coming to the front
    };
}

TEST (EditorGlow, OnlyTheGlowSquareIsRepaintedAndOnlyWhenTheProgressMoves)
{
    if (! displayReportsVerticalBlank())
        GTEST_SKIP() << "this display does not report its vertical blank: the framework's "
                        "Windows windows hand it no repaints (Wine)";

    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);
    auto& content = Access::content (editor);

    PaintProbe probe (editor);
    // inside the glow square but outside the display, which may repaint itself
    probe.points = { { 690, 120 }, { 520, 470 },
                     // outside the glow square
                     { 690, 80 },
                     { 690, 500 },
                     { 300, 420 },
                     { 950, 420 } };
    constexpr size_t firstOutside = 2;

    probe.setBounds (content.getLocalBounds());
    content.addAndMakeVisible (probe);

    // The framework may paint the window before the server has mapped it; the server's
    // expose of the mapped window repaints all of it, whenever the server gets to it
    // (a second or more later on a busy machine): the watching starts after that paint.
    OnScreen window (editor);
    ASSERT_TRUE (pumpUntil ([&] { return probe.exposedWhole(); })) << "the mapped window was never painted whole";

    // nothing moves: no repaint of the glow
    probe.paints.clear();
    pumpMessages (300);
    EXPECT_FALSE (probe.anyPaintCovered (0)) << probe.paintsCovering (0);
    EXPECT_FALSE (probe.anyPaintCovered (1)) << probe.paintsCovering (1);

    for (float progress : { 0.3f, 0.31f, 1.2f })
    {
        SCOPED_TRACE (progress);
        processor.sweepPosition.store (progress);
        probe.paints.clear();
        EXPECT_TRUE (pumpUntil ([&] { return probe.anyPaintCovered (0) && probe.anyPaintCovered (1); }));

        for (size_t p = firstOutside; p < probe.points.size(); ++p)
            EXPECT_FALSE (probe.anyPaintCovered (p)) << probe.points[p].toString() << ": " << probe.paintsCovering (p);

        // the riser holds still: no more repaints
        pumpUntilHandled();
        probe.paints.clear();
        pumpMessages (300);
        EXPECT_FALSE (probe.anyPaintCovered (0)) << probe.paintsCovering (0);
    }

    content.removeChildComponent (&probe);
}
