/*
 * Keeps a painted picture at physical pixel size and blits it until the scale or size changes. The
 * picture is painted inside draw(), or ahead of time on a thread started by paintInBackground();
 * draw() and clear() both collect the thread's result before they touch the image.
 */
#include "PictureCache.h"

#include <cmath>
#include <system_error>

namespace
{
    // Starts from clear pixels, and the transform lets the painter work in unscaled coordinates.
    // The software image type keeps the pixels in plain memory, as this also runs on the
    // background thread.
    juce::Image paintedImage (int pixelWidth, int pixelHeight, float pixelScale, const PictureCache::Painter& painter)
    {
        juce::Image image (juce::Image::ARGB, pixelWidth, pixelHeight, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (pixelScale));
        painter (g);
        return image;
    }

    // Rounds up so that a fraction of a pixel at the edge is not cut off: 101 at a scale of 1.5 is
    // 151.5, so 152.
    int pixelsFor (int size, float pixelScale)
    {
        return (int) std::ceil ((float) size * pixelScale);
    }
}

void PictureCache::draw (juce::Graphics& g, int width, int height, float opacity, const Painter& painter)
{
    if (width <= 0 || height <= 0)
        return;

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelWidth = pixelsFor (width, pixelScale);
    const auto pixelHeight = pixelsFor (height, pixelScale);

    if (pixelWidth <= 0 || pixelHeight <= 0)
        return;

    // Has to come before the test below, so that a picture from the thread is used when it fits
    // and repainted when it does not. It waits if the thread is still painting.
    collectBackgroundPicture();

    // The pixel size alone would not do: a width of 100 gives 101 pixels at scale 1.001 and at
    // 1.005 alike.
    if (image.isNull() || pixelScale != scale
        || image.getWidth() != pixelWidth || image.getHeight() != pixelHeight)
    {
        image = paintedImage (pixelWidth, pixelHeight, pixelScale, painter);
        scale = pixelScale;
    }

    // back to the caller's coordinates: together with the context's own scale this is
    // no scale at all, so the renderer copies the pixels as they are
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (opacity);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / pixelScale));
}

void PictureCache::paintInBackground (int width, int height, float pixelScale, Painter painter)
{
    paintInBackground (width, height, pixelScale, std::move (painter), {});
}

void PictureCache::paintInBackground (int width, int height, float pixelScale, Painter painter, Painter finisher)
{
    const auto pixelWidth = pixelsFor (width, pixelScale);
    const auto pixelHeight = pixelsFor (height, pixelScale);

    // One picture at a time: a request made while another is pending is dropped.
    if (pixelWidth <= 0 || pixelHeight <= 0 || painting.valid())
        return;

    try
    {
        // The painter moves into the task, but whatever it refers to has to live until the picture
        // is collected.
        painting = std::async (std::launch::async, [pixelWidth, pixelHeight, pixelScale, p = std::move (painter)] {
            return paintedImage (pixelWidth, pixelHeight, pixelScale, p);
        });
        paintingScale = pixelScale;
        finishing = std::move (finisher);
    }
    catch (const std::system_error&)
    {
        // no thread to be had: the first draw paints it
    }
}

void PictureCache::collectBackgroundPicture()
{
    if (! painting.valid())
        return;

    image = painting.get();
    scale = paintingScale;

    // The finisher draws over the picture on the collecting thread, in the painter's coordinates,
    // and runs once.
    if (finishing != nullptr)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        finishing (g);
        finishing = nullptr;
    }
}

void PictureCache::clear()
{
    collectBackgroundPicture();   // the thread's picture is out of date too
    image = {};
    scale = 0.0f;
}
