#pragma once

#include "PluginProcessor.h"
#include "RiserDisplay.h"
#include "TarnLookAndFeel.h"

#include "HostLog.h"
#include "Rendering.h"

#include <gtest/gtest.h>

#include <initializer_list>

/** Reaches the display's drag state and its menu result, as a user's mouse would. */
struct RiserDisplayTestAccess
{
    static RiserDisplay::Hit drag (const RiserDisplay& d) { return d.drag; }
    static RiserDisplay::Hit hover (const RiserDisplay& d) { return d.hover; }
    static void presetChosen (RiserDisplay& d, int result) { d.presetChosen (result); }
};

/** A curve from (x, y, bend) triples, as written in a table. */
inline riser::CurveShape curveOf (std::initializer_list<std::array<float, 3>> points)
{
    return riser::CurveShape::fromPoints (points);
}

/** A display at the editor's size on a processor of its own, with the editor's look. */
struct DisplayFixture : ::testing::Test
{
    static constexpr int kWidth = 948;
    static constexpr int kHeight = 184;

    DisplayFixture()
    {
        display.setLookAndFeel (&lookAndFeel);
        display.setSize (kWidth, kHeight);
        display.refresh();
    }

    ~DisplayFixture() override
    {
        display.setLookAndFeel (nullptr);
    }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }

    void setPlain (const char* id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
        ParameterMirror::pollAll();   // as the loop's next turn would, before any paint
    }

    float raw (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    /** A riser sounding as the audio thread would publish it, then one tick of the display. */
    void sound (float start, float end, float position, bool upAndBack = false, bool returning = false)
    {
        processor.sweepStartNote = start;
        processor.sweepEndNote = end;
        processor.sweepUpAndBack = upAndBack;
        processor.sweepReturning = returning;
        processor.sweepPosition = position;
        display.refresh();
    }

    /** The last riser has ended. */
    void silence()
    {
        processor.sweepPosition = -1.0f;
        display.refresh();
    }

    /** No riser sounds and the target is the start note of the last one: a flat course. */
    void flatCourseAt (float note)
    {
        sound (note, note + 12.0f, 0.5f);
        silence();
        setPlain ("targetMode", 1.0f);
        setPlain ("target", note - 24.0f);
        display.refresh();
    }

    void drawCurve (const riser::CurveShape& c)
    {
        processor.setCurve (c);
        setPlain ("curveMode", 1.0f);
        display.refresh();
    }

    RiserDisplay::Plot plot() const { return display.plot(); }

    /** Where a curve coordinate (progress, sweep position) is drawn. */
    juce::Point<float> at (float curveProgress, float sweep) const { return plot().curvePosition (curveProgress, sweep); }

    juce::MouseEvent event (juce::Point<float> position, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &display, &display, now, position, now, clicks, false };
    }

    static juce::ModifierKeys left() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }
    static juce::ModifierKeys right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }
    static juce::ModifierKeys shiftLeft()
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    }

    /** Press at one place, drag to another and let go, as one gesture of the left button. */
    void dragFromTo (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = left())
    {
        display.mouseDown (event (from, mods));
        display.mouseDrag (event (to, mods));
        display.mouseUp (event (to, mods));
    }

    void doubleClick (juce::Point<float> position)
    {
        display.mouseDoubleClick (event (position, left(), 2));
    }

    /** The display painted over the editor's dark backdrop, as the window shows it. */
    juce::Image paintOverBackdrop()
    {
        juce::Image image (juce::Image::ARGB, display.getWidth(), display.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff0a2147));
        display.paintEntireComponent (g, true);
        return image;
    }

    ZereRiserProcessor processor;
    TarnLookAndFeel lookAndFeel;
    RiserDisplay display { processor };
};
