#include "RiserDisplay.h"

#include "CurveEdits.h"
#include "PluginProcessor.h"
#include "RiserDisplayParts.h"

#include <functional>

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
    gestureStart = editCurve;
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
    // the whole drag is one step back
    if (drag.kind != none)
        recordEdit (gestureStart);

    drag = {};
    hoverAt (e.position);
}

void RiserDisplay::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto geometry = plot();

    if (! geometry.hasCourse())
        return;

    const auto before = processor.getCurve();

    if (! drawnCurveOn())
    {
        // the first time, the drawn curve starts as the knob's course; later the
        // curve drawn before comes back
        if (riser::isPlainLine (before))
        {
            commit (curveTemplate (1, processor.parameters().plain (Param::curve)));
            recordEdit (before);
        }
        else
        {
            setCurveMode (true);
        }

        return;
    }

    auto c = before;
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
    recordEdit (before);
    hoverAt (e.position);
}

//==============================================================================
void RiserDisplay::setCurveMode (bool drawn)
{
    auto* mode = &processor.parameters().object (Param::curveMode);
    mode->beginChangeGesture();
    mode->setValueNotifyingHost (drawn ? 1.0f : 0.0f);
    mode->endChangeGesture();
}

void RiserDisplay::commit (const riser::CurveShape& shape)
{
    processor.setCurve (shape);

    // drawing means wanting to hear the drawing
    if (processor.parameters().object (Param::curveMode).getValue() <= 0.5f)
        setCurveMode (true);

    repaint();
}

//==============================================================================
namespace
{
    /** One gesture's change of the drawn curve, kept as the whole curve before and after:
        a curve is a few hundred bytes, and whole curves come back exactly. */
    class CurveChange final : public juce::UndoableAction
    {
    public:
        CurveChange (std::function<void (const riser::CurveShape&)> showFn,
                     const riser::CurveShape& beforeEdit, const riser::CurveShape& afterEdit)
            : show (std::move (showFn)), before (beforeEdit), after (afterEdit)
        {
        }

        bool perform() override
        {
            show (after);
            return true;
        }
        bool undo() override
        {
            show (before);
            return true;
        }
        int getSizeInUnits() override { return 1; }

    private:
        std::function<void (const riser::CurveShape&)> show;
        riser::CurveShape before, after;
    };
}

void RiserDisplay::showCurve (const riser::CurveShape& c)
{
    // the curve mode stays as it is: it is a host parameter, and the host's undo has it
    processor.setCurve (c);
    repaint();
}

void RiserDisplay::recordEdit (const riser::CurveShape& before)
{
    // what the processor stored, sanitised: the exact curve that undo brings back
    const auto after = processor.getCurve();

    if (after == before)
        return;

    curveEdits.beginNewTransaction();
    curveEdits.perform (new CurveChange ([this] (const riser::CurveShape& c) { showCurve (c); }, before, after));
}

bool RiserDisplay::undoCurveEdit()
{
    return curveEdits.undo();
}

bool RiserDisplay::redoCurveEdit()
{
    return curveEdits.redo();
}
