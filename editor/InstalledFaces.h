#pragma once

#include <juce_graphics/juce_graphics.h>

/** The installed typefaces, found by family and style name through fontconfig's index
    of the system's fonts, and read from their own files (FontFileTypeface).

    The framework, asked for a family by name on Linux, first reads every font file in
    every font folder to learn their names, once per process; fontconfig keeps those
    names in its caches, so only the chosen file is opened. A face counts when its own
    names (FreeType's, which the framework goes by) are the family and style asked for:
    the same face the framework would have drawn. */
namespace tarn::installed
{

    /** The family's face in the style; when the family has no such style, its
    "Regular" face, else its first face, as the framework falls back. Nothing when no
    installed file holds a face of the family that FreeType can read. */
    juce::Typeface::Ptr face (const juce::String& family, const juce::String& style);

}   // namespace tarn::installed
