#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's one typeface. Every text in the editor, drawn by the look-and-feel or
    by a component itself, takes its font from here. */
namespace tarn
{

    /** The family every text asks for first. */
    inline constexpr const char* kFamily = "Avenir Next";

    /** Where that family is not installed (it ships with macOS only): Lato has the same
    open, geometric-humanist feel and comes with regular, bold and italic faces. */
    inline constexpr const char* kStandInFamily = "Lato";

    /** Whether the stand-in's faces travel inside the binary, so that it counts as installed
    everywhere (on Windows, where Lato rarely is). */
    bool standInIsEmbedded();

    /** The face for the framework's style flags: bit 0 bold, 2 or more italic. */
    juce::String styleName (int style);

    /** Starts finding the family's faces on another thread, so that the first font finds
    them ready: the work that needs no text (the window system, the pictures) goes on
    meanwhile. Only where the faces are read from their files (Linux); at most once. */
    void startFindingFaces();

    /** The first of the families that is installed, or the framework's default sans-serif
    when none is: a family that is missing would draw no text at all on Linux. */
    juce::String firstInstalledFamily (const juce::StringArray& families);

    /** "Avenir Next" where it exists, else the stand-in (installed or embedded), else the
    default sans-serif. Decided once per process; on Linux through fontconfig's index,
    so that the framework never reads every installed font file to find it. */
    const juce::String& family();

    /** A fresh font of the editor's family: style 0 plain, 1 bold, 2 italic (3 bold italic).
    On Linux its typeface is the installed face read from its own file (FontFileTypeface),
    opened once per process. */
    juce::Font font (float height, int style);

    /** The width of a text set on one line in a font, whitespace included: what the
    layouts measure when they fit rules and buttons to a label. */
    float lineWidth (const juce::Font& font, const juce::String& text);

}   // namespace tarn
