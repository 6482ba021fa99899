/*
 * Checks the editor's geometry and looks against numbers written out for a surface of 980 x 680.
 * Each test builds its own processor and then an editor on it, so the editor is destroyed first,
 * and reaches the child components through Access. The children are expected to keep their design
 * bounds at every tested size, because resizing changes only the transform of the content
 * component that holds them. The keyboard tests use the same unscaled coordinates, and one of them
 * counts pixels in a rendered image.
 */
#include "EditorAccess.h"
#include "OnScreen.h"

#include <gtest/gtest.h>

using Access = EditorTestAccess;

namespace
{
    // One expected position. The function looks the component up in a live editor, and the bounds
    // are in the surface's own coordinates, so one table serves every window width.
    struct Placement
    {
        const char* name;
        std::function<juce::Component&(ZereRiserEditor&)> component;
        juce::Rectangle<int> bounds;
    };

    // Twenty fixed entries and two for each of the twelve knobs make 44. The layout test expects
    // the surface to hold exactly one child more than that, the device notice, so a child added to
    // the surface needs an entry here as well.
    std::vector<Placement> designLayout()
    {
        std::vector<Placement> table {
            { "websiteLink", [] (auto& e) -> juce::Component& { return Access::websiteLink (e); }, { 18, 8, 330, 92 } },
            { "noiseCaption", [] (auto& e) -> juce::Component& { return Access::noiseCaption (e); }, { 376, 12, 90, 28 } },
            { "noiseButtons", [] (auto& e) -> juce::Component& { return Access::noiseButtons (e); }, { 472, 12, 490, 28 } },
            { "playCaption", [] (auto& e) -> juce::Component& { return Access::playCaption (e); }, { 376, 46, 90, 28 } },
            { "playButtons", [] (auto& e) -> juce::Component& { return Access::playButtons (e); }, { 472, 46, 180, 28 } },
            { "filterCaption", [] (auto& e) -> juce::Component& { return Access::filterCaption (e); }, { 658, 46, 64, 28 } },
            { "filterButtons", [] (auto& e) -> juce::Component& { return Access::filterButtons (e); }, { 728, 46, 234, 28 } },
            { "tempoCaption", [] (auto& e) -> juce::Component& { return Access::tempoCaption (e); }, { 376, 80, 90, 24 } },
            { "tempoSlider", [] (auto& e) -> juce::Component& { return Access::tempoSlider (e); }, { 472, 80, 180, 24 } },
            { "tempoLabel", [] (auto& e) -> juce::Component& { return Access::tempoLabel (e); }, { 662, 80, 300, 24 } },
            { "lengthCaption", [] (auto& e) -> juce::Component& { return Access::lengthCaption (e); }, { 16, 112, 56, 30 } },
            { "lengthBox", [] (auto& e) -> juce::Component& { return Access::lengthBox (e); }, { 78, 112, 112, 30 } },
            { "directionCaption", [] (auto& e) -> juce::Component& { return Access::directionCaption (e); }, { 200, 112, 84, 30 } },
            { "directionButtons", [] (auto& e) -> juce::Component& { return Access::directionButtons (e); }, { 290, 112, 270, 30 } },
            { "targetCaption", [] (auto& e) -> juce::Component& { return Access::targetCaption (e); }, { 570, 112, 46, 30 } },
            { "targetModeButtons", [] (auto& e) -> juce::Component& { return Access::targetModeButtons (e); }, { 622, 112, 160, 30 } },
            { "octavesBox", [] (auto& e) -> juce::Component& { return Access::octavesBox (e); }, { 790, 112, 82, 30 } },
            { "targetBox", [] (auto& e) -> juce::Component& { return Access::targetBox (e); }, { 880, 112, 82, 30 } },
            { "display", [] (auto& e) -> juce::Component& { return Access::display (e); }, { 16, 152, 948, 184 } },
            { "keyboard", [] (auto& e) -> juce::Component& { return Access::keyboard (e); }, { 16, 482, 948, 184 } },
        };

        for (size_t i = 0; i < 12; ++i)
        {
            // Knobs stand 79 pixels apart. Knob 11 gets column 869, so its caption covers x 881 to
            // 968 and its slider 889 to 960. A caption is 87 wide and so overlaps the next by 8
            // pixels; caption and slider share a centre, since 12 + 43.5 = 20 + 35.5.
            const auto column = 79 * (int) i;
            // The index is captured by value because the function is called long after the loop
            // variable is gone.
            table.push_back ({ "knob caption", [i] (auto& e) -> juce::Component& { return Access::knob (e, i).caption; }, { 12 + column, 344, 87, 18 } });
            table.push_back ({ "knob slider", [i] (auto& e) -> juce::Component& { return Access::knob (e, i).slider; }, { 20 + column, 362, 71, 104 } });
        }

        return table;
    }

    int heightFor (int width)
    {
        // The limits come out whole, 735 giving 510 and 1960 giving 1360, while 1234 gives 856.24
        // and is rounded to 856.
        return juce::roundToInt (width * 680.0 / 980.0);
    }
}

TEST (EditorLayout, EveryChildSitsAtItsDesignBoundsAtEverySize)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);
    auto& content = Access::content (editor);
    const auto layout = designLayout();

    // The width 1234 gives a scale of about 1.259, so a layout worked out in scaled pixels would
    // show its rounding errors there.
    for (int width : { 980, 735, 1960, 1234 })
    {
        SCOPED_TRACE (width);
        editor.setSize (width, heightFor (width));

        for (const auto& placement : layout)
        {
            auto& component = placement.component (editor);
            // getBounds leaves the parent's transform out, which is why the same numbers hold at
            // each width. EXPECT instead of ASSERT lets one run name all the misplaced children.
            EXPECT_EQ (component.getBounds(), placement.bounds) << placement.name;
            EXPECT_EQ (component.getParentComponent(), &content) << placement.name;
            EXPECT_TRUE (component.isVisible()) << placement.name;
        }
    }

    // the standalone app's notice of a missing audio device lies over the display, and
    // outside the app (here, as in a plugin host) it never shows
    auto& notice = Access::deviceNotice (editor);
    // Runs one timer step by hand, so that the notice is checked after the editor's periodic
    // update and not just after construction.
    Access::runTimerStep (editor);
    // The notice is centred on the display: 210 + 280 = 16 + 474 = 490 across, and 206 + 38 = 152
    // + 92 = 244 down.
    EXPECT_EQ (notice.getBounds(), juce::Rectangle<int> (210, 206, 560, 76));
    EXPECT_EQ (notice.getParentComponent(), &content);
    EXPECT_FALSE (notice.isVisible());

    // everything the editor shows lies on the scaled surface; beside it only the
    // tooltip window and the resize corner, which keep their size at every scale
    EXPECT_EQ (content.getNumChildComponents(), (int) layout.size() + 1);
    EXPECT_EQ (Access::tooltipWindow (editor).getParentComponent(), &editor);
    EXPECT_EQ (editor.getNumChildComponents(), 3);
}

TEST (EditorLayout, TheSurfaceScalesAsAWholeWithTheWidth)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);
    auto& content = Access::content (editor);

    EXPECT_EQ (editor.getWidth(), 980);
    EXPECT_EQ (editor.getHeight(), 680);

    // The scale is the width divided by 980, so 735 gives 0.75 and 1960 gives 2.
    const struct
    {
        int width;
        float scale;
    } cases[] = { { 735, 0.75f }, { 980, 1.0f }, { 1960, 2.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        editor.setSize (c.width, heightFor (c.width));

        EXPECT_EQ (editor.getHeight(), juce::roundToInt (680.0f * c.scale));
        // The surface keeps its own size whatever the window does. If it grew as well as being
        // scaled, it would be enlarged twice and cover 3920 pixels in a window of 1960.
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 980, 680));

        // mat00 and mat11 hold the scale across and down, mat01 and mat10 the shear, mat02 and
        // mat12 the shift. Together the checks ask for an even scale anchored at the top left
        // corner.
        const auto t = content.getTransform();
        EXPECT_FLOAT_EQ (t.mat00, c.scale);
        EXPECT_FLOAT_EQ (t.mat11, c.scale);
        EXPECT_FLOAT_EQ (t.mat01, 0.0f);
        EXPECT_FLOAT_EQ (t.mat10, 0.0f);
        EXPECT_FLOAT_EQ (t.mat02, 0.0f);
        EXPECT_FLOAT_EQ (t.mat12, 0.0f);

        // the surface covers the editor exactly
        EXPECT_EQ (editor.getLocalArea (&content, content.getLocalBounds()), editor.getLocalBounds());
    }
}

TEST (EditorLayout, ResizingKeepsTheRatioWithinItsLimits)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);

    EXPECT_TRUE (editor.isResizable());

    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 735);
    // The limits are 0.75 and 2 times the design size in both directions, 680 x 0.75 = 510 and 680
    // x 2 = 1360, so they agree with the fixed ratio and neither limit forces a break of it.
    EXPECT_EQ (constrainer->getMinimumHeight(), 510);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1960);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1360);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 980.0 / 680.0);

    // a window dragged by its bottom right corner, on a screen large enough for any of it
    const juce::Rectangle<int> screen { 0, 0, 5000, 5000 };
    const juce::Rectangle<int> designSize { 0, 0, 980, 680 };

    const struct
    {
        int width, height, expectedWidth;
    } drags[] = {
        { 400, 300, 735 },   // too small: the minimum
        { 3000, 2000, 1960 },   // too large: the maximum
        { 1960, 1360, 1960 },
        { 735, 510, 735 },
        { 1470, 1020, 1470 },
        { 1200, 700, -1 },   // off the ratio: brought back to it
    };

    for (const auto& drag : drags)
    {
        SCOPED_TRACE (juce::String (drag.width) + " x " + juce::String (drag.height));
        juce::Rectangle<int> bounds { 0, 0, drag.width, drag.height };
        // checkBounds corrects the rectangle in place. The flags name the edges being dragged in
        // the order top, left, bottom, right, so here the top left corner stays put.
        constrainer->checkBounds (bounds, designSize, screen, false, false, true, true);

        EXPECT_GE (bounds.getWidth(), 735);
        EXPECT_LE (bounds.getWidth(), 1960);
        EXPECT_GE (bounds.getHeight(), 510);
        EXPECT_LE (bounds.getHeight(), 1360);
        // Whole pixels cannot always hit the ratio. At the minimum, one pixel of height too many
        // gives 735 / 511 = 1.4384 instead of 1.4412, which is 0.0028 off and still within the
        // tolerance.
        EXPECT_NEAR ((double) bounds.getWidth() / bounds.getHeight(), 980.0 / 680.0, 0.003);

        // A negative width means that the exact result is left open. For 1200 x 700, fitting the
        // width to the height (about 1009) and the height to the width (about 833) both restore
        // the ratio.
        if (drag.expectedWidth > 0)
            EXPECT_NEAR (bounds.getWidth(), drag.expectedWidth, 2);
    }
}

TEST (EditorKeyboard, ShowsC1ToC7AcrossItsWidthWithoutScrollButtons)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);
    OnScreen window (editor);   // keys are found only where the keyboard really shows
    auto& keyboard = Access::keyboard (editor);

    EXPECT_EQ (keyboard.getRangeStart(), 24);
    EXPECT_EQ (keyboard.getRangeEnd(), 96);
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 24);
    // Notes 24 to 96 span six octaves of seven white keys and one closing C, 6 x 7 + 1 = 43, so a
    // key is about 22.05 pixels wide.
    EXPECT_FLOAT_EQ (keyboard.getKeyWidth(), 948.0f / 43.0f);
    EXPECT_EQ (keyboard.getOrientation(), juce::MidiKeyboardComponent::horizontalKeyboard);

    // 43 white keys fill the 948 pixels from edge to edge
    EXPECT_NEAR (keyboard.getRectangleForKey (24).getX(), 0.0f, 0.01f);
    EXPECT_NEAR (keyboard.getRectangleForKey (96).getRight(), 948.0f, 0.01f);
    // x 2 lies in the first key and x 946 in the last, which starts near 926. At y 170 of 184 the
    // point is near the front edge, below the black keys.
    EXPECT_EQ (keyboard.getNoteAndVelocityAtPosition ({ 2.0f, 170.0f }).note, 24);
    EXPECT_EQ (keyboard.getNoteAndVelocityAtPosition ({ 946.0f, 170.0f }).note, 96);

    for (int i = 0; i < keyboard.getNumChildComponents(); ++i)
        EXPECT_FALSE (keyboard.getChildComponent (i)->isVisible()) << "a scroll button shows";

    // middle C is "C4"
    EXPECT_EQ (keyboard.getOctaveForMiddleC(), 4);
    // With middle C in octave 4, the octave is note / 12 - 1: 60 gives 4 and 24 gives 1.
    EXPECT_EQ (keyboard.getWhiteNoteText (60), "C4");
    EXPECT_EQ (keyboard.getWhiteNoteText (24), "C1");

    const struct
    {
        int id;
        // Alpha is the top byte: 0x59 is 89 of 255, about 35 percent, so that overlay lets the key
        // show through, while 0xff covers it.
        juce::uint32 argb;
    } colours[] = {
        { juce::MidiKeyboardComponent::whiteNoteColourId, 0xfff4f8ff },
        { juce::MidiKeyboardComponent::blackNoteColourId, 0xff030a18 },
        { juce::MidiKeyboardComponent::keySeparatorLineColourId, 0x8c2f5f9e },
        { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, 0x592aa7ff },
        { juce::MidiKeyboardComponent::keyDownOverlayColourId, 0xff8fe0ff },
        { juce::MidiKeyboardComponent::textLabelColourId, 0xff12386e },
        { juce::MidiKeyboardComponent::shadowColourId, 0x59000000 },
    };

    for (const auto& c : colours)
    {
        // findColour falls back to the look and feel when a component has no colour of its own, so
        // this makes sure that the keyboard itself carries the colour.
        EXPECT_TRUE (keyboard.isColourSpecified (c.id)) << std::hex << c.id;
        EXPECT_EQ (keyboard.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;
    }
}

TEST (EditorKeyboard, LabelsTheCsInTheEditorsTypeface)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);
    auto& keyboard = Access::keyboard (editor);
    const auto keys = render (keyboard);

    // the dark label ink at the lower end of a white key, clear of its neighbours
    const auto labelInk = [&] (int note) {
        // Two pixels come off each side, so that separator lines and rounding to whole pixels do
        // not bring in ink from next door. Key rectangles are used directly as image coordinates,
        // which needs one image pixel per keyboard unit.
        const auto key = keyboard.getRectangleForKey (note).toNearestInt().withTrimmedLeft (2).withTrimmedRight (2);
        const auto strip = keys.getClippedImage (key.withTop (key.getBottom() - 16));
        // Brightness is the largest of red, green and blue. The label colour 0xff12386e has 110 /
        // 255 = 0.43 and counts, the white key colour 0xfff4f8ff has 1.0 and does not.
        return countPixels (strip, [] (juce::Colour c) { return c.getBrightness() < 0.6f; });
    };

    for (int c = 24; c <= 96; c += 12)
        EXPECT_GT (labelInk (c), 8) << "no label on " << keyboard.getWhiteNoteText (c);

    // These are white keys other than C, namely D, F, D and B, so the strip has to be free of dark
    // pixels altogether.
    for (const auto note : { 26, 41, 62, 95 })
        EXPECT_EQ (labelInk (note), 0) << "a label on note " << note;
}

TEST (EditorLayout, EveryChildTakesTheEditorsLookAndFeel)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);

    // The cast gives null for a look and feel of another type, and the comparisons below would
    // then mean nothing, so the test stops here.
    auto* tarn = dynamic_cast<TarnLookAndFeel*> (&editor.getLookAndFeel());
    ASSERT_NE (tarn, nullptr);

    // A std::function is used because the lambda has to call itself by name. It compares
    // addresses, so a child with a second TarnLookAndFeel object of its own would fail too.
    std::function<void (juce::Component&)> check = [&] (juce::Component& c) {
        EXPECT_EQ (&c.getLookAndFeel(), tarn) << c.getName() << " " << typeid (c).name();

        for (auto* child : c.getChildren())
            check (*child);
    };

    check (editor);
}
