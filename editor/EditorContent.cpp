#include "EditorContent.h"

#include "BinaryData.h"
#include "JuceCompat.h"
#include "Palette.h"
#include "TarnFont.h"
#include "Utf8.h"

namespace
{
    namespace palette = tarn::palette;

    // the header art's column, left of the choice rows
    constexpr float kHeaderLeft = 122.0f;
    constexpr float kNameSpan = 208.0f;   // the product name centres on 122..330
    constexpr float kRuleGap = 8.0f;
    constexpr float kShortestRule = 6.0f;
    constexpr float kRuleY = 68.0f;
    constexpr int kNameBaseline = 73;

    const juce::Rectangle<float> kBadgeArea { 18.0f, 12.0f, 88.0f, 88.0f };
    const juce::Rectangle<int> kTitleArea { 122, 12, 260, 48 };
    const juce::Rectangle<int> kTaglineArea { 122, 78, 360, 18 };

    constexpr float kGlowX = 690.0f;
    constexpr float kGlowY = 290.0f;
    constexpr float kFigureOpacity = 0.11f;

    const char* const kProductName = "YON'S ZIROD";

    juce::String embedded (const char* data, int size)
    {
        return juce::String::fromUTF8 (data, size);
    }

    /** Hides the shapes that neither fill nor stroke anything. The renderer does not skip
        them: a fill with no colour still runs over every pixel of the shape, and the
        figure's frame that spans the whole surface is such a shape. They keep their
        place in the picture's bounds, which count hidden shapes too. */
    void hideWhatDrawsNothing (juce::Component& drawable)
    {
        if (auto* shape = dynamic_cast<juce::DrawableShape*> (&drawable))
            if (shape->getFill().isInvisible()
                && (shape->getStrokeFill().isInvisible() || shape->getStrokeType().getStrokeThickness() <= 0.0f))
                shape->setVisible (false);

        for (auto* child : drawable.getChildren())
            hideWhatDrawsNothing (*child);
    }

    std::unique_ptr<juce::Drawable> parse (const juce::String& svg)
    {
        auto drawable = zirod::createDrawableFromSVGString (svg);

        if (drawable != nullptr)
            hideWhatDrawsNothing (*drawable);

        return drawable;
    }

    /** The drawable's outline as it draws itself, its own transform included. */
    juce::Rectangle<float> drawnBounds (const juce::Drawable& drawable)
    {
        return drawable.getDrawableBounds().transformedBy (drawable.getTransform());
    }

    void drawInto (juce::Graphics& g, const juce::Drawable& drawable, juce::Rectangle<float> area,
                   juce::RectanglePlacement placement, float opacity)
    {
        drawable.draw (g, opacity, placement.getTransformToFit (drawnBounds (drawable), area));
    }

    juce::Font productNameFont()
    {
        return tarn::font (13.5f, 1).withExtraKerningFactor (0.3f);
    }
}

//==============================================================================
EditorContent::EditorContent()
    : EditorContent (embedded (BinaryData::tarnbadge_svg, BinaryData::tarnbadge_svgSize),
                     embedded (BinaryData::fighter_svg, BinaryData::fighter_svgSize))
{
}

EditorContent::EditorContent (const juce::String& badgeSvg, const juce::String& fighterSvg)
    : badge (parse (badgeSvg)),
      fighter (parse (fighterSvg))
{
    // The backdrop's gradient and badge and the figure take half of the first frame's
    // time. They need no text and nothing of this component, so other threads paint
    // them while the editor is built, at the size and scale of the usual first frame
    // (any other paints them then); the backdrop's texts are set on this thread when it
    // is first drawn. Each drawable is its thread's alone until its picture is taken.
    backdropPicture.paintInBackground (
        kWidth, kHeight, 1.0f,
        [shownBadge = badge.get()] (juce::Graphics& picture) { paintBackdropShapes (picture, shownBadge, (float) kWidth, (float) kHeight); },
        [this] (juce::Graphics& picture) { paintHeader (picture); });

    if (fighter != nullptr)
        figurePicture.paintInBackground (kWidth, kHeight, 1.0f, [figure = fighter.get()] (juce::Graphics& picture) {
            drawFigure (picture, *figure, { (float) kWidth, (float) kHeight });
        });
}

EditorContent::~EditorContent() = default;

EditorContent::NameLayout EditorContent::layOutProductName (float textWidth)
{
    const auto x0 = kHeaderLeft + (kNameSpan - textWidth) / 2.0f;
    const auto leftWidth = juce::jmax (kShortestRule, x0 - kRuleGap - kHeaderLeft);
    const auto rightWidth = juce::jmax (kShortestRule, kHeaderLeft + kNameSpan - x0 - textWidth - kRuleGap);

    return { x0,
             { kHeaderLeft, kRuleY, leftWidth, 1.0f },
             { x0 + textWidth + kRuleGap, kRuleY, rightWidth, 1.0f } };
}

//==============================================================================
void EditorContent::paint (juce::Graphics& g)
{
    backdropPicture.draw (g, getWidth(), getHeight(), 1.0f, [this] (juce::Graphics& picture) { paintBackdrop (picture); });
}

void EditorContent::paintBackdrop (juce::Graphics& g)
{
    paintBackdropShapes (g, badge.get(), (float) getWidth(), (float) getHeight());
    paintHeader (g);
}

void EditorContent::paintBackdropShapes (juce::Graphics& g, const juce::Drawable* badge, float w, float h)
{
    // a pool of light hanging from the top edge, fading to deep navy
    juce::ColourGradient backdrop (palette::midnight, w / 2.0f, 0.0f,
                                   palette::navy, w / 2.0f, 0.8f * h, true);
    backdrop.addColour (0.55, palette::deepNavy);
    g.setGradientFill (backdrop);
    g.fillAll();

    juce::ColourGradient strip (palette::amber, 0.0f, 0.0f,
                                palette::accent, w, 0.0f, false);
    strip.addColour (0.5, palette::orange);
    g.setGradientFill (strip);
    g.fillRect (0.0f, 0.0f, w, 3.0f);

    if (badge != nullptr)
    {
        // The badge clips its lake to a circle. The renderer sizes the tables of a clip
        // by the clip it starts from: the badge's own square, not the whole surface, so
        // each shape under that circle is cut from 88 lines rather than 680.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (kBadgeArea.getSmallestIntegerContainer());
        drawInto (g, *badge, kBadgeArea, juce::RectanglePlacement::centred, 1.0f);
    }
}

void EditorContent::paintHeader (juce::Graphics& g)
{
    if (g.clipRegionIntersects (kTitleArea))
    {
        const auto titleFont = tarn::font (38.0f, 1).withExtraKerningFactor (-0.01f);

        juce::AttributedString title;
        title.setWordWrap (juce::AttributedString::none);
        title.append ("Tarn ", titleFont, palette::white);
        title.append ("Zaze", titleFont, palette::accent);

        juce::TextLayout layout;
        layout.createLayout (title, (float) kTitleArea.getWidth());
        layout.draw (g, kTitleArea.toFloat());
    }

    const auto nameFont = productNameFont();
    const auto name = layOutProductName (tarn::lineWidth (nameFont, kProductName));

    g.setColour (palette::stripeBlue);
    g.fillRect (name.leftRule);
    g.fillRect (name.rightRule);

    g.setColour (palette::lightBlue);
    g.setFont (nameFont);
    g.drawSingleLineText (kProductName, juce::roundToInt (name.textX), kNameBaseline);

    g.setColour (palette::muted);
    g.setFont (tarn::font (12.0f, 2));
    g.drawText (zirod::utf8 ("Energie für deine Drops – Rauschen, das abhebt"), kTaglineArea,
                juce::Justification::centredLeft, true);
}

void EditorContent::paintOverChildren (juce::Graphics& g)
{
    // a riser in its release reports 2 or more: only a climbing or holding one glows
    if (shownProgress >= 0.0f && shownProgress < 2.0f)
        paintGlow (g, shownProgress);

    if (fighter != nullptr)
        figurePicture.draw (g, getWidth(), getHeight(), kFigureOpacity, [this] (juce::Graphics& picture) {
            drawFigure (picture, *fighter, getLocalBounds().toFloat());
        });
}

void EditorContent::drawFigure (juce::Graphics& g, const juce::Drawable& figure, juce::Rectangle<float> area)
{
    drawInto (g, figure, area, juce::RectanglePlacement::stretchToFit, 1.0f);
}

void EditorContent::paintGlow (juce::Graphics& g, float progress)
{
    const auto radius = 110.0f * progress + 70.0f;
    const auto strength = 0.28f * progress + 0.1f;
    const auto alpha = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (255.0f * strength));

    juce::ColourGradient glow (palette::glow.withAlpha (alpha), kGlowX, kGlowY,
                               palette::faded (palette::glow, 0x00), kGlowX + radius, kGlowY, true);
    g.setGradientFill (glow);
    g.fillEllipse (kGlowX - radius, kGlowY - radius, 2.0f * radius, 2.0f * radius);
}
