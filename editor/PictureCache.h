#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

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

    /** Forgets the image: the next draw paints it anew. */
    void clear();

    /** The cached image, empty until the first draw. */
    const juce::Image& getImage() const noexcept { return image; }

private:
    juce::Image image;
    float scale = 0.0f;
};
