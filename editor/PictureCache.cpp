#include "PictureCache.h"

#include <cmath>

void PictureCache::draw (juce::Graphics& g, int width, int height, float opacity, const Painter& painter)
{
    if (width <= 0 || height <= 0)
        return;

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto pixelWidth = (int) std::ceil ((float) width * pixelScale);
    const auto pixelHeight = (int) std::ceil ((float) height * pixelScale);

    if (pixelWidth <= 0 || pixelHeight <= 0)
        return;

    if (image.isNull() || pixelScale != scale
        || image.getWidth() != pixelWidth || image.getHeight() != pixelHeight)
    {
        image = juce::Image (juce::Image::ARGB, pixelWidth, pixelHeight, true, juce::SoftwareImageType());
        scale = pixelScale;

        juce::Graphics cacheGraphics (image);
        cacheGraphics.addTransform (juce::AffineTransform::scale (pixelScale));
        painter (cacheGraphics);
    }

    // back to the caller's coordinates: together with the context's own scale this is
    // no scale at all, so the renderer copies the pixels as they are
    const juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (opacity);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / pixelScale));
}

void PictureCache::clear()
{
    image = {};
    scale = 0.0f;
}
