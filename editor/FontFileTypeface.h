#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <unordered_set>

/** A typeface read straight from one font file with FreeType, drawn as the framework
    draws the system's own typefaces on Linux: the same outlines, advances and kerning,
    normalised to a height of 1.

    It differs in when the work is done. The framework's typeface, asked for a glyph,
    also looks up that glyph's kerning against every character of the font (thousands
    of lookups per glyph); this one looks a pair up the first time the pair is set in a
    text. And opening it reads only its own file, not every font installed.

    Like every typeface of the framework, it is used on the message thread. */
class FontFileTypeface final : public juce::CustomTypeface
{
public:
    /** The face at the index of the file (a font collection holds several), or nothing
        when FreeType cannot read it as a scalable font. */
    static juce::Typeface::Ptr open (const juce::File& file, int faceIndex);

    ~FontFileTypeface() override;

    float getStringWidth (const juce::String&) override;
    void getGlyphPositions (const juce::String&, juce::Array<int>& glyphNumbers, juce::Array<float>& xOffsets) override;

protected:
    bool loadGlyphIfPossible (juce::juce_wchar) override;

private:
    struct Face;

    explicit FontFileTypeface (std::unique_ptr<Face>);

    /** Adds the kerning of every neighbouring pair in the text not seen before. */
    void kernPairsOf (const juce::String& text);

    std::unique_ptr<Face> face;
    std::unordered_set<juce::juce_wchar> loaded;   // characters whose glyph is in the typeface
    std::unordered_set<std::uint64_t> kerned;   // pairs already looked up

    JUCE_DECLARE_NON_COPYABLE (FontFileTypeface)
};
