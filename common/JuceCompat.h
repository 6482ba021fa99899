#pragma once

// The few framework calls that changed between JUCE 7 (Debian's) and JUCE 8 and
// later. Everything else in the code base uses the plain framework API.

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <limits>

namespace zirod
{

    /** Equal within the framework's default tolerance: an absolute tolerance of the
    smallest normal number, or a relative one of the type's epsilon. JUCE 7 compares
    against the larger signed value, newer versions against the larger magnitude. */
    template <typename Type>
    bool approximatelyEqual (Type a, Type b) noexcept
    {
#if JUCE_MAJOR_VERSION >= 8
        return juce::approximatelyEqual (a, b);
#else
        if (! (std::isfinite (a) && std::isfinite (b)))
            return a == b;

        const auto difference = std::abs (a - b);
        return difference <= std::numeric_limits<Type>::min()
            || difference <= std::numeric_limits<Type>::epsilon() * std::max (std::abs (a), std::abs (b));
#endif
    }

    /** A font by family, style name and height (in the framework's font height units).
    Newer versions describe it through FontOptions; JUCE 7 takes the three directly. */
    inline juce::Font makeFont (const juce::String& family, const juce::String& style, float height)
    {
#if JUCE_MAJOR_VERSION >= 8
        return juce::Font (juce::FontOptions (family, style, height));
#else
        return juce::Font (family, style, height);
#endif
    }

    /** The drawable of an SVG text, or nothing when the text is not an SVG document the
    framework can read. JUCE 7 parses the XML first and hands over the element. */
    inline std::unique_ptr<juce::Drawable> createDrawableFromSVGString (const juce::String& svgText)
    {
#if JUCE_MAJOR_VERSION >= 9
        return juce::Drawable::createFromSVGString (svgText);
#else
        if (auto xml = juce::XmlDocument::parse (svgText))
            return juce::Drawable::createFromSVG (*xml);

        return {};
#endif
    }

}   // namespace zirod
