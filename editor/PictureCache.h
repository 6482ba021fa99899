#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <future>

/** A drawing that does not change, kept as an image at the pixel scale it was last
    shown at. While the scale holds, drawing it again is one blit instead of the whole
    drawing; a new scale (the window resized, another screen) draws it once more.

    The image has one pixel per pixel of the output, so what reaches the screen is the
    drawing itself, not a resampled copy.
*/
class PictureCache
{
public:
    using Painter = std::function<void (juce::Graphics&)>;

    /** Draws the picture of the given size (in the caller's coordinates, from its
        origin) at the opacity; the painter draws it into the cache when needed. */
    void draw (juce::Graphics& g, int width, int height, float opacity, const Painter& painter);

    /** Starts painting the picture of the given size at the pixel scale on another
        thread: the next draw takes that image when it is of the size and scale needed
        (waiting for it, if need be), else paints as always. The painter runs alone on
        that thread: it may touch nothing that another thread changes meanwhile (no
        component's state, no text, whose glyphs the framework caches for all threads). */
    void paintInBackground (int width, int height, float pixelScale, Painter painter);

    /** The same, with a second painter that finishes the picture on the calling thread
        when the first draw takes it: the part that another thread may not paint. */
    void paintInBackground (int width, int height, float pixelScale, Painter painter, Painter finisher);

    /** Forgets the image: the next draw paints it anew. */
    void clear();

    /** The cached image, empty until the first draw. */
    const juce::Image& getImage() const noexcept { return image; }

private:
    /** Takes the picture painted in the background, when there is one. */
    void collectBackgroundPicture();

    juce::Image image;
    float scale = 0.0f;

    std::future<juce::Image> painting;
    float paintingScale = 0.0f;
    Painter finishing;
};
