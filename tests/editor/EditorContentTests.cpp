/*
 * Paints the editor's surface into images and checks it pixel by pixel: backdrop, header, badge,
 * glow and background figure. Most tests wrap a Content in a Surface, with picture texts of their
 * own so that a single layer stands out, and paint it at a chosen progress. A progress of -1 gives
 * the picture without a glow, which serves as the baseline that glowing pictures are compared
 * with. Further tests open the whole editor to check its scaling, and the preview tests write PNG
 * files for people to look at.
 */
#include "ChoiceButtons.h"
#include "PluginEditor.h"

#include "EditorAccess.h"
#include "Rendering.h"

#include <gtest/gtest.h>

using Content = ZereRiserEditor::Content;

namespace
{
    // a figure of the editor's size with one white dot at (100, 100)
    const char* const kDotFigure = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 980 680" width="980" height="680">)"
                                   R"(<path d="M0 0 H980 V680 H0 Z" fill="none"/>)"
                                   R"(<circle cx="100.5" cy="100.5" r="6" fill="#ffffff"/></svg>)";

    // a badge that is one red square over its whole view box
    const char* const kRedBadge = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120">)"
                                  R"(<rect x="0" y="0" width="120" height="120" fill="#ff0000"/></svg>)";

    const char* const kNoPicture = "";

    // The right and bottom edges are exclusive, so the square covers x 18 to 105 and y 12 to 99.
    const juce::Rectangle<int> kBadgeSquare { 18, 12, 88, 88 };

    // Owns a Content at the design size of 980 x 680, so that pixel positions in the tests are
    // design coordinates without any scaling.
    struct Surface
    {
        explicit Surface (std::unique_ptr<Content> c) : content (std::move (c))
        {
            content->setSize (980, 680);
        }

        // Delegates to the other constructor, so that the size is set in one place however the
        // content was made.
        Surface (const juce::String& badge, const juce::String& figure)
            : Surface (std::make_unique<Content> (badge, figure)) {}

        // Sets the progress directly, with no processor or timer involved. One surface can be
        // painted again and again, so two pictures differ only by what the progress changes.
        juce::Image paintedWith (float progress)
        {
            content->shownProgress = progress;
            return render (*content);
        }

        std::unique_ptr<Content> content;
    };

    /** The glow's opacity at a pixel, from how far it moved the colour towards 0x8fe0ff. */
    float glowAlphaAt (const juce::Image& withGlow, const juce::Image& without, int x, int y)
    {
        // Blending gives g1 = g0 + a * (0xe0 - g0), which is solved for a and scaled to 255. With
        // g0 = 33 and g1 = 60 that is 255 * 27 / 191, about 36. Over the backdrop's 0x0a2147 green
        // has the longest way to go, 191 steps against 184 for blue and 133 for red, so rounding
        // distorts it least. The pixel without glow must not already have a green of 0xe0, or this
        // divides by zero.
        const auto g1 = withGlow.getPixelAt (x, y).getGreen();
        const auto g0 = without.getPixelAt (x, y).getGreen();
        return 255.0f * (float) (g1 - g0) / (float) (0xe0 - g0);
    }

    // Counts differences inside the rectangle, or outside it when invert is true. An empty
    // rectangle contains no pixel, so with invert set the whole picture is compared. Both images
    // must have the same size, as b is read at a's coordinates.
    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> inside, bool invert)
    {
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (inside.contains (x, y) != invert && a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++count;

        return count;
    }

    /** A child that covers part of the surface in opaque black, like a control would. */
    struct BlackPanel : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };
}

TEST (EditorBackdrop, DarkensFromTheTopCentreToTheCorners)
{
    Surface surface (kNoPicture, kNoPicture);
    const auto image = surface.paintedWith (-1.0f);

    // Row 4 lies just below the coloured strip, which takes up rows 0 to 2.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (490, 4), juce::Colour (0xff12386e), 2));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (490, 299), juce::Colour (0xff0a2147), 2));

    // beyond the radius the darkest navy stays
    EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 679), juce::Colour (0xff061430), 1));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (979, 679), juce::Colour (0xff061430), 1));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (490, 600), juce::Colour (0xff061430), 1));

    // the top corners lie between the two outer stops
    for (auto x : { 0, 979 })
    {
        const auto corner = image.getPixelAt (x, 4);
        EXPECT_EQ (corner.getAlpha(), 255);
        // The bounds are the channels of the two outer stops, 0x061430 and 0x0a2147, with one step
        // of rounding on either side.
        EXPECT_GE (corner.getBlue(), 0x30 - 1);
        EXPECT_LE (corner.getBlue(), 0x47 + 1);
        EXPECT_GE (corner.getGreen(), 0x14 - 1);
        EXPECT_LE (corner.getGreen(), 0x21 + 1);
    }
}

TEST (EditorBackdrop, TopStripRunsAmberOrangeSkyBlue)
{
    Surface surface (kNoPicture, kNoPicture);
    const auto image = surface.paintedWith (-1.0f);

    // The first and last rows of the strip, each sampled at both ends and in the middle, where the
    // three colours are pure.
    for (int y : { 0, 2 })
    {
        EXPECT_TRUE (coloursMatch (image.getPixelAt (0, y), juce::Colour (0xffffcf3f), 2));
        EXPECT_TRUE (coloursMatch (image.getPixelAt (490, y), juce::Colour (0xffff7a2a), 2));
        EXPECT_TRUE (coloursMatch (image.getPixelAt (979, y), juce::Colour (0xff2aa7ff), 2));
    }

    // three pixels high: below it the backdrop
    EXPECT_TRUE (coloursMatch (image.getPixelAt (490, 3), juce::Colour (0xff12386e), 2));
}

TEST (EditorHeader, TitleNameRulesAndTaglineAreDrawn)
{
    Surface surface (kNoPicture, kNoPicture);
    const auto image = surface.paintedWith (-1.0f);

    const auto inArea = [&image] (juce::Rectangle<int> area, std::function<bool (juce::Colour)> matches) {
        return countPixels (image.getClippedImage (area), matches);
    };

    // These tests accept only nearly pure colours, so the blended pixels at the edges of letters
    // drop out. The counts below are therefore lower limits and not exact sizes.
    const auto white = [] (juce::Colour c) { return c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240; };
    const auto skyBlue = [] (juce::Colour c) { return coloursMatch (c, juce::Colour (0xff2aa7ff), 12); };
    const auto lightBlue = [] (juce::Colour c) { return coloursMatch (c, juce::Colour (0xff8fd0ff), 12); };
    const auto greyBlue = [] (juce::Colour c) { return coloursMatch (c, juce::Colour (0xffa9bbd6), 12); };

    // "Tarn " in white, then "Zaze" in sky blue, on one line
    EXPECT_GT (inArea ({ 122, 12, 100, 48 }, white), 100);
    // No blue in the first 80 pixels shows that the white word comes first.
    EXPECT_EQ (inArea ({ 122, 12, 80, 48 }, skyBlue), 0);
    EXPECT_GT (inArea ({ 200, 12, 182, 48 }, skyBlue), 100);

    EXPECT_GT (inArea ({ 122, 60, 208, 16 }, lightBlue), 30);
    EXPECT_GT (inArea ({ 122, 78, 360, 18 }, greyBlue), 50);

    // the rules start and end the product name's span
    EXPECT_TRUE (coloursMatch (image.getPixelAt (123, 68), juce::Colour (0xff2f7fc4), 3));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (329, 68), juce::Colour (0xff2f7fc4), 3));
}

TEST (EditorHeader, ProductNameRulesKeepTheirGapAndLength)
{
    // The widths lie on both sides of 180, where the rules reach their shortest length, and
    // include an empty name and one wider than the span itself.
    const struct
    {
        float textWidth;
    } cases[] = { { 0.0f }, { 80.0f }, { 150.0f }, { 180.0f }, { 196.0f }, { 400.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.textWidth);
        const auto layout = Content::layOutProductName (c.textWidth);

        // centred on 122..330
        EXPECT_FLOAT_EQ (layout.textX + c.textWidth / 2.0f, 226.0f);
        EXPECT_FLOAT_EQ (layout.leftRule.getX(), 122.0f);
        // The right rule follows the text even when it no longer fits: at 400 the text starts at
        // 26 and the rule at 26 + 400 + 8 = 434, outside the span.
        EXPECT_FLOAT_EQ (layout.rightRule.getX(), layout.textX + c.textWidth + 8.0f);
        EXPECT_GE (layout.leftRule.getWidth(), 6.0f);
        EXPECT_GE (layout.rightRule.getWidth(), 6.0f);
        EXPECT_FLOAT_EQ (layout.leftRule.getY(), 68.0f);
        EXPECT_FLOAT_EQ (layout.leftRule.getHeight(), 1.0f);

        // At 80 the text starts at 186, so the left rule runs from 122 to 178. At 180 it starts at
        // 136 and the rule ends at 128, exactly 6 wide. At 196 the gap would leave a negative
        // length, so the rule keeps its 6 pixels and gives up its distance from the text.
        if (c.textWidth <= 180.0f)   // room for two full rules
        {
            EXPECT_FLOAT_EQ (layout.leftRule.getRight(), layout.textX - 8.0f);
            EXPECT_FLOAT_EQ (layout.rightRule.getRight(), 330.0f);
        }
    }

    // a longer name shortens both rules
    EXPECT_LT (Content::layOutProductName (150.0f).leftRule.getWidth(),
               Content::layOutProductName (80.0f).leftRule.getWidth());
    EXPECT_FLOAT_EQ (Content::layOutProductName (400.0f).leftRule.getWidth(), 6.0f);
    EXPECT_FLOAT_EQ (Content::layOutProductName (400.0f).rightRule.getWidth(), 6.0f);
}

TEST (EditorGlow, SwellsWithTheRisersProgress)
{
    Surface surface (kNoPicture, kNoPicture);
    const auto none = surface.paintedWith (-1.0f);

    // Alpha counts from 0 to 255 at the glow's centre, and the radius is in pixels. Both grow
    // evenly with progress: half-way between 70 and 180 is 125, and half-way between 26 and 97 is
    // 61.5, which the tolerance covers.
    const struct
    {
        float progress;
        float alpha;
        int radius;
    } cases[] = {
        { 0.0f, 26.0f, 70 },
        { 0.5f, 61.0f, 125 },
        { 1.0f, 97.0f, 180 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.progress);
        const auto glowing = surface.paintedWith (c.progress);

        // within the 8-bit rounding of the gradient table and the blend
        EXPECT_NEAR (glowAlphaAt (glowing, none, 690, 290), c.alpha, 4.0f);

        // half-way out it has faded to about half; past the rim nothing
        EXPECT_NEAR (glowAlphaAt (glowing, none, 690 + c.radius / 2, 290), c.alpha / 2.0f, 4.0f);
        // Two pixels past the rim, clear of its soft edge, the colours must be equal and not
        // merely close. Looking both to the right and upwards shows that the glow is as high as it
        // is wide.
        EXPECT_EQ (glowing.getPixelAt (690 + c.radius + 2, 290), none.getPixelAt (690 + c.radius + 2, 290));
        EXPECT_EQ (glowing.getPixelAt (690, 290 - c.radius - 2), none.getPixelAt (690, 290 - c.radius - 2));

        // the whole glow lies in the square the editor repaints
        EXPECT_EQ (differingPixels (glowing, none, Content::glowArea(), true), 0);
    }
}

TEST (EditorGlow, NoGlowWithoutAClimbingRiser)
{
    Surface surface (kNoPicture, kNoPicture);
    const auto none = surface.paintedWith (-1.0f);

    // Values beyond the climb on either side, not just the usual -1, must leave the picture
    // untouched.
    for (auto progress : { 2.0f, 2.5f, -0.5f })
    {
        SCOPED_TRACE (progress);
        EXPECT_EQ (differingPixels (surface.paintedWith (progress), none, {}, true), 0);
    }

    // Zero already counts as climbing. This also shows that the comparison above can see a glow at
    // all: a disc of radius 70 covers some 15,000 pixels.
    EXPECT_GT (differingPixels (surface.paintedWith (0.0f), none, {}, true), 1000);
}

TEST (EditorGlow, GlowAndFigureLieOverTheControls)
{
    Surface surface (kNoPicture, kDotFigure);
    BlackPanel control;
    // Covers both the glow's centre at (690, 290) and the dot at (100, 100). If either were
    // painted before the children, the panel would hide it.
    control.setBounds (60, 60, 700, 300);
    surface.content->addAndMakeVisible (control);

    // Over black the expected colours are plain products. The glow's centre has alpha 97 at full
    // progress, so its green is 224 * 97 / 255 = 85, or 0x55, and the white dot gives 255 * 0.11 =
    // 28.
    const auto image = surface.paintedWith (1.0f);

    // glow over black: 0x8fe0ff at 97/255
    EXPECT_TRUE (coloursMatch (image.getPixelAt (690, 290), juce::Colour (0x36, 0x55, 0x61), 4));

    // the dot of the figure at its place, at opacity 0.11 over black
    EXPECT_TRUE (coloursMatch (image.getPixelAt (100, 100), juce::Colour (28, 28, 28), 3));
    // Outside the dot's radius of 6 and far left of the glow, which starts at 690 - 180 = 510, the
    // control must stay pure black.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (120, 100), juce::Colours::black, 0));
}

TEST (EditorBadge, FillsItsSquareAtFullOpacity)
{
    Surface surface (kRedBadge, kNoPicture);
    const auto image = surface.paintedWith (-1.0f);

    // The points lie one pixel inside the square's corners, plus its centre, so a badge that is
    // too small or shifted would miss at least one of them.
    for (auto corner : { juce::Point<int> { 19, 13 }, { 104, 13 }, { 19, 98 }, { 104, 98 }, { 62, 56 } })
        EXPECT_TRUE (coloursMatch (image.getPixelAt (corner.x, corner.y), juce::Colours::red, 1)) << corner.toString();

    for (auto outside : { juce::Point<int> { 16, 50 }, { 107, 50 }, { 62, 10 }, { 62, 102 } })
        EXPECT_FALSE (coloursMatch (image.getPixelAt (outside.x, outside.y), juce::Colours::red, 60)) << outside.toString();
}

TEST (EditorAssets, EmbeddedPicturesParseAtTheirViewBoxes)
{
    // Made without arguments, the content uses its embedded pictures instead of texts from a test.
    Content content;

    ASSERT_NE (content.badge, nullptr);
    ASSERT_NE (content.fighter, nullptr);

    // the drawn outlines are the view boxes: the badge fills its square, the figure maps 1:1
    EXPECT_EQ (content.badge->getDrawableBounds(), juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 120.0f));
    EXPECT_EQ (content.fighter->getDrawableBounds(), juce::Rectangle<float> (0.0f, 0.0f, 980.0f, 680.0f));
    // A new surface starts without a glow, before anything has reported a progress.
    EXPECT_FLOAT_EQ (content.shownProgress, -1.0f);
}

TEST (EditorAssets, APictureThatDoesNotParseIsLeftOut)
{
    const auto goodBadge = juce::String (kRedBadge);
    const auto goodFigure = juce::String (kDotFigure);

    // The last text is well-formed XML whose root is not an svg element, so being readable as XML
    // is not enough.
    for (const auto* broken : { "", "not an svg", "<<>>", "<html><body/></html>" })
    {
        SCOPED_TRACE (broken);

        Surface both (goodBadge, goodFigure);
        Surface noBadge (broken, goodFigure);
        Surface noFigure (goodBadge, broken);

        EXPECT_EQ (noBadge.content->badge, nullptr);
        EXPECT_EQ (noFigure.content->fighter, nullptr);

        // Painted with a glow, so that the comparison also shows that a lost picture does not
        // affect the glow.
        const auto reference = both.paintedWith (0.5f);
        const auto withoutBadge = noBadge.paintedWith (0.5f);
        const auto withoutFigure = noFigure.paintedWith (0.5f);

        // the badge's square loses its picture, the rest stays as it was
        EXPECT_EQ (differingPixels (withoutBadge, reference, kBadgeSquare, true), 0);
        // The square has 88 * 88 = 7744 pixels, and well over half of them must change from red to
        // backdrop.
        EXPECT_GT (differingPixels (withoutBadge, reference, kBadgeSquare, false), 5000);

        // the figure's dot goes, nothing else
        const juce::Rectangle<int> dot { 92, 92, 18, 18 };
        EXPECT_EQ (differingPixels (withoutFigure, reference, dot, true), 0);
        // The circle reaches from 94.5 to 106.5 and so fits into the square with a margin. It
        // covers about 113 pixels, and asking for 50 leaves room for edge pixels too faint to
        // change the colour.
        EXPECT_GT (differingPixels (withoutFigure, reference, dot, false), 50);
    }
}

TEST (EditorShell, OpensAtTheDesignSizeWithTheSurfaceScaled)
{
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);

    EXPECT_EQ (editor.getWidth(), 980);
    EXPECT_EQ (editor.getHeight(), 680);

    // The surface has to be the editor's first child; other tests here fetch it by the same index.
    auto* content = dynamic_cast<Content*> (editor.getChildComponent (0));
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 980, 680));
    EXPECT_TRUE (content->getTransform().isIdentity());
    EXPECT_NE (dynamic_cast<TarnLookAndFeel*> (&content->getLookAndFeel()), nullptr);

    editor.setSize (735, 510);
    // The surface keeps its design bounds at every editor size and is scaled by its transform
    // alone: 735 / 980 and 510 / 680 are both 0.75. Its layout thus never has to deal with another
    // size.
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 980, 680));
    EXPECT_FLOAT_EQ (content->getTransform().mat00, 0.75f);
    EXPECT_FLOAT_EQ (content->getTransform().mat11, 0.75f);
}

TEST (EditorPreview, WritesTheSurfaceAndItsPicturesForPeopleToLookAt)
{
    // the surface with a riser on its way up
    Surface surface (std::make_unique<Content>());
    writePng (surface.paintedWith (0.6f), "editor-content.png");

    // the two pictures on their own, at full strength and enlarged
    const auto& content = *surface.content;
    ASSERT_NE (content.badge, nullptr);
    ASSERT_NE (content.fighter, nullptr);

    // The extra 360 pixels on the right hold the badge twice, enlarged and at its real size of 88.
    // The small one is centred there: 980 + 180 - 44 = 1116.
    juce::Image pictures (juce::Image::ARGB, 980 + 360, 680, true, juce::SoftwareImageType());
    {
        // The block ends the Graphics before the image is read for writing.
        juce::Graphics g (pictures);
        g.fillAll (juce::Colour (0xff061430));
        content.fighter->drawWithin (g, { 0.0f, 0.0f, 980.0f, 680.0f }, juce::RectanglePlacement::stretchToFit, 1.0f);
        content.badge->drawWithin (g, { 990.0f, 10.0f, 340.0f, 340.0f }, juce::RectanglePlacement::centred, 1.0f);
        content.badge->drawWithin (g, { 1116.0f, 400.0f, 88.0f, 88.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
    writePng (pictures, "editor-pictures.png");
}

TEST (EditorPreview, WritesTheSurfaceWithItsPiecesInPlace)
{
    // the surface dressed with the pieces this folder provides, where the editor puts them
    ZereRiserProcessor processor;
    TarnLookAndFeel lookAndFeel;
    Surface surface (std::make_unique<Content>());
    auto& content = *surface.content;
    content.setLookAndFeel (&lookAndFeel);

    // Owns the pieces, since addAndMakeVisible() does not take ownership. It is declared after the
    // surface, so the pieces are deleted first and leave their parent while it still exists.
    juce::OwnedArray<juce::Component> pieces;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;

    const auto add = [&] (juce::Component* piece, juce::Rectangle<int> bounds) -> juce::Component& {
        pieces.add (piece);
        piece->setBounds (bounds);
        content.addAndMakeVisible (piece);
        return *piece;
    };

    const auto caption = [&] (const char* text, juce::Rectangle<int> bounds) {
        auto* label = new juce::Label ({}, juce::String::fromUTF8 (text));
        label->setJustificationType (juce::Justification::centredRight);
        add (label, bounds);
    };

    const auto row = [&] (const char* id, juce::Rectangle<int> bounds) {
        add (new ChoiceButtons (*processor.apvts.getParameter (id), {}), bounds);
    };

    caption ("RAUSCHEN", { 376, 12, 90, 28 });
    row ("noise", { 472, 12, 490, 28 });
    caption ("SPIEL", { 376, 46, 90, 28 });
    row ("play", { 472, 46, 180, 28 });
    caption ("FILTER", { 658, 46, 64, 28 });
    row ("filter", { 728, 46, 234, 28 });
    caption ("RICHTUNG", { 200, 112, 84, 30 });
    row ("direction", { 290, 112, 270, 30 });
    caption ("ZIEL", { 570, 112, 46, 30 });
    row ("targetMode", { 622, 112, 160, 30 });

    const char* const ids[] = { "tone", "rough", "cutoff", "resonance", "tracking", "curve",
                                "swell", "swirl", "width", "release", "hall", "gain" };

    for (int i = 0; i < 12; ++i)
    {
        auto* slider = new juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow);
        // JUCE measures these angles clockwise from the top, so the knob turns from 225 degrees at
        // the lower left, over the top, to the lower right, 270 degrees in all, and stops at both
        // ends.
        slider->setRotaryParameters (1.25f * juce::MathConstants<float>::pi, 2.75f * juce::MathConstants<float>::pi, true);
        add (slider, { 20 + 79 * i, 362, 71, 104 });
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor.apvts, ids[i], *slider));
        // The caption is 8 pixels wider than the knob on each side, so both share the centre 55.5
        // + 79 * i. The name is a temporary that lives until the end of this statement, by which
        // time the label has its own copy of the text.
        caption (processor.apvts.getParameter (ids[i])->getName (20).toRawUTF8(), { 12 + 79 * i, 344, 87, 18 });
        // The label that caption() has just added is the last piece, which makes the cast valid.
        // Knob captions are centred, unlike the right-aligned ones beside the rows.
        static_cast<juce::Label*> (pieces.getLast())->setJustificationType (juce::Justification::centred);
    }

    // children added after the look-and-feel was set learn of it here, as in the editor
    content.sendLookAndFeelChange();
    writePng (surface.paintedWith (0.6f), "editor-pieces.png");

    // An attachment refers to its slider and to the processor, so the attachments go while both
    // still exist.
    attachments.clear();
    content.setLookAndFeel (nullptr);
}

TEST (EditorPreview, WritesTheWholeEditor)
{
    // the finished editor as the README shows it (scripts/pictures.sh): C4 held on the
    // keyboard, its riser on the way up from C4 to C6
    ZereRiserProcessor processor;
    ZereRiserEditor editor (processor);
    auto& content = *dynamic_cast<Content*> (editor.getChildComponent (0));
    // Set by hand, to match the sweep position below, because the editor's timer has no chance to
    // run before the picture is taken.
    content.shownProgress = 0.6f;

    processor.keyboardState.noteOn (1, 60, 1.0f);
    // Stands in for the audio thread, which normally writes these values. Notes 60 to 84 span two
    // octaves.
    processor.sweepStartNote = 60.0f;
    processor.sweepEndNote = 84.0f;
    processor.sweepPosition = 0.6f;
    // Makes the display take over the sweep values now, as no timer tick will do it before
    // painting.
    EditorTestAccess::display (editor).refresh();

    writePng (render (editor), "editor.png");

    // The same state at three quarters of the size, to show how the scaled text and lines look.
    editor.setSize (735, 510);
    writePng (render (editor), "editor-small.png");
}
