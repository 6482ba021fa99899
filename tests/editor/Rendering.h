#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

/** Paints a component with its children into a fresh transparent image, as the
    window would show it (software renderer, one pixel per design pixel). */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

/** Whether two colours agree channel by channel within a tolerance. */
inline ::testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance)
{
    const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen())
        && near (actual.getBlue(), expected.getBlue()) && near (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "colour " << actual.toDisplayString (true)
                                         << " is not within " << tolerance << " of "
                                         << expected.toDisplayString (true);
}

/** The amber-to-orange of the knobs' value arc: strong red, little blue. */
inline bool isArcColour (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 200 && c.getBlue() < 100;
}

inline int countPixels (const juce::Image& image, const std::function<bool (juce::Colour)>& matches)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (matches (image.getPixelAt (x, y)))
                ++count;

    return count;
}

#if ! JUCE_MODAL_LOOPS_PERMITTED
namespace juce
{
    // the framework's own step of its message loop: plugins build without modal loops,
    // so runDispatchLoopUntil is not compiled in
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

/** Pumps the message loop for a while, as the running editor would: parameter
    attachments and clicks are delivered there. */
inline void pumpMessages (int milliseconds = 50)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
#else
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
#endif
}

/** Pumps the message loop until the condition holds or the time is up; says which. The
    time is only a bound for a test that fails: a test waits for the event it needs. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        pumpMessages (5);
    }

    return true;
}

/** Pumps the message loop until every message posted before this call has been delivered
    (clicks, attachment updates, menu results): the queue is first in, first out, so a
    marker posted now arrives after them. Whatever a busy machine does to the timing, what
    was already on its way has then arrived. */
inline void pumpUntilHandled()
{
    auto delivered = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([delivered] { delivered->store (true); });
    const bool arrived = pumpUntil ([delivered] { return delivered->load(); });
    EXPECT_TRUE (arrived) << "the message loop delivered nothing for 10 s";
}

#ifdef ZIROD_PREVIEW_DIR
/** Writes a picture for people to look at into the build's preview folder. */
inline void writePng (const juce::Image& image, const juce::String& name)
{
    const auto file = juce::File (ZIROD_PREVIEW_DIR).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

    const auto readBack = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (readBack.getWidth(), image.getWidth());
    EXPECT_EQ (readBack.getHeight(), image.getHeight());
}
#endif
