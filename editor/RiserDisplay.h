#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ChoiceButtons.h"
#include "CurveShape.h"
#include "Params.h"

#include <cstdint>
#include <optional>

class ZereRiserProcessor;

/** The wide panel that shows what a riser does: the course from the start note to the
    target over the riser's length, drawn as a glowing ribbon over a grid of C notes and
    beats, with a playhead that glides along while a riser sounds.

    With the drawn curve on it is also where that curve is edited: a double-click adds or
    deletes a point, dragging moves a point or bends a segment from its middle, and the
    right button offers templates. Every edit goes to the processor at once.

    Message thread only. The processor's published values are polled 30 times a second.
*/
class RiserDisplay : public juce::Component,
                     private juce::Timer
{
public:
    explicit RiserDisplay (ZereRiserProcessor&);
    ~RiserDisplay() override;

    //==============================================================================
    enum HitKind : int32_t
    {
        none = 0,
        point = 1,
        segment = 2   // the bend handle in the middle of a segment
    };

    /** What lies under a position: a point (its index), a segment's bend handle (the index
        of the segment's first point), or nothing (-1). */
    struct Hit
    {
        HitKind kind = none;
        int32_t index = -1;

        bool operator== (const Hit& other) const noexcept { return kind == other.kind && index == other.index; }
        bool operator!= (const Hit& other) const noexcept { return ! operator== (other); }
    };

    //==============================================================================
    static constexpr float kPlotLeft = 52.0f;
    static constexpr float kPlotTop = 40.0f;
    static constexpr float kPlotRightMargin = 20.0f;
    static constexpr float kPlotBottomMargin = 26.0f;   // room for the bottom text row

    /** The one mapping between riser and pixels, shared by painting and the mouse. */
    struct Plot
    {
        float width = 0.0f, height = 0.0f, bottom = 0.0f;
        float lowNote = 0.0f, highNote = 0.0f;   // the note range shown, bottom to top
        float startNote = 0.0f, targetNote = 0.0f;
        bool upAndBack = false;

        float xOfProgress (float progress) const noexcept;
        float yOfNote (float note) const noexcept;

        /** A curve coordinate as drawn: its progress fills the left half for up-and-back. */
        juce::Point<float> curvePosition (float curveProgress, float sweep) const noexcept;
        juce::Point<float> pointPosition (const riser::CurveShape&, int pointIndex) const noexcept;
        juce::Point<float> handlePosition (const riser::CurveShape&, int segmentIndex) const noexcept;

        /** The inverse of curvePosition, unclamped. */
        float curveProgressAt (float px) const noexcept;
        float sweepAt (float py) const noexcept;

        /** Whether there is a course to edit: start and target lie apart. */
        bool hasCourse() const noexcept;
    };

    /** The plot for the current size and the notes shown. */
    Plot plot() const noexcept;

    //==============================================================================
    /** One tick of the 30 Hz poll: takes the published values and repaints when a riser
        sounds or something shown has changed. Returns whether it asked for a repaint. */
    bool refresh();

    /** The notes shown and the kind of course, as last polled. */
    float getStartNote() const noexcept { return startNote; }
    float getTargetNote() const noexcept { return targetNote; }
    bool isUpAndBack() const noexcept { return upAndBack; }
    bool isReturning() const noexcept { return returning; }

    /** The texts the panel draws, for the current parameters and polled notes. */
    juce::String titleText() const;
    juce::String lengthText() const;
    juce::String hintText() const;
    juce::String durationText() const;

    //==============================================================================
    /** Points first, the first within reach winning; then the bend handles. */
    Hit findHit (juce::Point<float> position) const;

    /** Hands a curve to the processor and turns the drawn curve on. */
    void commit (const riser::CurveShape& shape);

    /** Takes the last edit of the drawn curve back, or makes the last one taken back
        again: one step per gesture (a drag, a double-click, a template). Whether there
        was one. The curve is not a host parameter, so the host's undo cannot do this. */
    bool undoCurveEdit();
    bool redoCurveEdit();

    /** Shows the template menu at the mouse; the choice is applied when it arrives. */
    void showPresetMenu();

    /** The template menu; the way back to the knob curve is offered while the drawn curve is on. */
    static juce::PopupMenu createPresetMenu (bool drawnCurveOn);

    static constexpr int kNumTemplates = 8;
    static constexpr int kBackToKnobItem = 9;

    /** Template 0..7: line, the knob curve of the given "curve" value, slow start, fast
        start, S, four-step staircase, wave, saw. */
    static riser::CurveShape curveTemplate (int number, float knobCurve);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** The newest riser's position as last polled: -1 none sounds, 0..1 sweep, 2 or more release. */
    float progress = -1.0f;

private:
    friend struct RiserDisplayTestAccess;   // lets tests see the drag state and the menu's result

    /** Everything the picture shows, read once for a paint or a text: two equal
        snapshots paint the same pixels, so the poll repaints when they differ. */
    struct Snapshot
    {
        // the riser as polled
        float progress = -1.0f;
        float startNote = 48.0f, targetNote = 72.0f;
        bool upAndBack = false, returning = false;

        // the parameters the picture shows
        riser::PlayMode play = riser::PlayMode::oneShot;
        bool targetMode = false, curveMode = false;
        float knobCurve = 0.0f, swell = 0.0f, swirl = 0.0f;
        riser::CurveShape curve;

        // the length and the tempo
        double lengthSeconds = 0.0;
        float bpm = 120.0f;
        bool hostTempo = false;
        int numerator = 4, denominator = 4;
        int lengthIndex = 0;

        /** The time the plot spans: one pass, or there and back again. */
        double courseSeconds() const noexcept { return upAndBack ? 2.0 * lengthSeconds : lengthSeconds; }

        bool operator== (const Snapshot&) const noexcept;
    };

    void timerCallback() override;

    Snapshot takeSnapshot (const riser::Params&) const;
    juce::String titleText (const Snapshot&) const;
    juce::String lengthText (const Snapshot&) const;
    juce::String hintText (const Snapshot&) const;
    juce::String durationText (const Snapshot&) const;

    void presetChosen (int result);
    void hoverAt (juce::Point<float> position);
    void recordEdit (const riser::CurveShape& before);
    void showCurve (const riser::CurveShape&);
    void setCurveMode (bool drawn);
    bool drawnCurveOn() const;

    ZereRiserProcessor& processor;
    ChoiceButtons modeButtons;
    riser::CurveShape editCurve;   // the working copy while dragging
    riser::CurveShape gestureStart;   // the curve before the drag in progress
    Hit drag, hover;
    juce::UndoManager curveEdits { 100, 100 };   // a hundred gestures, each counting one unit

    float startNote = 48.0f;
    float targetNote = 72.0f;
    bool upAndBack = false;
    bool returning = false;
    std::optional<Snapshot> lastShown;   // what the last repaint showed

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RiserDisplay)
};
