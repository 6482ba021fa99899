#include "TarnFont.h"

#include "JuceCompat.h"
#include "StandInTypeface.h"

#ifndef ZIROD_READS_FONT_FILES
 #define ZIROD_READS_FONT_FILES 0
#endif

#if ZIROD_READS_FONT_FILES
 #include "InstalledFaces.h"

 #include <array>
 #include <future>
 #include <optional>
 #include <system_error>
#endif

namespace tarn
{

#if ZIROD_READS_FONT_FILES
    namespace
    {
        /** The installed family's faces, each opened from its file when first asked for.
            The family comes first: the framework's font list is never read for it. */
        struct FileFaces
        {
            juce::String family;
            std::array<juce::Typeface::Ptr, 4> byStyle;
            std::array<bool, 4> looked {};

            FileFaces()
            {
                for (const auto* name : { kFamily, kStandInFamily })
                {
                    if (auto regular = installed::face (name, styleName (0)))
                    {
                        family = name;
                        byStyle[0] = regular;
                        looked[0] = true;
                        break;
                    }
                }

                // the other faces the editor draws with: bold and italic
                face (1);
                face (2);
            }

            juce::Typeface::Ptr face (int style)
            {
                const auto i = (size_t) juce::jlimit (0, 3, style);

                if (family.isNotEmpty() && ! looked[i])
                {
                    byStyle[i] = installed::face (family, styleName (style));
                    looked[i] = true;
                }

                return byStyle[i];
            }
        };

        /** The faces, found once per process; on another thread when asked early. They
            go when the framework shuts down, as its own typefaces do, before its count
            of live objects is taken. */
        struct FaceFinder : private juce::DeletedAtShutdown
        {
            std::optional<FileFaces> faces;
            std::future<void> finding;

            ~FaceFinder() override
            {
                if (finding.valid())
                    finding.wait();

                instance() = nullptr;
            }

            static FaceFinder*& instance()
            {
                static FaceFinder* finder = nullptr;
                return finder;
            }
        };

        FaceFinder& finder()
        {
            auto*& finder = FaceFinder::instance();

            if (finder == nullptr)
                finder = new FaceFinder();

            return *finder;
        }

        FileFaces& fileFaces()
        {
            auto& f = finder();

            if (f.finding.valid())
                f.finding.get();   // waits until the other thread has them

            if (! f.faces.has_value())
                f.faces.emplace();

            return *f.faces;
        }
    }
#endif

    void startFindingFaces()
    {
#if ZIROD_READS_FONT_FILES
        auto& f = finder();

        if (f.faces.has_value() || f.finding.valid())
            return;

        try
        {
            f.finding = std::async (std::launch::async, [&f] { f.faces.emplace(); });
        }
        catch (const std::system_error&)
        {
            // no thread to be had: the first font finds them itself
        }
#endif
    }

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
#if ZIROD_READS_FONT_FILES
            if (fileFaces().family.isNotEmpty())
                return fileFaces().family;
#endif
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
#if ZIROD_READS_FONT_FILES
        if (auto face = fileFaces().face (style))
            return juce::Font (face).withHeight (height);
#endif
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
