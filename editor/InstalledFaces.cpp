/*
 * Finds a family's faces in fontconfig's index, then opens candidates with FreeType until one
 * bears the wanted names. face() lists the family once and passes that list to openFace() up to
 * three times, each time with a looser style. Fontconfig's style names only decide which file is
 * tried first; the names read from the opened file decide whether it is taken.
 */
#include "InstalledFaces.h"

#include "FontFileTypeface.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    /** One face that fontconfig lists for a family: where it lives and its style names. */
    struct Listed
    {
        juce::String file;
        int index = 0;
        juce::StringArray styles;
    };

    struct PatternDeleter
    {
        void operator() (FcPattern* p) const { FcPatternDestroy (p); }
    };

    struct ObjectSetDeleter
    {
        void operator() (FcObjectSet* o) const { FcObjectSetDestroy (o); }
    };

    struct FontSetDeleter
    {
        void operator() (FcFontSet* s) const { FcFontSetDestroy (s); }
    };

    // Asks fontconfig for the file, index and style names of each face in the family, in a fixed
    // order. A failed allocation or query gives an empty list, the same as an unknown family.
    std::vector<Listed> listFamily (const juce::String& family)
    {
        std::unique_ptr<FcPattern, PatternDeleter> pattern (FcPatternCreate());
        std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects (FcObjectSetBuild (FC_FILE, FC_INDEX, FC_STYLE, nullptr));

        if (pattern == nullptr || objects == nullptr
            || ! FcPatternAddString (pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*> (family.toRawUTF8())))
            return {};

        std::unique_ptr<FcFontSet, FontSetDeleter> found (FcFontList (nullptr, pattern.get(), objects.get()));
        std::vector<Listed> listed;

        if (found == nullptr)
            return listed;

        for (int i = 0; i < found->nfont; ++i)
        {
            auto* font = found->fonts[i];
            FcChar8* file = nullptr;
            Listed entry;

            // The string belongs to the pattern, so it is copied into the entry before the font
            // set is freed. A face without a file cannot be opened and is left out.
            if (FcPatternGetString (font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
                continue;

            entry.file = juce::String::fromUTF8 (reinterpret_cast<const char*> (file));

            if (FcPatternGetInteger (font, FC_INDEX, 0, &entry.index) != FcResultMatch)
                entry.index = 0;

            FcChar8* style = nullptr;

            // A face can carry several style names, for instance one per language; the loop ends
            // at the first number that has none.
            for (int n = 0; FcPatternGetString (font, FC_STYLE, n, &style) == FcResultMatch; ++n)
                entry.styles.add (juce::String::fromUTF8 (reinterpret_cast<const char*> (style)));

            listed.push_back (std::move (entry));
        }

        // the same face wherever fontconfig happens to list it first
        std::sort (listed.begin(), listed.end(), [] (const Listed& a, const Listed& b) {
            return a.file != b.file ? a.file < b.file : a.index < b.index;
        });
        return listed;
    }

    /** The first listed face whose own names are the family and the style (any style
        when none is given). Faces that fontconfig names by the style come first: of a
        dozen weights only one or two are opened. */
    juce::Typeface::Ptr openFace (const std::vector<Listed>& listed, const juce::String& family,
                                  const juce::String& style)
    {
        // Pointers into the caller's list, which has to stay unchanged while they are in use.
        std::vector<const Listed*> order;

        for (const auto& entry : listed)
            if (style.isNotEmpty() && entry.styles[0].equalsIgnoreCase (style))
                order.push_back (&entry);

        // The rest follow as a fallback, since a file's own style name can differ from
        // fontconfig's first one. For "Bold" among Bold Italic, Bold and Regular, the order is
        // Bold, Bold Italic, Regular.
        for (const auto& entry : listed)
            if (std::find (order.begin(), order.end(), &entry) == order.end())
                order.push_back (&entry);

        // The family has to match exactly, the style in any case. A face that opens but bears
        // other names is released before the next is tried.
        for (const auto* entry : order)
            if (auto typeface = FontFileTypeface::open (juce::File (entry->file), entry->index))
                if (typeface->getName() == family && (style.isEmpty() || typeface->getStyle().equalsIgnoreCase (style)))
                    return typeface;

        return nullptr;
    }
}

namespace tarn::installed
{

    juce::Typeface::Ptr face (const juce::String& family, const juce::String& style)
    {
        const auto listed = listFamily (family);

        if (listed.empty())
            return nullptr;

        // With "Medium" asked of a family that has Regular and Bold, the first pass opens both and
        // takes neither, and the second returns Regular. The empty style comes last because it
        // accepts any face of the family.
        for (const auto& wanted : { style, juce::String ("Regular"), juce::String() })
            if (auto typeface = openFace (listed, family, wanted))
                return typeface;

        return nullptr;
    }

}   // namespace tarn::installed
