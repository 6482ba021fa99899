/*
 * Checks editing of a riser's pitch curve through mouse events, menu choices and undo. Each test
 * acts on the fixture's display and then mostly reads the outcome from its processor, which holds
 * the stored curve and the curveMode parameter that switches the drawn curve on. The processor's
 * curveVersion goes up with each stored curve, so an unchanged version shows that nothing was
 * written, even where the curves would compare equal. The suite names are aliases of one fixture
 * class, so they group the tests in the output without changing their setup.
 */
#include "DisplayFixture.h"
#include "XErrors.h"

#include <gtest/gtest.h>

using Hit = RiserDisplay::Hit;
using DisplayHits = DisplayFixture;
using DisplayDrag = DisplayFixture;
using DisplayDoubleClick = DisplayFixture;
using DisplayCommit = DisplayFixture;
using DisplayTemplates = DisplayFixture;

namespace
{
    // the course the display shows before any riser: 48 to 72, 24 semitones
    const riser::CurveShape fourPoints = curveOf ({ { 0.0f, 0.0f, 0.0f }, { 0.3f, 0.2f, 0.0f }, { 0.6f, 0.7f, 0.2f }, { 1.0f, 1.0f, 0.0f } });

    // With the default tolerance of 0 the values must match exactly. Tests pass a tolerance where
    // the curve went through pixel positions or float arithmetic on its way.
    void expectSameCurve (const riser::CurveShape& actual, const riser::CurveShape& expected, float tolerance = 0.0f)
    {
        // Unequal counts end the comparison here, before the loop could index points that only one
        // curve has. The ASSERT returns from this helper alone, so the calling test carries on.
        ASSERT_EQ (actual.numPoints, expected.numPoints);

        for (int i = 0; i < expected.numPoints; ++i)
        {
            SCOPED_TRACE ("point " + juce::String (i));
            EXPECT_NEAR (actual.x[i], expected.x[i], tolerance);
            EXPECT_NEAR (actual.y[i], expected.y[i], tolerance);

            if (i < expected.numPoints - 1)   // the last point's bend belongs to no segment
                EXPECT_NEAR (actual.bend[i], expected.bend[i], tolerance);
        }
    }

    std::string describe (Hit h)
    {
        return "kind " + std::to_string ((int) h.kind) + " index " + std::to_string (h.index);
    }
}

//==============================================================================
TEST_F (DisplayHits, PointsFirstTheLowerIndexWinningThenHandles)
{
    // points 1 and 2 lie 0.004 apart, under 4 px: both are within reach of either
    drawCurve (curveOf ({ { 0, 0, 0 }, { 0.5f, 0.5f, 0 }, { 0.504f, 0.5f, 0 }, { 1, 1, 0 } }));

    // The mouse is exactly on point 2, yet point 1 wins: the order of the points decides, not the
    // distance.
    EXPECT_EQ (display.findHit (at (0.504f, 0.5f)), (Hit { RiserDisplay::point, 1 }));
    // Eight pixels to the right of point 1 the mouse is nearer to point 2, and the lower index
    // still wins.
    EXPECT_EQ (display.findHit (at (0.5f, 0.5f) + juce::Point<float> (8.0f, 0.0f)), (Hit { RiserDisplay::point, 1 }));
    EXPECT_EQ (display.findHit (at (1.0f, 1.0f)), (Hit { RiserDisplay::point, 3 }));

    // the handle of segment 0 sits at half its rise for a straight segment
    EXPECT_EQ (display.findHit (at (0.25f, 0.25f)), (Hit { RiserDisplay::segment, 0 }));
    EXPECT_EQ (display.findHit (at (0.25f, 0.25f) + juce::Point<float> (0.0f, 7.5f)), (Hit { RiserDisplay::segment, 0 }));
    // With the hit at 7.5 px above, this miss at 8.5 px brackets the vertical reach of a handle.
    EXPECT_EQ (display.findHit (at (0.25f, 0.25f) + juce::Point<float> (0.0f, 8.5f)), Hit {});
    EXPECT_EQ (display.findHit ({ 5.0f, 5.0f }), Hit {});
}

TEST_F (DisplayHits, HandlesFollowTheBendAndFlatSegmentsHaveNone)
{
    drawCurve (curveOf ({ { 0, 0.3f, 0 }, { 0.5f, 0.305f, 0.7f }, { 1, 1, 0.6f } }));

    // segment 0 rises by 0.005: no handle at its middle
    EXPECT_EQ (display.findHit (at (0.25f, 0.3025f)), Hit {});

    // segment 1 with bend 0.6 has come 2^-(2^1.8) of its rise at its middle
    const auto middle = std::exp2 (-std::exp2 (1.8f));
    EXPECT_EQ (display.findHit (at (0.75f, 0.305f + 0.695f * middle)), (Hit { RiserDisplay::segment, 1 }));
    // A straight segment would carry its handle here, at 0.305 + 0.3475 = 0.6525. A hit would mean
    // that the bend was left out of the handle's position.
    EXPECT_EQ (display.findHit (at (0.75f, 0.305f + 0.695f * 0.5f)), Hit {});
}

TEST_F (DisplayHits, NothingToHitWithTheKnobCurveOrAFlatCourse)
{
    // Storing a curve does not switch curveMode on, so the display still shows the knob's course
    // and offers no points to grab.
    processor.setCurve (fourPoints);
    display.refresh();
    EXPECT_EQ (display.findHit (at (0.3f, 0.2f)), Hit {});

    drawCurve (fourPoints);
    EXPECT_EQ (display.findHit (at (0.3f, 0.2f)), (Hit { RiserDisplay::point, 1 }));

    // The same curve and mode as in the hit just above, so the narrow pitch range alone takes the
    // points away.
    sound (60.0f, 60.4f, 0.5f);   // under half a semitone apart
    EXPECT_EQ (display.findHit (at (0.3f, 0.2f)), Hit {});
}

TEST_F (DisplayHits, HoverFollowsTheMouseWithItsCursor)
{
    drawCurve (fourPoints);

    display.mouseMove (event (at (0.3f, 0.2f)));
    EXPECT_EQ (RiserDisplayTestAccess::hover (display), (Hit { RiserDisplay::point, 1 }));
    EXPECT_TRUE (display.getMouseCursor() == juce::MouseCursor::DraggingHandCursor);

    display.mouseMove (event (plot().handlePosition (processor.getCurve(), 0)));
    EXPECT_EQ (RiserDisplayTestAccess::hover (display), (Hit { RiserDisplay::segment, 0 }));
    EXPECT_TRUE (display.getMouseCursor() == juce::MouseCursor::UpDownResizeCursor);

    display.mouseMove (event ({ 10.0f, 10.0f }));
    EXPECT_EQ (RiserDisplayTestAccess::hover (display), Hit {});
    EXPECT_TRUE (display.getMouseCursor() == juce::MouseCursor::NormalCursor);

    // Hovering the last point first gives mouseExit something to clear.
    display.mouseMove (event (at (1.0f, 1.0f)));
    display.mouseExit (event ({ -5.0f, -5.0f }));
    EXPECT_EQ (RiserDisplayTestAccess::hover (display), Hit {});
}

//==============================================================================
TEST_F (DisplayDrag, MovesPointsAndBendsSegmentsAsTheMouseSays)
{
    // segment 1 runs from (0.3, 0.2) to (0.6, 0.7): a rise of 0.5
    const auto riseOfSegment1 = [] (float r) { return 0.2f + 0.5f * r; };

    // Each row is one press, move and release on a fresh copy of fourPoints. Inner points stop
    // 0.001 short of a neighbour, so point 2 dragged to 0.1 ends at 0.3 + 0.001 = 0.301. The end
    // points keep x at 0 and 1, and pitch is held within the course, so 1.4 becomes 1.
    const struct
    {
        const char* what;
        Hit grabbed;
        float u, v;   // where the mouse goes, in curve coordinates
        // Shift rounds the pitch to whole semitones of the 24 in the course: 0.4321 * 24 = 10.37
        // gives 10/24, and 0.57 * 24 = 13.68 gives 14/24.
        bool shift;
        // For a segment, x and y are those of its starting point, which must stay at (0.3, 0.2)
        // while only the bend changes. If the mouse sits at a share r of the rise, the bend is
        // log2(-log2(r)) / 3: r = 0.25 gives log2(2) / 3 = 1/3. The share is held at 0.02 or more,
        // which caps the upward result at about 0.832, and the bend itself stops at -1.
        float x, y, bend;   // the grabbed point or segment afterwards
        // Zero in the rows that go past a limit: there the result is the limit itself, not a value
        // worked out from the mouse position.
        float tolerance;
    } cases[] = {
        { "inner point follows", { RiserDisplay::point, 1 }, 0.45f, 0.35f, false, 0.45f, 0.35f, 0.0f, 1.0e-5f },
        { "stops before left neighbour", { RiserDisplay::point, 2 }, 0.1f, 0.5f, false, 0.301f, 0.5f, 0.2f, 1.0e-5f },
        { "stops before right neighbour", { RiserDisplay::point, 1 }, 0.9f, 0.4f, false, 0.599f, 0.4f, 0.0f, 1.0e-5f },
        { "first point in pitch only", { RiserDisplay::point, 0 }, 0.2f, 0.25f, false, 0.0f, 0.25f, 0.0f, 1.0e-5f },
        { "last point in pitch only", { RiserDisplay::point, 3 }, 0.7f, 0.6f, false, 1.0f, 0.6f, 0.0f, 1.0e-5f },
        { "sweep stays in the course", { RiserDisplay::point, 1 }, 0.3f, 1.4f, false, 0.3f, 1.0f, 0.0f, 1.0e-5f },
        { "shift snaps to a semitone", { RiserDisplay::point, 1 }, 0.3f, 0.4321f, true, 0.3f, 10.0f / 24.0f, 0.0f, 1.0e-6f },
        { "shift snaps up", { RiserDisplay::point, 2 }, 0.6f, 0.57f, true, 0.6f, 14.0f / 24.0f, 0.2f, 1.0e-6f },
        { "bend: half the rise is straight", { RiserDisplay::segment, 1 }, 0.45f, riseOfSegment1 (0.5f), false, 0.3f, 0.2f, 0.0f, 1.0e-4f },
        { "bend: a quarter is 1/3", { RiserDisplay::segment, 1 }, 0.45f, riseOfSegment1 (0.25f), false, 0.3f, 0.2f, 1.0f / 3.0f, 1.0e-4f },
        { "bend: 0.917 reaches -1", { RiserDisplay::segment, 1 }, 0.45f, riseOfSegment1 (0.917f), false, 0.3f, 0.2f, -1.0f, 1.0e-3f },
        { "bend: further is -1", { RiserDisplay::segment, 1 }, 0.45f, riseOfSegment1 (0.95f), false, 0.3f, 0.2f, -1.0f, 0.0f },
        { "bend: 0.02 is the floor", { RiserDisplay::segment, 1 }, 0.45f, riseOfSegment1 (0.02f), false, 0.3f, 0.2f, 0.832227051f, 1.0e-4f },
        { "bend: below the start stays", { RiserDisplay::segment, 1 }, 0.45f, riseOfSegment1 (-0.3f), false, 0.3f, 0.2f, 0.832227051f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Drawn anew for each row, because the drag of the row before has changed the stored curve
        // and the expected values all start from fourPoints.
        drawCurve (fourPoints);

        const auto i = c.grabbed.index;
        const auto grab = c.grabbed.kind == RiserDisplay::point ? plot().pointPosition (fourPoints, i)
                                                                : plot().handlePosition (fourPoints, i);
        const auto mods = c.shift ? shiftLeft() : left();

        display.mouseDown (event (grab, mods));
        // Stops the test if the press grabbed something else, since the checks after the move
        // would then look at the wrong point or segment.
        ASSERT_EQ (RiserDisplayTestAccess::drag (display), c.grabbed) << describe (RiserDisplayTestAccess::drag (display));

        display.mouseDrag (event (at (c.u, c.v), mods));
        // Read before the button is released: the move itself has to store the edit, not the
        // mouseUp.
        const auto stored = processor.getCurve();
        EXPECT_NEAR (stored.x[i], c.x, c.tolerance);
        EXPECT_NEAR (stored.y[i], c.y, c.tolerance);
        EXPECT_NEAR (stored.bend[i], c.bend, c.tolerance);
        EXPECT_EQ (stored.numPoints, 4);

        display.mouseUp (event (at (c.u, c.v), mods));
        EXPECT_EQ (RiserDisplayTestAccess::drag (display), Hit {});
    }
}

TEST_F (DisplayDrag, EveryMoveReachesTheProcessorAndLettingGoHovers)
{
    drawCurve (fourPoints);
    // Taken after drawCurve, so that only the drag is counted.
    const auto before = processor.curveVersion.load();

    display.mouseDown (event (at (0.3f, 0.2f), left()));
    display.mouseDrag (event (at (0.35f, 0.3f), left()));
    display.mouseDrag (event (at (0.4f, 0.4f), left()));
    display.mouseDrag (event (at (0.45f, 0.5f), left()));
    // Three moves make three stores, and the press adds none.
    EXPECT_EQ (processor.curveVersion.load(), before + 3);
    EXPECT_NEAR (processor.getCurve().x[1], 0.45f, 1.0e-5f);

    // letting go over the point it moved leaves it hovered
    display.mouseUp (event (at (0.45f, 0.5f), left()));
    EXPECT_EQ (RiserDisplayTestAccess::drag (display), Hit {});
    EXPECT_EQ (RiserDisplayTestAccess::hover (display), (Hit { RiserDisplay::point, 1 }));
}

TEST_F (DisplayDrag, PressingOnNothingDragsNothing)
{
    drawCurve (fourPoints);
    const auto before = processor.curveVersion.load();

    // The press lands clear of points and handles. The move then crosses the plot, but with
    // nothing grabbed it must not pick up or store anything.
    dragFromTo ({ 400.0f, 60.0f }, at (0.5f, 0.5f));
    EXPECT_EQ (processor.curveVersion.load(), before);
    expectSameCurve (processor.getCurve(), fourPoints);
}

TEST_F (DisplayDrag, UpAndBackPinsTheRightHalfAtTheEnd)
{
    setPlain ("direction", 2.0f);
    drawCurve (fourPoints);
    ASSERT_TRUE (display.isUpAndBack());

    // the curve fills the left half: point 1 sits at 0.15 of the width
    EXPECT_FLOAT_EQ (plot().pointPosition (fourPoints, 1).x, plot().xOfProgress (0.15f));

    // Progress 0.8 lies in the mirrored right half. Reflecting it would give 2 * (1 - 0.8) = 0.4,
    // but the drag treats it as past the end of the curve: 0.8 / 0.5 = 1.6, held at 1, then
    // stopped 0.001 before point 2 at 0.6.
    dragFromTo (plot().pointPosition (fourPoints, 1), { plot().xOfProgress (0.8f), at (0.0f, 0.4f).y });
    EXPECT_NEAR (processor.getCurve().x[1], 0.599f, 1.0e-5f);   // pinned at 1, then before point 2

    // Point 2 has only the fixed end point at 1 to its right, so the same limits bring it to
    // 0.999.
    dragFromTo (plot().pointPosition (processor.getCurve(), 2), { plot().xOfProgress (0.9f), at (0.0f, 0.8f).y });
    EXPECT_NEAR (processor.getCurve().x[2], 0.999f, 1.0e-5f);
    EXPECT_NEAR (processor.getCurve().y[2], 0.8f, 1.0e-5f);
}

TEST_F (DisplayDrag, NoEditsWhereStartEqualsTarget)
{
    drawCurve (fourPoints);
    const auto before = processor.curveVersion.load();

    sound (60.0f, 60.0f, 0.4f);
    dragFromTo (at (0.3f, 0.2f), at (0.5f, 0.5f));
    // On a course with a pitch range this would delete point 1, and the next double-click would
    // insert a new point. Both must do nothing here.
    doubleClick (at (0.3f, 0.2f));
    doubleClick (at (0.5f, 0.9f));

    // a course that turns flat during a drag stops the drag's edits
    sound (48.0f, 72.0f, 0.4f);
    // The press comes while the course still spans 24 semitones, so point 1 is really grabbed.
    // Flattening the course before the move shows that the range is checked again during the drag
    // and not only at the press.
    display.mouseDown (event (at (0.3f, 0.2f), left()));
    sound (60.0f, 60.0f, 0.5f);
    display.mouseDrag (event (at (0.5f, 0.5f), left()));
    display.mouseUp (event (at (0.5f, 0.5f), left()));

    EXPECT_EQ (processor.curveVersion.load(), before);
    expectSameCurve (processor.getCurve(), fourPoints);
}

//==============================================================================
TEST_F (DisplayDoubleClick, InsertsAtTheEdgesJustInsideTheEnds)
{
    drawCurve (riser::CurveShape {});

    // Pixel 0 would put the new point at or before the first one. It is held at 0.0005 instead,
    // closer to the end than the 0.001 a drag keeps, and points stay in rising order of x.
    doubleClick ({ 0.0f, at (0.0f, 0.5f).y });
    auto c = processor.getCurve();
    ASSERT_EQ (c.numPoints, 3);
    EXPECT_FLOAT_EQ (c.x[1], 0.0005f);
    EXPECT_NEAR (c.y[1], 0.5f, 1.0e-5f);

    doubleClick ({ (float) kWidth, at (0.0f, 0.25f).y });
    c = processor.getCurve();
    ASSERT_EQ (c.numPoints, 4);
    // Index 2, because the point inserted at the left edge already holds index 1 and the end point
    // has moved up to 3.
    EXPECT_FLOAT_EQ (c.x[2], 0.9995f);
    EXPECT_NEAR (c.y[2], 0.25f, 1.0e-5f);
    EXPECT_FLOAT_EQ (c.x[3], 1.0f);
}

TEST_F (DisplayDoubleClick, ANewPointSplitsItsSegmentKeepingTheBendOnBothHalves)
{
    drawCurve (curveOf ({ { 0, 0, 0.4f }, { 0.5f, 0.5f, -0.3f }, { 1, 1, 0 } }));

    // x = 0.3 falls into segment 0, so the new point takes over its bend of 0.4, and the segment
    // after 0.5 keeps -0.3.
    doubleClick (at (0.3f, 0.6f));
    expectSameCurve (processor.getCurve(),
                     curveOf ({ { 0, 0, 0.4f }, { 0.3f, 0.6f, 0.4f }, { 0.5f, 0.5f, -0.3f }, { 1, 1, 0 } }), 1.0e-5f);
    EXPECT_GE (processor.apvts.getRawParameterValue ("curveMode")->load(), 0.5f);
}

TEST_F (DisplayDoubleClick, StopsAtThirtyTwoPoints)
{
    riser::CurveShape c;
    // One below the limit, so the first double-click shows that the 32nd point is still accepted
    // and the second that a 33rd is refused.
    c.numPoints = 31;

    for (int i = 0; i < 31; ++i)
    {
        c.x[i] = (float) i / 30.0f;
        c.y[i] = c.x[i];
        c.bend[i] = 0.0f;
    }

    drawCurve (c);
    doubleClick (at (0.51f, 0.1f));
    ASSERT_EQ (processor.getCurve().numPoints, 32);
    // The points stand at i / 30, so 0.51 falls between index 15 at 0.5 and the old index 16 at
    // 0.533. The new point becomes 16 and the later ones move up.
    EXPECT_NEAR (processor.getCurve().x[16], 0.51f, 1.0e-5f);

    const auto version = processor.curveVersion.load();
    doubleClick (at (0.2f, 0.8f));
    EXPECT_EQ (processor.getCurve().numPoints, 32);
    EXPECT_EQ (processor.curveVersion.load(), version);   // nothing at all happened
}

TEST_F (DisplayDoubleClick, DeletesInnerPointsTheMergedSegmentKeepingTheEarlierBend)
{
    drawCurve (curveOf ({ { 0, 0, 0.3f }, { 0.5f, 0.4f, -0.5f }, { 1, 1, 0 } }));

    // the ends cannot go
    doubleClick (at (0.0f, 0.0f));
    doubleClick (at (1.0f, 1.0f));
    EXPECT_EQ (processor.getCurve().numPoints, 3);

    // Deleting the only inner point merges both segments: the bend 0.3 of the first stays, and
    // -0.5 goes with the deleted point.
    doubleClick (at (0.5f, 0.4f));
    expectSameCurve (processor.getCurve(), curveOf ({ { 0, 0, 0.3f }, { 1, 1, 0 } }));
}

TEST_F (DisplayDoubleClick, OnAHandleStraightensItsSegment)
{
    drawCurve (fourPoints);

    // Segment 2 is the one segment of fourPoints with a bend, 0.2, so resetting it shows in the
    // comparison.
    doubleClick (plot().handlePosition (fourPoints, 2));
    auto expected = fourPoints;
    expected.bend[2] = 0.0f;
    expectSameCurve (processor.getCurve(), expected);
}

// In knob mode the first double-click only takes over the course the knob was giving. It adds no
// point at the mouse, so the result has two points. The knob's value becomes a bend of two thirds
// its size: 0.45 gives 0.3.
TEST_F (DisplayDoubleClick, WithTheKnobCurveTheKnobsCourseTakesOverTheFirstTime)
{
    setPlain ("curve", 0.45f);
    HostLog host (parameter ("curveMode"));

    doubleClick (at (0.5f, 0.9f));

    expectSameCurve (processor.getCurve(), curveOf ({ { 0, 0, 0.3f }, { 1, 1, 0 } }), 1.0e-6f);
    EXPECT_EQ (raw ("curveMode"), 1.0f);
    // The host sees a single complete gesture, so the switch is recorded as one change.
    EXPECT_EQ (host.events, juce::StringArray ({ "begin", "value", "end" }));
}

TEST_F (DisplayDoubleClick, WithTheKnobCurveACurveDrawnEarlierReturns)
{
    processor.setCurve (fourPoints);
    display.refresh();
    const auto version = processor.curveVersion.load();
    HostLog host (parameter ("curveMode"));

    doubleClick (at (0.5f, 0.9f));

    expectSameCurve (processor.getCurve(), fourPoints);
    // The stored curve is not written again; the double-click merely switches curveMode back on.
    EXPECT_EQ (processor.curveVersion.load(), version);
    EXPECT_EQ (raw ("curveMode"), 1.0f);
    EXPECT_EQ (host.events, juce::StringArray ({ "begin", "value", "end" }));
}

//==============================================================================
TEST_F (DisplayCommit, SwitchesTheDrawnCurveOnAsOneGestureOnlyWhenItIsOff)
{
    HostLog host (parameter ("curveMode"));
    const auto version = processor.curveVersion.load();

    display.commit (fourPoints);
    EXPECT_EQ (host.events, juce::StringArray ({ "begin", "value", "end" }));
    EXPECT_EQ (raw ("curveMode"), 1.0f);
    // One commit stores the curve once, and turning the mode on adds no second store.
    EXPECT_EQ (processor.curveVersion.load(), version + 1);
    expectSameCurve (processor.getCurve(), fourPoints);

    // already on: the curve alone
    auto wild = fourPoints;
    wild.y[1] = 1.5f;
    wild.bend[0] = -4.0f;
    display.commit (wild);
    // Still the three events of the first commit: with curveMode already on, the host hears
    // nothing.
    EXPECT_EQ (host.events.size(), 3);

    // and the processor repairs whatever an edit produced
    EXPECT_EQ (processor.getCurve().y[1], 1.0f);
    EXPECT_EQ (processor.getCurve().bend[0], -1.0f);
}

//==============================================================================
TEST_F (DisplayTemplates, EightCurvesFromTheMenu)
{
    const float third = 1.0f / 3.0f;
    // In the order of the template numbers, one row for each. The loop below runs to
    // kNumTemplates, so a new template needs a row here or the index runs past the end. In the
    // stairs, the steps rise within 0.001, as from 0.249 to 0.25, because no two points share an
    // x.
    const riser::CurveShape expected[] = {
        curveOf ({ { 0, 0, 0 }, { 1, 1, 0 } }),
        curveOf ({ { 0, 0, 0.2f }, { 1, 1, 0 } }),   // the knob at 0.3
        curveOf ({ { 0, 0, 0.6f }, { 1, 1, 0 } }),
        curveOf ({ { 0, 0, -0.6f }, { 1, 1, 0 } }),
        curveOf ({ { 0, 0, 0.55f }, { 0.5f, 0.5f, -0.55f }, { 1, 1, 0 } }),
        curveOf ({ { 0, 0, 0 }, { 0.249f, 0, 0 }, { 0.25f, third, 0 }, { 0.499f, third, 0 }, { 0.5f, 2 * third, 0 }, { 0.749f, 2 * third, 0 }, { 0.75f, 1, 0 }, { 1, 1, 0 } }),
        curveOf ({ { 0, 0, -0.3f }, { 0.3f, 0.5f, 0.3f }, { 0.45f, 0.3f, -0.3f }, { 0.7f, 0.8f, 0.3f }, { 0.82f, 0.65f, -0.3f }, { 1, 1, 0 } }),
        curveOf ({ { 0, 0, 0.3f }, { 0.22f, 0.32f, 0 }, { 0.23f, 0.12f, 0.3f }, { 0.47f, 0.6f, 0 }, { 0.48f, 0.4f, 0.3f }, { 0.72f, 0.85f, 0 }, { 0.73f, 0.65f, 0.3f }, { 1, 1, 0 } }),
    };

    for (int number = 0; number < RiserDisplay::kNumTemplates; ++number)
    {
        SCOPED_TRACE ("template " + juce::String (number));
        expectSameCurve (RiserDisplay::curveTemplate (number, 0.3f), expected[number], 1.0e-6f);

        // menu item number + 1 stores it and turns the drawn curve on
        setPlain ("curveMode", 0.0f);
        // No knob value is passed here, so row 1 matches only while the fixture's own curve knob
        // stands at 0.3.
        RiserDisplayTestAccess::presetChosen (display, number + 1);
        expectSameCurve (processor.getCurve(), expected[number], 1.0e-6f);
        EXPECT_EQ (raw ("curveMode"), 1.0f);
    }
}

// Taking over the knob's course must not change the sound. A knob at 0.3 becomes a bend of 0.2,
// and both formulas then give about 0.35 at half the progress. The small tolerance allows for
// float rounding between the two.
TEST_F (DisplayTemplates, TheKnobsCourseTakenOverSoundsTheSame)
{
    for (auto knob : { -1.0f, -0.45f, 0.0f, 0.3f, 1.0f })
    {
        const auto drawn = RiserDisplay::curveTemplate (1, knob);

        for (auto progress : { 0.05f, 0.2f, 0.5f, 0.8f, 0.97f })
            EXPECT_NEAR (drawn.valueAt (progress), riser::knobCurveValue (progress, knob), 2.0e-6f)
                << knob << " at " << progress;
    }
}

TEST_F (DisplayTemplates, MenuOffersTheTemplatesAndTheWayBackWhileDrawing)
{
    // One list serves both passes, as the way back is listed in either mode and only its enabled
    // state differs. Texts with umlauts go through fromUTF8, because a plain char literal given to
    // juce::String is expected to be ASCII.
    const juce::StringArray texts {
        "Gerade", juce::String::fromUTF8 ("Aus dem Kurven-Regler übernehmen"), "Langsamer Start",
        "Schneller Start", "S-Kurve", "Treppe (4 Stufen)", "Welle", juce::String::fromUTF8 ("Sägezahn"),
        juce::String::fromUTF8 ("Zurück zum Kurven-Regler")
    };

    for (auto drawing : { false, true })
    {
        SCOPED_TRACE (drawing ? "drawn curve" : "knob curve");
        const auto menu = RiserDisplay::createPresetMenu (drawing);

        juce::StringArray shown;
        juce::Array<int> ids;
        int headers = 0, separators = 0;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSectionHeader)
            {
                ++headers;
                EXPECT_EQ (item.text, "Kurve zeichnen");
            }
            else if (item.isSeparator)
            {
                ++separators;
                EXPECT_EQ (ids.size(), 8);   // between the templates and the way back
            }
            else
            {
                shown.add (item.text);
                ids.add (item.itemID);
                EXPECT_FALSE (item.isTicked);
                // Item 9 leads back to the knob, so it can be chosen only while a curve is being
                // drawn; the templates can be chosen in both modes.
                EXPECT_EQ (item.isEnabled, item.itemID != 9 || drawing) << item.itemID;
            }
        }

        EXPECT_EQ (headers, 1);
        EXPECT_EQ (separators, 1);
        EXPECT_EQ (shown, texts);
        // Numbering starts at 1, because a JUCE popup menu returns 0 when it is dismissed without
        // a choice.
        EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    }
}

TEST_F (DisplayTemplates, BackToTheKnobKeepsTheDrawnCurve)
{
    drawCurve (fourPoints);
    HostLog host (parameter ("curveMode"));

    RiserDisplayTestAccess::presetChosen (display, 9);
    EXPECT_EQ (raw ("curveMode"), 0.0f);
    EXPECT_EQ (host.events, juce::StringArray ({ "begin", "value", "end" }));
    // Only the mode is switched. The curve stays stored, which is what lets the double-click at
    // the end restore it.
    expectSameCurve (processor.getCurve(), fourPoints);

    // already off, or a dismissed menu: nothing
    RiserDisplayTestAccess::presetChosen (display, 9);
    RiserDisplayTestAccess::presetChosen (display, 0);
    EXPECT_EQ (host.events.size(), 3);
    expectSameCurve (processor.getCurve(), fourPoints);

    // and a double-click brings it back
    doubleClick (at (0.5f, 0.9f));
    expectSameCurve (processor.getCurve(), fourPoints);
    EXPECT_EQ (raw ("curveMode"), 1.0f);
}

namespace
{
    /** The open menu, as the modal component the framework keeps it as. */
    juce::Component* openMenu()
    {
        // Index 0 is the modal component on top, and the result is null when nothing is modal, so
        // callers check it before use.
        return juce::ModalComponentManager::getInstance()->getModalComponent (0);
    }
}

TEST_F (DisplayTemplates, RightClickOpensTheMenuAndTheChoiceArrivesLater)
{
    ignoreXErrorsAsTheAppDoes();
    drawCurve (fourPoints);
    // Pressed right on point 1, where a left click would start a drag.
    display.mouseDown (event (at (0.3f, 0.2f), right()));

    EXPECT_EQ (RiserDisplayTestAccess::drag (display), Hit {});   // a right click grabs nothing
    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr);

    // Item 7 stands for template 6, since the item numbers are one higher than the template
    // numbers.
    menu->exitModalState (7);   // "Welle"
    // Closing the menu does not call back at once, so the curve must still be the old one until
    // the messages have been handled.
    expectSameCurve (processor.getCurve(), fourPoints);
    pumpUntilHandled();   // the menu's result is delivered as a message

    expectSameCurve (processor.getCurve(), RiserDisplay::curveTemplate (6, 0.3f), 1.0e-6f);
    // Asked for anew instead of using the earlier pointer, which may no longer be valid once the
    // messages have run.
    EXPECT_EQ (openMenu(), nullptr);
}

TEST_F (DisplayTemplates, AChoiceArrivingAfterTheDisplayHasGoneIsIgnored)
{
    ignoreXErrorsAsTheAppDoes();
    // A second display on the same processor, so that it can be destroyed while its menu is open
    // and the processor can still be checked afterwards.
    auto other = std::make_unique<RiserDisplay> (processor);
    other->setLookAndFeel (&lookAndFeel);
    other->setSize (kWidth, kHeight);
    other->showPresetMenu();

    auto* menu = openMenu();
    ASSERT_NE (menu, nullptr);
    const auto version = processor.curveVersion.load();

    other->setLookAndFeel (nullptr);
    other.reset();

    // Destroying the display may or may not have closed its menu. If it is still open, a real
    // choice is made, so that a late result has to meet the missing display.
    if (auto* stillOpen = openMenu())
        stillOpen->exitModalState (3);

    pumpUntilHandled();   // the menu's result is delivered as a message
    // Closes whatever is left and delivers its result, so that no menu stays open into the next
    // test.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpUntilHandled();

    EXPECT_EQ (processor.curveVersion.load(), version);
    EXPECT_EQ (raw ("curveMode"), 0.0f);
}

//==============================================================================
using DisplayUndo = DisplayFixture;

// Six edits leave seven curves in shown, and the walk back and forth must meet each of them
// exactly, without tolerance. The edits build on one another, so their order matters: the drag
// needs the point added before it, and the deletion needs the template's points.
TEST_F (DisplayUndo, UndoAndRedoWalkTheEditsOneGestureAtATimeToTheExactCurve)
{
    // in knob-curve mode the plain line: the first double-click takes over the knob's course
    std::vector<riser::CurveShape> shown { processor.getCurve() };
    const auto step = [&] (const char* what, const std::function<void()>& edit) {
        SCOPED_TRACE (what);
        edit();
        display.refresh();
        // Rejects an edit without effect, as it would leave no undo step and shift all later
        // comparisons by one. The first step therefore relies on the knob's course differing from
        // the plain line.
        ASSERT_NE (processor.getCurve(), shown.back()) << "the edit changed nothing";
        shown.push_back (processor.getCurve());
    };

    step ("double-click in knob mode", [&] { doubleClick (at (0.5f, 0.5f)); });
    step ("a point added", [&] { doubleClick (at (0.4f, 0.6f)); });
    step ("a drag in several moves", [&] {
        const auto c = processor.getCurve();
        const auto from = plot().pointPosition (c, 1);
        display.mouseDown (event (from, left()));

        // Three stored moves inside one press and release have to count as a single undo step.
        for (float u : { 0.35f, 0.3f, 0.25f })
            display.mouseDrag (event (at (u, 0.2f), left()));

        display.mouseUp (event (at (0.25f, 0.2f), left()));
    });
    step ("a segment bent", [&] {
        const auto c = processor.getCurve();
        const auto handle = plot().handlePosition (c, 1);
        dragFromTo (handle, handle + juce::Point<float> (0.0f, 15.0f));
    });
    // Item 6 is the staircase with its eight points, of which the next step deletes the one at
    // (0.25, 1/3).
    step ("a template", [&] { RiserDisplayTestAccess::presetChosen (display, 6); });
    step ("a point deleted", [&] {
        const auto c = processor.getCurve();
        doubleClick (plot().pointPosition (c, 2));
    });

    // back, one gesture at a time, to the very first curve
    for (size_t i = shown.size() - 1; i > 0; --i)
    {
        SCOPED_TRACE ("undo to step " + std::to_string (i - 1));
        EXPECT_TRUE (display.undoCurveEdit());
        EXPECT_EQ (processor.getCurve(), shown[i - 1]);
    }

    // With no step left, undo reports false and leaves the first curve in place.
    EXPECT_FALSE (display.undoCurveEdit());
    EXPECT_EQ (processor.getCurve(), shown.front());

    // and forward again
    for (size_t i = 1; i < shown.size(); ++i)
    {
        SCOPED_TRACE ("redo to step " + std::to_string (i));
        EXPECT_TRUE (display.redoCurveEdit());
        EXPECT_EQ (processor.getCurve(), shown[i]);
    }

    EXPECT_FALSE (display.redoCurveEdit());

    // a new edit after an undo drops what could have been redone
    EXPECT_TRUE (display.undoCurveEdit());
    // The undo above leaves one step to redo. Choosing the straight line stores a different curve,
    // and that has to discard it.
    RiserDisplayTestAccess::presetChosen (display, 1);
    EXPECT_FALSE (display.redoCurveEdit());
}

TEST_F (DisplayUndo, EditsThatChangeNothingLeaveNoStep)
{
    drawCurve (fourPoints);

    // the first point cannot be deleted, a click on nothing drags nothing, the same template twice
    doubleClick (plot().pointPosition (fourPoints, 0));
    dragFromTo (at (0.5f, 0.05f), at (0.6f, 0.1f));
    // Also shows that drawCurve, which sets up the test, is not itself an undo step of the
    // display.
    EXPECT_FALSE (display.undoCurveEdit());

    RiserDisplayTestAccess::presetChosen (display, 3);
    // The second choice gives the curve already stored, so one undo returns to fourPoints and the
    // next finds nothing.
    RiserDisplayTestAccess::presetChosen (display, 3);
    EXPECT_TRUE (display.undoCurveEdit());
    EXPECT_EQ (processor.getCurve(), fourPoints);
    EXPECT_FALSE (display.undoCurveEdit());
}
