#include "TarnFont.h"

#include "JuceCompat.h"
#include "StandInTypeface.h"

namespace tarn
{

    bool standInIsEmbedded()
    {
        return embedded::available();
    }

    juce::String styleName (int style)
    {
        const auto bold = (style & 1) != 0;
        const auto italic = style >= 2;

        if (bold && italic) return "Bold Italic";
        if (italic) return "Italic";
        if (bold) return "Bold";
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
        static const juce::String resolved = []() -> juce::String {
            if (! standInIsEmbedded())
                return firstInstalledFamily ({ kFamily, kStandInFamily });

            embedded::face (0);   // hands the faces to the system before its list is read
            const auto designers = firstInstalledFamily ({ kFamily });
            return designers == kFamily ? designers : juce::String (kStandInFamily);
        }();
        return resolved;
    }

    juce::Font font (float height, int style)
    {
        if (standInIsEmbedded() && family() == kStandInFamily)
            return juce::Font (embedded::face (style)).withHeight (height);

        return zirod::makeFont (family(), styleName (style), height);
    }

    float lineWidth (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement line;
        line.addCurtailedLineOfText (font, text, 0.0f, 0.0f, 1.0e10f, false);
        return line.getBoundingBox (0, -1, true).getWidth();
    }

}   // namespace tarn
