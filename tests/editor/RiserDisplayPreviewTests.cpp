#include "DisplayFixture.h"

#include <gtest/gtest.h>

using DisplayPreview = DisplayFixture;

// Pictures of the display in its main states, for people to look at: each on its own,
// and all of them stacked in display-states.png.
TEST_F (DisplayPreview, WritesTheDisplayInItsStates)
{
    juce::Array<juce::Image> states;

    const auto keep = [&] (const char* name) {
        const auto image = paintOverBackdrop();
        writePng (image, juce::String ("display-") + name + ".png");
        states.add (image);
    };

    // the knob curve between risers
    keep ("knob");

    // a riser on its way up
    sound (48.0f, 72.0f, 0.6f);
    keep ("playhead");

    // the same riser in its release
    sound (48.0f, 72.0f, 2.6f);
    keep ("release");

    // a drawn curve with its handles, one of them under the mouse, and a riser climbing it
    drawCurve (curveOf ({ { 0, 0, 0.5f }, { 0.35f, 0.3f, -0.4f }, { 0.55f, 0.45f, 0 }, { 0.8f, 0.9f, 0.3f }, { 1, 1, 0 } }));
    display.mouseMove (event (plot().pointPosition (processor.getCurve(), 2)));
    sound (48.0f, 72.0f, 0.4f);
    keep ("drawn");
    display.mouseExit (event ({}));

    // up and back in hold mode, the drawn curve in the left half, the riser coming back
    setPlain ("direction", 2.0f);
    setPlain ("play", 0.0f);
    setPlain ("length", 17.0f);
    sound (55.0f, 79.0f, 0.4f, true, true);
    keep ("up-and-back");

    juce::Image sheet (juce::Image::ARGB, kWidth, states.size() * (kHeight + 8), true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff061430));

        for (int i = 0; i < states.size(); ++i)
            g.drawImageAt (states[i], 0, i * (kHeight + 8));
    }
    writePng (sheet, "display-states.png");
}
