#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ChoiceButtons.h"
#include "CurveShape.h"

class ZereRiserProcessor;

/** The wide panel that shows what a riser does and edits the drawn curve.
    (Placeholder while the display is being built: it has its final constructor and
    the `progress` the editor reads, and paints nothing yet.) */
class RiserDisplay : public juce::Component,
                     private juce::Timer
{
public:
    explicit RiserDisplay (ZereRiserProcessor&);
    ~RiserDisplay() override;

    /** The newest riser's position as last polled: -1 none sounds, 0..1 sweep, 2 or more release. */
    float progress = -1.0f;

private:
    void timerCallback() override;

    ZereRiserProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RiserDisplay)
};
