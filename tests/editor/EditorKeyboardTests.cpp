#include "EditorAccess.h"
#include "OnScreen.h"

#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <thread>

using Access = EditorTestAccess;

namespace
{
    // A voice that only notes which notes the synthesiser gave it.
    struct AnySound : juce::SynthesiserSound
    {
        bool appliesToNote (int) override    { return true; }
        bool appliesToChannel (int) override { return true; }
    };

    struct RecordingVoice : juce::SynthesiserVoice
    {
        bool canPlaySound (juce::SynthesiserSound*) override   { return true; }
        void startNote (int note, float, juce::SynthesiserSound*, int) override { started.push_back (note); }
        void stopNote (float, bool) override                   { ++stopped; clearCurrentNote(); }
        void pitchWheelMoved (int) override                    {}
        void controllerMoved (int, int) override               {}
        void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}

        std::vector<int> started;
        int stopped = 0;
    };

    juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position, bool buttonDown)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto modifiers = buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)
                                          : juce::ModifierKeys();

        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, false);
    }

    /** A processor whose synthesiser plays one recording voice, and its open editor. */
    struct KeyboardOnProcessor : ::testing::Test
    {
        KeyboardOnProcessor()
        {
            auto& synth = ProcessorTestAccess::synth (fixture.processor);
            synth.clearVoices();
            synth.clearSounds();
            voice = static_cast<RecordingVoice*> (synth.addVoice (new RecordingVoice()));
            synth.addSound (new AnySound());
        }

        /** Runs one block without MIDI from the host: the keyboard's notes are merged in. */
        void runBlock()
        {
            juce::MidiBuffer midi;
            fixture.processor.processBlock (fixture.buffer, midi);
        }

        void click (int note)
        {
            auto& keyboard = Access::keyboard (editor);
            const auto key = keyboard.getRectangleForKey (note);
            const juce::Point<float> onKey { key.getCentreX(), key.getBottom() - 10.0f };

            ASSERT_EQ (keyboard.getNoteAndVelocityAtPosition (onKey).note, note);
            keyboard.mouseDown (mouseAt (keyboard, onKey, true));
        }

        void release (int note)
        {
            auto& keyboard = Access::keyboard (editor);
            const auto key = keyboard.getRectangleForKey (note);
            keyboard.mouseUp (mouseAt (keyboard, { key.getCentreX(), key.getBottom() - 10.0f }, false));
        }

        PreparedProcessor fixture;
        RecordingVoice* voice = nullptr;
        ZereRiserEditor editor { fixture.processor };
        OnScreen window { editor };   // keys are found only where the keyboard really shows
    };
}

TEST_F (KeyboardOnProcessor, AClickedKeyStartsARiserAndItsReleaseEndsIt)
{
    for (int note : { 60, 24, 96, 61 })
    {
        SCOPED_TRACE (note);
        voice->started.clear();
        voice->stopped = 0;

        click (note);
        EXPECT_TRUE (fixture.processor.keyboardState.isNoteOn (1, note));

        // the synthesiser gets it as a note-on and gives it to a voice
        runBlock();
        EXPECT_EQ (voice->started, std::vector<int> { note });
        EXPECT_EQ (voice->stopped, 0);

        release (note);
        EXPECT_FALSE (fixture.processor.keyboardState.isNoteOn (1, note));
        runBlock();
        EXPECT_EQ (voice->started, std::vector<int> { note });
        EXPECT_EQ (voice->stopped, 1);
    }
}

TEST_F (KeyboardOnProcessor, NotesFromTheHostLightTheirKeys)
{
    // MIDI input is shown on the keyboard as it is played
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, 0.8f), 0);
    fixture.processor.processBlock (fixture.buffer, midi);

    EXPECT_TRUE (fixture.processor.keyboardState.isNoteOn (1, 72));
    EXPECT_EQ (voice->started, std::vector<int> { 72 });

    // the key is drawn down: its colour turns to the key-down overlay
    auto& keyboard = Access::keyboard (editor);
    const auto key = keyboard.getRectangleForKey (72).toNearestInt();
    juce::Image image;
    const auto keyDown = [&]
    {
        image = render (keyboard);
        return (bool) coloursMatch (image.getPixelAt (key.getCentreX(), key.getBottom() - 20), juce::Colour (0xff8fe0ff), 24);
    };

    EXPECT_TRUE (pumpUntil (keyDown));
    const auto down = image.getPixelAt (key.getCentreX(), key.getBottom() - 20);
    EXPECT_TRUE (coloursMatch (down, juce::Colour (0xff8fe0ff), 24)) << down.toDisplayString (true);

    const auto up = image.getPixelAt (keyboard.getRectangleForKey (76).toNearestInt().getCentreX(), key.getBottom() - 20);
    EXPECT_TRUE (coloursMatch (up, juce::Colour (0xfff4f8ff), 24)) << up.toDisplayString (true);
}
