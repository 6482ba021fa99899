/*
 * Registers four built-in font files with the system, then wraps each resulting system face in one
 * that scales its measurements and outlines by a ratio read from the file. The wrapped faces live
 * in a function-local static, and face() picks one by style flags. Without ZIROD_EMBEDDED_FONTS
 * the same two functions report that nothing is there, so callers ask available() before they use
 * a face.
 */
#include "StandInTypeface.h"

#include "TarnFont.h"

#ifndef ZIROD_EMBEDDED_FONTS
 #define ZIROD_EMBEDDED_FONTS 0
#endif

#if ZIROD_EMBEDDED_FONTS

 #include "JuceCompat.h"
 #include "ZirodFonts.h"

 #include <array>
 #include <cstdint>
 #include <cstring>
 #include <vector>

namespace
{
    // The typographic and the Windows vertical metrics of a TrueType file, read from its
    // OS/2 table. The bytes are the build's own, but a short or odd file still only
    // leaves the face unscaled.
    struct VerticalMetrics
    {
        // Both descents are held as positive distances below the baseline. Zero means not read,
        // and a single zero makes the whole set invalid.
        float typoAscent = 0, typoDescent = 0, winAscent = 0, winDescent = 0;
        bool valid() const { return typoAscent > 0 && typoDescent > 0 && winAscent > 0 && winDescent > 0; }
    };

    // Walks the font's table directory: a 12-byte header with the table count at byte 4, then
    // 16-byte records with the tag first and the table's offset at byte 8. With no matching record
    // the result stays all zero.
    VerticalMetrics readVerticalMetrics (const char* data, int size)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*> (data);
        // TrueType numbers are big-endian, so they are put together byte by byte. A read past the
        // end gives 0, which valid() then rejects.
        const auto u16 = [&] (int at) { return at + 2 <= size ? (int) ((bytes[at] << 8) | bytes[at + 1]) : 0; };
        // Undoes two's complement by hand: 0xFF00 is 65280 and becomes -256.
        const auto s16 = [&] (int at) { auto v = u16 (at); return v >= 0x8000 ? v - 0x10000 : v; };
        const auto u32 = [&] (int at) { return at + 4 <= size ? (long) (((unsigned long) u16 (at) << 16) | (unsigned long) u16 (at + 2)) : 0L; };

        VerticalMetrics m;
        const auto tables = u16 (4);

        for (int i = 0; i < tables; ++i)
        {
            const auto entry = 12 + 16 * i;
            if (entry + 16 > size || std::memcmp (bytes + entry, "OS/2", 4) != 0)
                continue;

            const auto at = (int) u32 (entry + 8);
            m.typoAscent = (float) s16 (at + 68);
            // The file stores this descent as a negative height, so the sign is turned; the
            // Windows values are unsigned already.
            m.typoDescent = (float) -s16 (at + 70);
            m.winAscent = (float) u16 (at + 74);
            m.winDescent = (float) u16 (at + 76);
        }
        return m;
    }

    /** The system's face, rescaled so that the font height spans the typographic ascent
        and descent instead of the Windows ones. */
    class TypographicFace final : public juce::Typeface
    {
    public:
        TypographicFace (juce::Typeface::Ptr systemFace, const VerticalMetrics& m)
            : Typeface (systemFace->getName(), systemFace->getStyle()), face (systemFace)
        {
            if (m.valid())
            {
                // With typographic 1600 and 400 and Windows 1900 and 500, the scale is 2400 / 2000
                // = 1.2 and the ascent 0.8 of the font height.
                scale = (m.winAscent + m.winDescent) / (m.typoAscent + m.typoDescent);
                ascent = m.typoAscent / (m.typoAscent + m.typoDescent);
            }
            else
            {
                // The scale stays 1, so the wrapper passes on the system face's own measurements.
                ascent = face->getAscent();
            }
        }

        float getAscent() const override { return ascent; }
        // Ascent and descent are shares of the font height and must add up to 1.
        float getDescent() const override { return 1.0f - ascent; }
        float getHeightToPointsFactor() const override { return face->getHeightToPointsFactor() * scale; }
        float getStringWidth (const juce::String& text) override { return face->getStringWidth (text) * scale; }

        void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
        {
            face->getGlyphPositions (text, glyphs, xOffsets);
            // Offsets need the same factor as getStringWidth and the outlines, or the letters
            // would drift apart. The glyph numbers stay the system face's own, as
            // getOutlineForGlyph expects.
            for (auto& x : xOffsets)
                x *= scale;
        }

        bool getOutlineForGlyph (int glyph, juce::Path& path) override
        {
            if (! face->getOutlineForGlyph (glyph, path))
                return false;

            // the system face puts the baseline at 0 with its own ascent above it
            path.applyTransform (juce::AffineTransform::scale (scale));
            return true;
        }

    private:
        juce::Typeface::Ptr face;
        float scale = 1.0f, ascent = 0.8f;
    };

    struct Faces
    {
        std::vector<juce::Typeface::Ptr> registered;   // kept: they hold the system registration
        std::array<juce::Typeface::Ptr, 4> byStyle;

        Faces()
        {
            // The order must follow the style numbers 0 to 3, because the second loop pairs each
            // file's metrics with styleName of the same index.
            const struct
            {
                const char* data;
                int size;
            } files[] = {
                { ZirodFonts::LatoRegular_ttf, ZirodFonts::LatoRegular_ttfSize },
                { ZirodFonts::LatoBold_ttf, ZirodFonts::LatoBold_ttfSize },
                { ZirodFonts::LatoItalic_ttf, ZirodFonts::LatoItalic_ttfSize },
                { ZirodFonts::LatoBoldItalic_ttf, ZirodFonts::LatoBoldItalic_ttfSize },
            };

            // all four first: the system then finds each face by family and style name
            for (const auto& file : files)
                registered.push_back (juce::Typeface::createSystemTypefaceFor (file.data, (size_t) file.size));

            for (int style = 0; style < 4; ++style)
            {
                const auto request = zirod::makeFont (tarn::kStandInFamily, tarn::styleName (style), 12.0f);
                byStyle[(size_t) style] = new TypographicFace (juce::Typeface::createSystemTypefaceFor (request),
                                                               readVerticalMetrics (files[style].data, files[style].size));
            }
        }
    };
}

namespace tarn::embedded
{

    bool available() { return true; }

    juce::Typeface::Ptr face (int style)
    {
        // Built on the first call, and by one thread only even if several arrive together.
        static const Faces faces;
        // Bit 0 adds 1 and a style of 2 or more adds 2, so 3 gives index 3, and so does 5. The
        // index cannot leave the array.
        const auto bold = (style & 1) != 0;
        const auto italic = style >= 2;
        return faces.byStyle[(size_t) ((bold ? 1 : 0) + (italic ? 2 : 0))];
    }

}   // namespace tarn::embedded

#else

namespace tarn::embedded
{

    bool available() { return false; }

    juce::Typeface::Ptr face (int) { return nullptr; }

}   // namespace tarn::embedded

#endif
