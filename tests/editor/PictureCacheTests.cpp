/*
 * Checks a picture cache against direct drawing: the same painter runs straight into one image and
 * through the cache into another, and the two are compared pixel by pixel. Painters count their
 * calls, which shows when the cache reuses its picture and when it paints anew. The last test
 * starts the painting with paintInBackground and then takes the result with draw, in that order.
 */
#include "PictureCache.h"

#include "Rendering.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
    // a drawing with soft gradients, hard edges and text: what the backdrop is made of
    void drawPicture (juce::Graphics& g)
    {
        juce::ColourGradient glow (juce::Colour (0xff12386e), 100.0f, 0.0f, juce::Colour (0xff061430), 100.0f, 120.0f, true);
        glow.addColour (0.55, juce::Colour (0xff0a2147));
        g.setGradientFill (glow);
        g.fillAll();

        g.setColour (juce::Colour (0xffff7a2a));
        g.fillRect (0.0f, 0.0f, 200.0f, 3.0f);
        g.fillEllipse (20.5f, 30.25f, 40.0f, 40.0f);

        g.setColour (juce::Colours::white);
        g.setFont (18.0f);
        g.drawText ("Zirod", 70, 40, 120, 30, juce::Justification::centredLeft);
    }

    /** The picture at a scale, drawn straight or through the cache. */
    juce::Image paintAt (float scale, PictureCache* cache, int* paints = nullptr)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (200 * scale), juce::roundToInt (100 * scale), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        // The cache is told only the size of 200 by 100; the scale reaches it through this
        // transform alone.
        g.addTransform (juce::AffineTransform::scale (scale));

        if (cache == nullptr)
        {
            drawPicture (g);
        }
        else
        {
            cache->draw (g, 200, 100, 1.0f, [paints] (juce::Graphics& picture) {
                if (paints != nullptr)
                    ++*paints;

                drawPicture (picture);
            });
        }

        return image;
    }

    // Gives the worst difference in one channel, 0 to 255, over the area of a; b must be at least
    // as large.
    int largestDifference (const juce::Image& a, const juce::Image& b)
    {
        int largest = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                      std::abs (p.getBlue() - q.getBlue()));
                // jmax takes at most four values, so alpha gets a call of its own.
                largest = juce::jmax (largest, std::abs (p.getAlpha() - q.getAlpha()));
            }

        return largest;
    }
}

TEST (PictureCache, ShowsTheDrawingItselfAtEveryScale)
{
    // The last scale gives uneven sizes: 200 × 1.259 is 251.8 and becomes 252, 100 × 1.259 becomes
    // 126.
    for (float scale : { 1.0f, 0.75f, 2.0f, 1234.0f / 980.0f })
    {
        SCOPED_TRACE (scale);
        PictureCache cache;
        const auto direct = paintAt (scale, nullptr);
        const auto cached = paintAt (scale, &cache);

        ASSERT_EQ (cached.getBounds(), direct.getBounds());
        // A step of 1 is allowed because the cached picture passes through a second image, where
        // blending can round differently.
        EXPECT_LE (largestDifference (cached, direct), 1);

        // one output pixel per image pixel: nothing is resampled
        EXPECT_EQ (cache.getImage().getBounds(), direct.getBounds());
    }
}

TEST (PictureCache, DrawsAgainOnlyWhenThePixelScaleChanges)
{
    PictureCache cache;
    int paints = 0;

    paintAt (1.0f, &cache, &paints);
    paintAt (1.0f, &cache, &paints);
    EXPECT_EQ (paints, 1);

    paintAt (2.0f, &cache, &paints);
    paintAt (2.0f, &cache, &paints);
    EXPECT_EQ (paints, 2);

    // Going back to the first scale paints again, so only the latest picture is kept.
    paintAt (1.0f, &cache, &paints);
    EXPECT_EQ (paints, 3);

    // Once cleared, even an unchanged scale has to paint again.
    cache.clear();
    paintAt (1.0f, &cache, &paints);
    EXPECT_EQ (paints, 4);
}

TEST (PictureCache, DrawsAtTheOpacityGiven)
{
    PictureCache cache;
    juce::Image image (juce::Image::ARGB, 20, 20, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);

    // White at 0.11 over black gives 0.11 × 255 = 28.05, hence the 28 expected below.
    cache.draw (g, 20, 20, 0.11f, [] (juce::Graphics& picture) { picture.fillAll (juce::Colours::white); });

    EXPECT_TRUE (coloursMatch (image.getPixelAt (10, 10), juce::Colour (28, 28, 28), 1));
}

TEST (PictureCache, ANothingSizedPictureDrawsNothing)
{
    PictureCache cache;
    juce::Image image (juce::Image::ARGB, 20, 20, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    int paints = 0;

    // A zero or negative side is enough: the painter is not called and no image is made.
    cache.draw (g, 0, 20, 1.0f, [&paints] (juce::Graphics&) { ++paints; });
    cache.draw (g, 20, -1, 1.0f, [&paints] (juce::Graphics&) { ++paints; });

    EXPECT_EQ (paints, 0);
    EXPECT_TRUE (cache.getImage().isNull());
}

TEST (PictureCache, APicturePaintedInTheBackgroundIsTheOnePaintedOnTheSpot)
{
    // gradients and edges, no text: what another thread may paint
    const auto shapes = [] (juce::Graphics& g) {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x808fe0ff), 60.0f, 40.0f, juce::Colour (0x008fe0ff), 160.0f, 40.0f, true));
        g.fillEllipse (10.0f, 5.0f, 150.0f, 90.0f);
        g.setColour (juce::Colour (0xffff7a2a));
        juce::Path star;
        star.addStar ({ 100.0f, 50.0f }, 7, 20.0f, 45.0f, 0.3f);
        g.strokePath (star, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        g.fillRect (20.25f, 60.5f, 100.0f, 3.0f);
    };

    // Half opacity makes sure that a picture from the background is faded just like one painted on
    // the spot.
    const auto drawnAt = [] (PictureCache& cache, float scale, const PictureCache::Painter& painter) {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (200 * scale), juce::roundToInt (100 * scale), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        cache.draw (g, 200, 100, 0.5f, painter);
        return image;
    };

    // what the calling thread adds when it takes the picture (the backdrop's texts)
    const auto finish = [] (juce::Graphics& g) {
        g.setColour (juce::Colour (0xccffffff));
        g.fillEllipse (120.5f, 20.25f, 30.0f, 30.0f);
    };

    const auto shapesAndFinish = [&] (juce::Graphics& g) {
        shapes (g);
        finish (g);
    };

    // The last column counts the painter's calls over two draws: 0 when the background picture
    // fits the scale, 1 when it does not, since the second draw then reuses what the first one
    // painted.
    const struct
    {
        float paintedFor, drawnAt;
        bool finished;
        int paintsOnTheSpot;
    } cases[] = {
        { 1.0f, 1.0f, false, 0 },
        { 2.0f, 2.0f, false, 0 },
        { 1.0f, 1.0f, true, 0 },
        { 1.0f, 0.75f, false, 1 },   // painted for another scale: painted again
        { 1.0f, 0.75f, true, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drawnAt);
        // Atomic because the painter may run on another thread, and declared before the caches so
        // that it outlives them.
        std::atomic<int> paintsInTheBackground { 0 };
        int paintsOnTheSpot = 0;

        PictureCache inTheBackground, onTheSpot;
        // The painter for the spot has to include the finishing step, which the background painter
        // leaves to the draw.
        const auto whole = c.finished ? PictureCache::Painter (shapesAndFinish) : PictureCache::Painter (shapes);
        const auto inBackground = [&] (juce::Graphics& g) {
            ++paintsInTheBackground;
            shapes (g);
        };

        if (c.finished)
            inTheBackground.paintInBackground (200, 100, c.paintedFor, inBackground, finish);
        else
            inTheBackground.paintInBackground (200, 100, c.paintedFor, inBackground);

        const auto counted = [&] (juce::Graphics& g) {
            ++paintsOnTheSpot;
            whole (g);
        };
        const auto fromTheBackground = drawnAt (inTheBackground, c.drawnAt, counted);
        // The image of this second draw is not needed; it only shows that nothing is painted
        // twice.
        drawnAt (inTheBackground, c.drawnAt, counted);

        EXPECT_EQ (paintsInTheBackground.load(), 1);
        EXPECT_EQ (paintsOnTheSpot, c.paintsOnTheSpot);
        // The limit is 0 and not the 1 used above: both sides go through a cache, so every pixel
        // must agree.
        EXPECT_EQ (largestDifference (fromTheBackground, drawnAt (onTheSpot, c.drawnAt, whole)), 0);
    }
}
