#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "PictureCache.h"

#include <memory>

/** The design-size surface: under its children the dark backdrop, the colour strip
    and the header art (badge, title, product name, tagline); over them the glow of a
    climbing riser and the faint full-size figure. */
class EditorContent : public juce::Component
{
public:
    /** With the badge and the figure embedded in the plugin. */
    EditorContent();

    /** With the given SVG texts: one that does not parse leaves its picture out. */
    EditorContent (const juce::String& badgeSvg, const juce::String& fighterSvg);

    ~EditorContent() override;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    /** Where the product name and its two rules go for a text of this width. */
    struct NameLayout
    {
        float textX;
        juce::Rectangle<float> leftRule, rightRule;
    };

    static NameLayout layOutProductName (float textWidth);

    /** The surface's own size, in design pixels, at which the editor lays it out. */
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 680;

    /** The square that holds the glow at every progress: what to repaint when it moves. */
    static juce::Rectangle<int> glowArea() { return { 490, 90, 400, 400 }; }

    std::unique_ptr<juce::Drawable> badge;
    std::unique_ptr<juce::Drawable> fighter;

    /** The climbing riser's progress, 0 to 2, or -1 for no glow. */
    float shownProgress = -1.0f;

private:
    void paintBackdrop (juce::Graphics&);
    void paintHeader (juce::Graphics&);

    /** The backdrop without its texts: gradient, colour strip and badge, over an area. */
    static void paintBackdropShapes (juce::Graphics&, const juce::Drawable* badge, float width, float height);
    void paintGlow (juce::Graphics&, float progress);

    /** The figure across the whole of an area, at full strength. */
    static void drawFigure (juce::Graphics&, const juce::Drawable& figure, juce::Rectangle<float> area);

    // backdrop, header art and figure never change with what the instrument does:
    // a full repaint blits them instead of drawing the gradient and the paths again
    PictureCache backdropPicture, figurePicture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorContent)
};
