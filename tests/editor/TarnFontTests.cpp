#include "JuceCompat.h"
#include "TarnFont.h"

#include "Rendering.h"

#include <gtest/gtest.h>

namespace
{
    /** How many pixels a text leaves when drawn in a font: zero means no glyphs. */
    int inkOf (const juce::Font& font, const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, 300, 60, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawSingleLineText (text, 4, 40);
        return countPixels (image, [] (juce::Colour c) { return c.getAlpha() > 128; });
    }
}

TEST (TarnFont, StyleFlagsChooseTheFace)
{
    const struct
    {
        int style;
        const char* face;
        bool bold, italic;
    } cases[] = {
        { 0, "Regular", false, false },
        { 1, "Bold", true, false },
        { 2, "Italic", false, true },
        { 3, "Bold Italic", true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        EXPECT_EQ (tarn::styleName (c.style), c.face);

        const auto font = tarn::font (17.5f, c.style);
        EXPECT_EQ (font.getTypefaceStyle(), c.face);
        EXPECT_EQ (font.isBold(), c.bold);
        EXPECT_EQ (font.isItalic(), c.italic);
        EXPECT_FLOAT_EQ (font.getHeight(), 17.5f);
        EXPECT_EQ (font.getTypefaceName(), tarn::family());
    }
}

TEST (TarnFont, AsksForAvenirNextAndFallsBackToAnInstalledFamily)
{
    const auto installed = juce::Font::findAllTypefaceNames();

    if (installed.contains (tarn::kFamily))
        EXPECT_EQ (tarn::family(), tarn::kFamily);
    else if (installed.contains (tarn::kStandInFamily) || tarn::standInIsEmbedded())
        EXPECT_EQ (tarn::family(), tarn::kStandInFamily);
    else
        EXPECT_EQ (tarn::family(), juce::Font::getDefaultSansSerifFontName());
}

TEST (TarnFont, AMissingFamilyStillDrawsText)
{
#if defined(_WIN32)
    // The Wine prefix the Windows tests run in has no fonts but the embedded stand-in,
    // which the system's fallback then draws a missing family with. The framework keeps
    // the typeface it first resolved for a family: one resolved by an earlier test before
    // the stand-in was handed to the system draws nothing, so the test starts afresh.
    tarn::font (20.0f, 0);
    juce::Typeface::clearTypefaceCache();
#endif

    const auto missing = tarn::firstInstalledFamily ({ "No Such Family Anywhere" });
    EXPECT_EQ (missing, juce::Font::getDefaultSansSerifFontName());

    const auto fallback = zirod::makeFont (missing, "Regular", 20.0f);
    EXPECT_GT (inkOf (fallback, "Tarn Zaze"), 50);

    // what a plain request for a missing family would have drawn on this system
    const auto installed = juce::Font::findAllTypefaceNames();
    ASSERT_FALSE (installed.isEmpty());
    EXPECT_EQ (tarn::firstInstalledFamily ({ "No Such Family Anywhere", installed[0] }), installed[0]);
}

TEST (TarnFont, EveryFaceTheEditorUsesHasGlyphs)
{
    // German text with the characters the editor shows: umlauts, sharp s and the dash
    const auto text = juce::String::fromUTF8 ("Größe für – Rauschen");

    for (int style : { 0, 1, 2 })
    {
        SCOPED_TRACE (style);
        EXPECT_GT (inkOf (tarn::font (20.0f, style), text), 100);
        EXPECT_GT (tarn::lineWidth (tarn::font (20.0f, style), text), 100.0f);
    }

    // the bold face is a real bold face, not the regular one under another name
    EXPECT_GT (tarn::lineWidth (tarn::font (20.0f, 1), "RAUSCHEN"),
               tarn::lineWidth (tarn::font (20.0f, 0), "RAUSCHEN"));
}

TEST (TarnFont, LineWidthCountsWhitespace)
{
    const auto font = tarn::font (13.0f, 1);
    EXPECT_GT (tarn::lineWidth (font, "Hoch  "), tarn::lineWidth (font, "Hoch"));
    EXPECT_FLOAT_EQ (tarn::lineWidth (font, ""), 0.0f);
}

TEST (TarnFont, TheStandInHasTheSameSizeOnEveryPlatform)
{
    if (tarn::family() != tarn::kStandInFamily)
        GTEST_SKIP() << "the stand-in is not in use here";

    // the layout was made with the height spanning Lato's typographic ascent and descent
    // (2000 units): its capitals stand 1433 units high, and "Tarn Zaze" runs 4.3 heights
    // wide in bold; Windows' own measure would make both a sixth smaller
    juce::GlyphArrangement line;
    line.addLineOfText (tarn::font (100.0f, 0), "H", 0.0f, 0.0f);
    juce::Path outline;
    line.createPath (outline);
    EXPECT_NEAR (outline.getBounds().getHeight(), 100.0f * 1433.0f / 2000.0f, 1.0f);

    EXPECT_NEAR (tarn::lineWidth (tarn::font (100.0f, 1), "Tarn Zaze"), 427.0f, 6.0f);
}
