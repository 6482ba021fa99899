#include "TarnFont.h"

#include "JuceCompat.h"

// the Windows build embeds the stand-in's faces; elsewhere the installed family serves
#ifndef ZIROD_EMBEDDED_FONTS
 #define ZIROD_EMBEDDED_FONTS 0
#endif

#if ZIROD_EMBEDDED_FONTS
 #include "ZirodFonts.h"
 #include <vector>
#endif

namespace
{
   #if ZIROD_EMBEDDED_FONTS
    /** Hands the embedded faces to the system for this process only (on Windows a font
        from memory is private to the process and not listed), so that the stand-in is
        then found by its name like an installed family. They stay for the process's life. */
    void registerEmbeddedStandIn()
    {
        static const auto faces = []
        {
            const struct { const char* data; int size; } files[] = {
                { ZirodFonts::LatoRegular_ttf, ZirodFonts::LatoRegular_ttfSize },
                { ZirodFonts::LatoBold_ttf, ZirodFonts::LatoBold_ttfSize },
                { ZirodFonts::LatoItalic_ttf, ZirodFonts::LatoItalic_ttfSize },
                { ZirodFonts::LatoBoldItalic_ttf, ZirodFonts::LatoBoldItalic_ttfSize },
            };

            std::vector<juce::Typeface::Ptr> registered;
            for (const auto& file : files)
                registered.push_back (juce::Typeface::createSystemTypefaceFor (file.data, (size_t) file.size));
            return registered;
        }();

        juce::ignoreUnused (faces);
    }
   #endif
}

namespace tarn
{

bool standInIsEmbedded()
{
    return ZIROD_EMBEDDED_FONTS != 0;
}

juce::String styleName (int style)
{
    const auto bold = (style & 1) != 0;
    const auto italic = style >= 2;

    if (bold && italic) return "Bold Italic";
    if (italic)         return "Italic";
    if (bold)           return "Bold";
    return "Regular";
}

juce::String firstInstalledFamily (const juce::StringArray& families)
{
    const auto installed = juce::Font::findAllTypefaceNames();

    for (const auto& name : families)
        if (installed.contains (name))
            return name;

    return juce::Font::getDefaultSansSerifFontName();
}

const juce::String& family()
{
    // fonts are not installed while the editor is open: one look at the list is enough
    static const juce::String resolved = []() -> juce::String
    {
        if (! standInIsEmbedded())
            return firstInstalledFamily ({ kFamily, kStandInFamily });

       #if ZIROD_EMBEDDED_FONTS
        registerEmbeddedStandIn();
       #endif
        const auto designers = firstInstalledFamily ({ kFamily });
        return designers == kFamily ? designers : juce::String (kStandInFamily);
    }();
    return resolved;
}

juce::Font font (float height, int style)
{
    return zirod::makeFont (family(), styleName (style), height);
}

float lineWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement line;
    line.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);
    return line.getBoundingBox (0, -1, true).getWidth();
}

} // namespace tarn
