/*
 * Reads one face of a font file with FreeType and hands its glyphs to CustomTypeface on demand,
 * with each measure divided by the face's height. open() tests the face before any typeface
 * exists, so the other methods can count on a scalable font and a height above zero. Measuring or
 * placing a text first runs kernPairsOf(), which loads missing left glyphs through
 * loadGlyphIfPossible() and adds the kerning of new pairs; only then does the base class do its
 * sums. The two sets only grow and keep that pass from repeating work.
 */
#include "FontFileTypeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
    /** One point of an outline in the typeface's units: the font height is 1 and y
        grows downwards, as in the framework's paths. */
    juce::Point<float> pointOf (const FT_Outline& outline, int index, float scale)
    {
        // FreeType's y grows upwards, hence the minus: in a face 2000 units high, the point (500,
        // 1000) becomes (0.25, -0.5).
        return { scale * (float) outline.points[index].x, -scale * (float) outline.points[index].y };
    }

    juce::Point<float> midpoint (juce::Point<float> a, juce::Point<float> b)
    {
        return { (a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f };
    }

    /** A TrueType or CFF outline as a path. Between two quadratic control points lies
        an implied point on the curve, halfway; a contour that starts off the curve
        starts at its last point, or halfway to it. False for a malformed cubic run. */
    bool appendOutline (juce::Path& path, const FT_Outline& outline, float scale)
    {
        int first = 0;

        for (int c = 0; c < outline.n_contours; ++c)
        {
            const int last = outline.contours[c];
            const auto tagOf = [&] (int i) { return FT_CURVE_TAG (outline.tags[i]); };

            // Contour ends are indices into the points, so they are checked before any tag or
            // point is read. An empty contour is refused too.
            if (last < first || last >= outline.n_points)
                return false;

            // A stored point used as the start leaves the range from..to, so the loop does not
            // draw it again. A midpoint is no stored point and leaves the range whole: with conic
            // points 0 to 3 the contour starts between 3 and 0, and the loop still visits all
            // four.
            juce::Point<float> start;
            int from = first, to = last;

            if (tagOf (first) != FT_CURVE_TAG_CONIC)
                start = pointOf (outline, from++, scale);
            else if (tagOf (last) == FT_CURVE_TAG_ON)
                start = pointOf (outline, to--, scale);
            else
                start = midpoint (pointOf (outline, first, scale), pointOf (outline, last, scale));

            path.startNewSubPath (start);

            bool hasControl = false;   // a quadratic control point waits for its end
            juce::Point<float> control;

            for (int i = from; i <= to; ++i)
            {
                const auto p = pointOf (outline, i, scale);

                if (tagOf (i) == FT_CURVE_TAG_ON)
                {
                    if (hasControl)
                        path.quadraticTo (control, p);
                    else
                        path.lineTo (p);

                    hasControl = false;
                }
                else if (tagOf (i) == FT_CURVE_TAG_CONIC)
                {
                    // Two controls in a row: with (0, 0) waiting and (1, 0) arriving, the curve
                    // ends at (0.5, 0) and the second control waits in its turn.
                    if (hasControl)
                        path.quadraticTo (control, midpoint (control, p));

                    control = p;
                    hasControl = true;
                }
                else
                {
                    // two cubic control points, then the end: the next on-curve point or the start
                    if (hasControl || i + 1 > to || tagOf (i + 1) != FT_CURVE_TAG_CUBIC)
                        return false;

                    // A cubic run that closes the contour has no stored end: with controls at 4
                    // and 5 and to = 5, i + 2 is 6, past the range, so the curve ends at the
                    // start.
                    const auto end = i + 2 <= to ? pointOf (outline, i + 2, scale) : start;

                    if (i + 2 <= to && tagOf (i + 2) != FT_CURVE_TAG_ON)
                        return false;

                    path.cubicTo (p, pointOf (outline, i + 1, scale), end);
                    i += 2;
                }
            }

            // A control left over after the last point bends the closing segment; without this the
            // contour would close with a straight line.
            if (hasControl)
                path.quadraticTo (control, start);

            path.closeSubPath();
            first = last + 1;
        }

        return true;
    }

    // Left character in the upper half, right in the lower: 'A' (0x41) before 'V' (0x56) gives
    // 0x4100000056, and "VA" another key. The 32-bit casts stop a negative wide character from
    // spreading its sign bits into the other half.
    std::uint64_t pairKey (juce::juce_wchar left, juce::juce_wchar right)
    {
        return ((std::uint64_t) (std::uint32_t) left << 32) | (std::uint32_t) right;
    }
}

//==============================================================================
struct FontFileTypeface::Face
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // The face is released before the library it belongs to. Either can still be null when open()
    // gives up early.
    ~Face()
    {
        if (face != nullptr)
            FT_Done_Face (face);

        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    /** The face's units per font height: its ascender to its descender. */
    float height() const { return (float) (face->ascender - face->descender); }

    FT_UInt glyphIndexOf (juce::juce_wchar c) const { return FT_Get_Char_Index (face, (FT_ULong) c); }
};

juce::Typeface::Ptr FontFileTypeface::open (const juce::File& file, int faceIndex)
{
    auto face = std::make_unique<Face>();

    // Each early return from here on destroys the Face, and with it whatever was opened so far.
    // FreeType takes a negative index as a mere probe of the file, so it is refused beforehand.
    if (faceIndex < 0 || FT_Init_FreeType (&face->library) != 0)
        return nullptr;

    if (FT_New_Face (face->library, file.getFullPathName().toRawUTF8(), faceIndex, &face->face) != 0)
        return nullptr;

    const auto* f = face->face;

    // The height divides every coordinate, advance and kerning value later on, so a face where it
    // is zero or negative is turned down here.
    if ((f->face_flags & FT_FACE_FLAG_SCALABLE) == 0 || f->ascender - f->descender <= 0)
        return nullptr;

    // Characters are looked up by their Unicode value; a face without a Unicode map, such as some
    // symbol fonts, uses its first map instead.
    if (FT_Select_Charmap (face->face, FT_ENCODING_UNICODE) != 0 && f->num_charmaps > 0)
        FT_Set_Charmap (face->face, f->charmaps[0]);

    return new FontFileTypeface (std::move (face));
}

FontFileTypeface::FontFileTypeface (std::unique_ptr<Face> f)
    : face (std::move (f))
{
    const auto* ft = face->face;
    // The ascent is a share of the height: an ascender of 1500 and a descender of -500 give 0.75.
    setCharacteristics (juce::String::fromUTF8 (ft->family_name != nullptr ? ft->family_name : ""),
                        juce::String::fromUTF8 (ft->style_name != nullptr ? ft->style_name : ""),
                        (float) ft->ascender / face->height(), L' ');
}

FontFileTypeface::~FontFileTypeface() = default;

bool FontFileTypeface::loadGlyphIfPossible (juce::juce_wchar c)
{
    auto* ft = face->face;
    // A character the face lacks gets index 0, the font's "missing glyph" shape, and is loaded
    // like any other.
    const auto index = face->glyphIndexOf (c);

    // the outline in the font's own units, as designed: no hinting, no scaling
    if (FT_Load_Glyph (ft, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
        || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    const auto scale = 1.0f / face->height();
    juce::Path outline;

    // A path left half built by a malformed outline is dropped here and never reaches the
    // typeface. A glyph without contours, such as a space, passes with an empty path and keeps its
    // advance.
    if (! appendOutline (outline, ft->glyph->outline, scale))
        return false;

    addGlyph (c, outline, (float) ft->glyph->metrics.horiAdvance * scale);
    loaded.insert (c);
    return true;
}

void FontFileTypeface::kernPairsOf (const juce::String& text)
{
    auto* ft = face->face;

    if (! FT_HAS_KERNING (ft))
        return;

    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto left = t.getAndAdvance();
        const auto right = *t;

        // The last character has no right neighbour. A pair is marked as seen before its lookup,
        // so one without kerning, or whose glyph fails to load, is not tried again: "AVAV" looks
        // up AV and VA once each.
        if (right == 0 || ! kerned.insert (pairKey (left, right)).second)
            continue;

        // the glyph first: a pair is kept with its left glyph
        if (loaded.count (left) == 0 && ! loadGlyphIfPossible (left))
            continue;

        const auto rightIndex = face->glyphIndexOf (right);
        FT_Vector kerning;

        // Unscaled kerning comes in font units like the outlines, so the same division by the
        // height fits it to them.
        if (rightIndex != 0
            && FT_Get_Kerning (ft, face->glyphIndexOf (left), rightIndex, FT_KERNING_UNSCALED, &kerning) == 0
            && kerning.x != 0)
            addKerningPair (left, right, (float) kerning.x / face->height());
    }
}

float FontFileTypeface::getStringWidth (const juce::String& text)
{
    kernPairsOf (text);
    return CustomTypeface::getStringWidth (text);
}

void FontFileTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphNumbers, juce::Array<float>& xOffsets)
{
    kernPairsOf (text);
    CustomTypeface::getGlyphPositions (text, glyphNumbers, xOffsets);
}
