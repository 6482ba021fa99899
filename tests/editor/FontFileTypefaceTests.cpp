/*
 * Compares typefaces opened from their font files with the ones the framework creates for the same
 * family and style. The first test fetches both for each style, then checks metrics, glyph
 * positions, outlines and finally drawn pixels, all without tolerance. The other tests cover the
 * lookup of installed faces, the refusal of files that hold no font, and the typeface behind the
 * editor's own fonts. What can be tested depends on the fonts installed, so tests that need one
 * are skipped where it is missing.
 */
#include "FontFileTypeface.h"
#include "InstalledFaces.h"
#include "JuceCompat.h"
#include "TarnFont.h"

#include <gtest/gtest.h>

// The editor's typeface read from its own file must draw exactly what the framework's
// typeface of the same installed face draws: the same advances, kerning and outlines.

namespace
{
    const char* const kFamily = "Lato";
    const char* const kStyles[] = { "Regular", "Bold", "Italic", "Bold Italic" };

    /** What the framework itself makes of the installed face, found by name. */
    juce::Typeface::Ptr frameworksFace (const juce::String& style)
    {
        return juce::Typeface::createSystemTypefaceFor (zirod::makeFont (kFamily, style, 12.0f));
    }

    /** Every character the editor shows, kerned pairs among them, and one the face lacks. */
    juce::StringArray texts()
    {
        // The empty string at the end covers text without glyphs, where widths and pictures must
        // still agree.
        return { juce::String::fromUTF8 ("Größe für Rauschen – Tiefpass · Hoch & zurück"),
                 juce::String::fromUTF8 ("C3  →  C5   (−2 Okt)  2 × 1,50 s  120,0 BPM aus der DAW"),
                 "AVATAR To Ta Wa Yo LT P. r, Vf \"Tarn Zaze\" YON'S ZIROD 1/32 16 Takte",
                 "RAUSCHEN SPIEL FILTER TEMPO RICHTUNG ZIEL 0123456789 %",
                 juce::String::fromUTF8 ("Doppelklick: Punkt setzen/löschen; ÄÖÜß äöü éè"),
                 juce::String::fromUTF8 ("kein \xe4\xb8\x80 Zeichen"),
                 "" };
    }

    juce::Image drawn (const juce::Font& font, const juce::String& text)
    {
        // A software image keeps both drawings in the same renderer, and it starts out cleared, so
        // pixels that no glyph touches compare equal.
        juce::Image image (juce::Image::ARGB, 900, 40, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawSingleLineText (text, 3, 28);
        return image;
    }

    // The size of a sets the bounds, so both images must be equally large, as two from drawn()
    // are.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }
}

TEST (FontFileTypeface, MeasuresAndDrawsAsTheFrameworksOwnTypeface)
{
    for (const auto* style : kStyles)
    {
        SCOPED_TRACE (style);
        const auto own = tarn::installed::face (kFamily, style);

        // The skip leaves the whole test, not just this style. An unknown style falls back to
        // Regular, so a null here means that the family itself is missing.
        if (own == nullptr)
            GTEST_SKIP() << "Lato is not installed here";

        const auto theirs = frameworksFace (style);
        EXPECT_EQ (own->getName(), theirs->getName());
        EXPECT_EQ (own->getStyle(), theirs->getStyle());
        EXPECT_EQ (own->getAscent(), theirs->getAscent());
        EXPECT_EQ (own->getHeightToPointsFactor(), theirs->getHeightToPointsFactor());

        for (const auto& text : texts())
        {
            SCOPED_TRACE (text);
            juce::Array<int> ownGlyphs, theirGlyphs;
            juce::Array<float> ownOffsets, theirOffsets;
            own->getGlyphPositions (text, ownGlyphs, ownOffsets);
            theirs->getGlyphPositions (text, theirGlyphs, theirOffsets);

            EXPECT_EQ (ownGlyphs, theirGlyphs);
            EXPECT_EQ (ownOffsets, theirOffsets);
            EXPECT_EQ (own->getStringWidth (text), theirs->getStringWidth (text));

            // Both typefaces are asked for the same glyph number, which works because they must
            // number the glyphs of one face alike.
            for (const auto glyph : ownGlyphs)
            {
                juce::Path ownOutline, theirOutline;
                EXPECT_EQ (own->getOutlineForGlyph (glyph, ownOutline), theirs->getOutlineForGlyph (glyph, theirOutline));
                // Only the bounds of the outlines are compared here; the pixels below cover their
                // shape.
                EXPECT_EQ (ownOutline.getBounds(), theirOutline.getBounds()) << "glyph " << glyph;
            }

            for (const auto height : { 11.0f, 13.5f, 38.0f })
                EXPECT_TRUE (samePixels (drawn (juce::Font (own).withHeight (height), text),
                                         drawn (juce::Font (theirs).withHeight (height), text)))
                    << "at height " << height;
        }
    }
}

TEST (FontFileTypeface, TheInstalledFaceIsTheOneAskedFor)
{
    if (tarn::installed::face (kFamily, "Regular") == nullptr)
        GTEST_SKIP() << "Lato is not installed here";

    // Each row pairs the style asked for with the one that must come back; "bold" finds "Bold", so
    // case does not matter.
    const struct
    {
        const char* style;
        const char* found;
    } cases[] = {
        { "Regular", "Regular" },
        { "Bold", "Bold" },
        { "Italic", "Italic" },
        { "Bold Italic", "Bold Italic" },
        { "bold", "Bold" },
        { "No Such Style", "Regular" },   // as the framework falls back
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        const auto face = tarn::installed::face (kFamily, c.style);
        // The lines below use the face, so a null has to end the test here.
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), kFamily);
        EXPECT_EQ (face->getStyle(), c.found);
    }

    // Unlike an unknown style, an unknown or empty family has no fallback.
    EXPECT_EQ (tarn::installed::face ("No Such Family Anywhere", "Regular"), nullptr);
    EXPECT_EQ (tarn::installed::face ("", "Regular"), nullptr);
}

TEST (FontFileTypeface, RefusesWhatIsNoFontFile)
{
    const auto folder = juce::File::createTempFile ("faces");
    ASSERT_TRUE (folder.createDirectory());

    const auto empty = folder.getChildFile ("empty.ttf");
    const auto text = folder.getChildFile ("text.ttf");
    ASSERT_TRUE (empty.create());
    ASSERT_TRUE (text.replaceWithText ("not a font at all"));

    // Besides an empty and a plain text file, a missing path, a directory and a device must each
    // give null.
    for (const auto& file : { empty, text, folder.getChildFile ("missing.ttf"), folder, juce::File ("/dev/null") })
    {
        SCOPED_TRACE (file.getFullPathName());
        EXPECT_EQ (FontFileTypeface::open (file, 0), nullptr);
    }

    folder.deleteRecursively();
}

TEST (FontFileTypeface, TheEditorsFontsComeFromTheirFiles)
{
    // The plain kFamily is the constant at the top of these tests, tarn::kFamily the editor's own.
    if (tarn::family() != kFamily && tarn::family() != tarn::kFamily)
        GTEST_SKIP() << "neither the family nor its stand-in is installed here";

    for (int style = 0; style < 4; ++style)
    {
        SCOPED_TRACE (style);
        const auto font = tarn::font (14.0f, style);
        // The cast gives null for a typeface of another class, which tells a face read from its
        // file from one the framework made.
        EXPECT_NE (dynamic_cast<FontFileTypeface*> (font.getTypefacePtr().get()), nullptr);
        EXPECT_EQ (font.getTypefaceName(), tarn::family());
        EXPECT_EQ (font.getTypefaceStyle(), tarn::styleName (style));
    }
}
