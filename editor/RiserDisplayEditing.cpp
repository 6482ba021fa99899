#include "RiserDisplay.h"

#include "CurveEdits.h"
#include "PluginProcessor.h"
#include "RiserDisplayParts.h"

using namespace riserdisplay;
using zirod::Param;

// Editing the drawn curve with the mouse: the hit test, hover, drag, double-click and
// the commit that hands every edit to the processor.

bool RiserDisplay::drawnCurveOn() const
{
    return processor.parameters().plain (Param::curveMode) > 0.5f;
}

RiserDisplay::Hit RiserDisplay::findHit (juce::Point<float> position) const
{
    const auto geometry = plot();

    if (! drawnCurveOn() || ! geometry.hasCourse())
        return {};

    const auto c = processor.getCurve();

    // the first point within reach wins, not the nearest: a point sitting on another
    // can still be dragged off it from the lower index
    for (int i = 0; i < c.numPoints; ++i)
        if (geometry.pointPosition (c, i).getDistanceFrom (position) < kPointReach)
            return { point, i };

    for (int i = 0; i + 1 < c.numPoints; ++i)
        if (std::abs (c.y[i + 1] - c.y[i]) > kFlatSegment
            && geometry.handlePosition (c, i).getDistanceFrom (position) < kHandleReach)
            return { segment, i };

    return {};
}

void RiserDisplay::hoverAt (juce::Point<float> position)
{
    const auto h = findHit (position);

    if (h == hover)
        return;

    hover = h;

    if (h.kind == point)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else if (h.kind == segment)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else
        setMouseCursor (juce::MouseCursor());

    repaint();
}

void RiserDisplay::mouseMove (const juce::MouseEvent& e)
{
    hoverAt (e.position);
}

void RiserDisplay::mouseExit (const juce::MouseEvent&)
{
    hover = {};
    repaint();
}

void RiserDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        showPresetMenu();
        return;
    }

    drag = findHit (e.position);
    editCurve = processor.getCurve();
}

void RiserDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (drag.kind == none)
        return;

    const auto geometry = plot();
    const auto i = drag.index;

    // a riser that started meanwhile may have made the course flat: then there is
    // nothing to map the mouse to
    if (! geometry.hasCourse() || geometry.width <= 0.0f || geometry.height <= 0.0f
        || i < 0 || i >= editCurve.numPoints)
        return;

    const auto u = juce::jlimit (0.0f, 1.0f, geometry.curveProgressAt (e.position.x));
    auto v = juce::jlimit (0.0f, 1.0f, geometry.sweepAt (e.position.y));

    if (drag.kind == point)
    {
        if (e.mods.isShiftDown())
        {
            const auto span = targetNote - startNote;
            v = juce::jlimit (0.0f, 1.0f, std::round (v * span) / span);
        }

        editCurve = riser::withPointMoved (editCurve, i, u, v);
    }
    else
    {
        if (i + 1 >= editCurve.numPoints)
            return;

        // the handle follows the mouse height
        editCurve = riser::withSegmentBentThrough (editCurve, i, v);
    }

    commit (editCurve);
}

void RiserDisplay::mouseUp (const juce::MouseEvent& e)
{
    drag = {};
    hoverAt (e.position);
}

void RiserDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto geometry = plot();

    if (! geometry.hasCourse())
        return;

    if (! drawnCurveOn())
    {
        // the first time, the drawn curve starts as the knob's course; later the
        // curve drawn before comes back
        if (riser::isPlainLine (processor.getCurve()))
            commit (curveTemplate (1, processor.parameters().plain (Param::curve)));
        else
            switchToDrawnCurve();

        return;
    }

    auto c = processor.getCurve();
    const auto hit = findHit (e.position);

    if (hit.kind == segment)
    {
        c = riser::withSegmentStraightened (c, hit.index);
    }
    else if (hit.kind == point)
    {
        // the first and the last point stay: the curve is committed unchanged
        c = riser::withPointRemoved (c, hit.index);
    }
    else
    {
        // a full curve takes no further point, and the click changes nothing at all
        if (c.numPoints >= riser::CurveShape::kMaxPoints || geometry.width <= 0.0f || geometry.height <= 0.0f)
            return;

        c = riser::withPointInserted (c, geometry.curveProgressAt (e.position.x), geometry.sweepAt (e.position.y));
    }

    commit (c);
    hoverAt (e.position);
}

//==============================================================================
void RiserDisplay::switchToDrawnCurve()
{
    auto* mode = &processor.parameters().object (Param::curveMode);
    mode->beginChangeGesture();
    mode->setValueNotifyingHost (1.0f);
    mode->endChangeGesture();
}

void RiserDisplay::commit (const riser::CurveShape& shape)
{
    processor.setCurve (shape);

    // drawing means wanting to hear the drawing
    if (processor.parameters().object (Param::curveMode).getValue() <= 0.5f)
        switchToDrawnCurve();

    repaint();
}
