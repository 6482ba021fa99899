/*
 * Follows notes from the on-screen keyboard, the host and the computer keys through keyboardState,
 * and for the first two on into a block and the synthesiser, where a recording voice notes what
 * arrives. The first tests call the mouse handlers directly; the later ones send real X input,
 * which needs a showing window and the right keyboard focus. Such input arrives through the
 * message loop, so each step waits for its effect before the next begins. Waiting for a visible
 * effect also keeps a "no note" check from passing merely because the key has not arrived yet.
 */
#include "EditorAccess.h"
#include "OnScreen.h"
#include "XInput.h"

#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using Access = EditorTestAccess;

namespace
{
    // A voice that only notes which notes the synthesiser gave it.
    struct AnySound : juce::SynthesiserSound
    {
        bool appliesToNote (int) override { return true; }
        bool appliesToChannel (int) override { return true; }
    };

    struct RecordingVoice : juce::SynthesiserVoice
    {
        bool canPlaySound (juce::SynthesiserSound*) override { return true; }
        void startNote (int note, float, juce::SynthesiserSound*, int) override { started.push_back (note); }
        void stopNote (float, bool) override
        {
            ++stopped;
            // Marks the voice as free again. Without it the synthesiser would take the voice for
            // busy and have to steal it for the next note.
            clearCurrentNote();
        }
        void pitchWheelMoved (int) override {}
        void controllerMoved (int, int) override {}
        void renderNextBlock (juce::AudioBuffer<float>&, int, int) override {}

        // Keeps order and repeats, so a note started twice shows as two entries.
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
        // Runs after the members below are built, so the editor is already open when the
        // processor's own voices are replaced. The synthesiser owns the new voice; the pointer is
        // for reading its record. With one voice, tests hold one note at a time.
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
            // Ten pixels above the lower edge, because black keys cover the upper part of the
            // white ones and the centre of a white key could hit a neighbour.
            const juce::Point<float> onKey { key.getCentreX(), key.getBottom() - 10.0f };

            // Checks the geometry first, so a wrong note later is not blamed on the press itself.
            ASSERT_EQ (keyboard.getNoteAndVelocityAtPosition (onKey).note, note);
            keyboard.mouseDown (mouseAt (keyboard, onKey, true));
        }

        void release (int note)
        {
            auto& keyboard = Access::keyboard (editor);
            const auto key = keyboard.getRectangleForKey (note);
            keyboard.mouseUp (mouseAt (keyboard, { key.getCentreX(), key.getBottom() - 10.0f }, false));
        }

        // The order matters: the editor refers to the processor and the window to the editor, and
        // destruction runs the other way round.
        PreparedProcessor fixture;
        RecordingVoice* voice = nullptr;
        ZereRiserEditor editor { fixture.processor };
        OnScreen window { editor };   // keys are found only where the keyboard really shows
    };
}

TEST_F (KeyboardOnProcessor, AClickedKeyStartsARiserAndItsReleaseEndsIt)
{
    // Three C keys far apart and one black key, 61, whose rectangle is shorter than theirs.
    for (int note : { 60, 24, 96, 61 })
    {
        SCOPED_TRACE (note);
        voice->started.clear();
        voice->stopped = 0;

        click (note);
        // The keyboard state changes with the click, but the voice hears of it only when the next
        // block is processed.
        EXPECT_TRUE (fixture.processor.keyboardState.isNoteOn (1, note));

        // the synthesiser gets it as a note-on and gives it to a voice
        runBlock();
        EXPECT_EQ (voice->started, std::vector<int> { note });
        EXPECT_EQ (voice->stopped, 0);

        release (note);
        EXPECT_FALSE (fixture.processor.keyboardState.isNoteOn (1, note));
        runBlock();
        // Still a single entry: the release must not start the note again.
        EXPECT_EQ (voice->started, std::vector<int> { note });
        EXPECT_EQ (voice->stopped, 1);
    }
}

TEST_F (KeyboardOnProcessor, NotesFromTheHostLightTheirKeys)
{
    // MIDI input is shown on the keyboard as it is played, by the editor's next timer step
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, 0.8f), 0);
    fixture.processor.processBlock (fixture.buffer, midi);

    EXPECT_TRUE (pumpUntil ([this] { return fixture.processor.keyboardState.isNoteOn (1, 72); }));
    EXPECT_EQ (voice->started, std::vector<int> { 72 });

    // the key is drawn down: its colour turns to the key-down overlay
    auto& keyboard = Access::keyboard (editor);
    const auto key = keyboard.getRectangleForKey (72).toNearestInt();
    juce::Image image;
    // Keeps its last rendering in image, so once the wait succeeds the pixels read below come from
    // the very frame in which the key was down.
    const auto keyDown = [&] {
        image = render (keyboard);
        return (bool) coloursMatch (image.getPixelAt (key.getCentreX(), key.getBottom() - 20), juce::Colour (0xff8fe0ff), 24);
    };

    EXPECT_TRUE (pumpUntil (keyDown));
    const auto down = image.getPixelAt (key.getCentreX(), key.getBottom() - 20);
    EXPECT_TRUE (coloursMatch (down, juce::Colour (0xff8fe0ff), 24)) << down.toDisplayString (true);

    // Key 76 was not played. Reading it in the same frame shows that the colour marks the played
    // key and not the whole keyboard.
    const auto up = image.getPixelAt (keyboard.getRectangleForKey (76).toNearestInt().getCentreX(), key.getBottom() - 20);
    EXPECT_TRUE (coloursMatch (up, juce::Colour (0xfff4f8ff), 24)) << up.toDisplayString (true);
}

//==============================================================================
// The computer keys, driven as a user's: real X input to a real window.
namespace
{
    constexpr int kKeyA = 48;   // "a" plays C3 from the base octave 4

    juce::Point<int> screenCentre (juce::Component& c)
    {
        return c.getScreenBounds().getCentre();
    }

    struct KeysOnScreen : KeyboardOnProcessor
    {
        KeysOnScreen()
        {
            // X input goes to what is really on the screen, so no test may start before the window
            // is there.
            EXPECT_TRUE (pumpUntil ([this] { return editor.isShowing() && editor.getPeer() != nullptr; }));
        }

        ~KeysOnScreen() override
        {
            // nothing stays held for the next test
            xinput::keyUp ("a");
            // The body of this destructor runs before the base class's members are destroyed, so
            // the release still reaches a living editor. It matters when an ASSERT ends a test
            // with the key down.
            pumpMessages (20);
        }

        bool noteOn() const { return fixture.processor.keyboardState.isNoteOn (1, kKeyA); }

        /** Presses "a", says whether C3 sounded, and lets go again. */
        bool keyPlays()
        {
            xinput::keyDown ("a");
            const auto played = pumpUntil ([this] { return noteOn(); }, 3000);
            xinput::keyUp ("a");
            // Waits for the note to end, so the next call cannot mistake the old note for its own.
            EXPECT_TRUE (pumpUntil ([this] { return ! noteOn(); }, 3000));
            return played;
        }

        juce::Slider& knob (size_t i) { return Access::knob (editor, i).slider; }

        float plain (const char* id) { return fixture.processor.apvts.getRawParameterValue (id)->load(); }
    };
}

TEST_F (KeysOnScreen, KeysPlayAfterAKnobIsTurnedOrAnotherControlIsClicked)
{
    struct Touch
    {
        const char* what;
        std::function<void()> touch;
        std::function<bool()> done;   // the control has reacted
    };

    const float toneBefore = plain ("tone");
    auto& display = Access::display (editor);
    auto& rosa = *Access::noiseButtons (editor).getChildComponent (1);

    // The knob drag starts 10 pixels above the slider's centre because the value box takes up the
    // lowest 20: this puts it in the middle of the dial. Dragging up raises the value. The display
    // has no parameter to watch, so its done is simply true.
    const Touch touches[] = {
        { "a knob dragged upwards",
          [&] { const auto c = screenCentre (knob (0)) - juce::Point<int> (0, 10);
                xinput::dragFromTo (c, c - juce::Point<int> (0, 40)); },
          [&] { return plain ("tone") > toneBefore; } },
        { "a choice button clicked",
          [&] { xinput::clickAt (screenCentre (rosa)); },
          [&] { return plain ("noise") == 1.0f; } },
        { "the curve display clicked",
          [&] { xinput::clickAt (screenCentre (display)); },
          [&] { return true; } },
        { "the tempo bar dragged",
          [&] { const auto c = screenCentre (Access::tempoSlider (editor));
                xinput::dragFromTo (c, c + juce::Point<int> (30, 0)); },
          [&] { return plain ("tempo") > 120.0f; } },
    };

    for (const auto& t : touches)
    {
        SCOPED_TRACE (t.what);
        t.touch();
        // A touch that missed its control would prove nothing about the focus, so the test stops
        // there.
        ASSERT_TRUE (pumpUntil (t.done));
        pumpMessages (20);
        EXPECT_TRUE (keyPlays());
    }
}

TEST_F (KeysOnScreen, TypingIntoAValueBoxPlaysNothingAndKeysPlayAgainAfterwards)
{
    // the value box under the knob: a click opens it for typing
    auto& slider = knob (2);
    // The lowest 10 pixels of the slider lie within the value box, so the click misses the dial.
    const auto box = slider.getScreenBounds().removeFromBottom (10).getCentre();
    xinput::clickAt (box);
    ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr; }));

    auto* textBox = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
    ASSERT_TRUE (slider.isParentOf (textBox));

    xinput::keyDown ("a");
    // Once the letter is in the box the key press has been handled, and the missing note below
    // means something.
    ASSERT_TRUE (pumpUntil ([&] { return textBox->getText().endsWithChar ('a'); }));
    EXPECT_FALSE (noteOn());
    xinput::keyUp ("a");
    pumpMessages (20);
    EXPECT_FALSE (noteOn());

    // Escape leaves the box as it was; the keys play again
    xinput::typeKey ("Escape");
    ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) == nullptr; }));
    // The typed letter was discarded, and the cutoff still has its initial value.
    EXPECT_FLOAT_EQ (plain ("cutoff"), 900.0f);
    EXPECT_TRUE (keyPlays());
}

TEST (KeysInAWindow, WhenTheWindowAroundTheEditorTakesTheFocusTheKeysPlay)
{
    // as the standalone's window does when it is activated: it focuses itself
    PreparedProcessor fixture;
    juce::Component window;
    window.setWantsKeyboardFocus (true);
    ZereRiserEditor editor { fixture.processor };
    window.setSize (editor.getWidth(), editor.getHeight());
    window.addAndMakeVisible (editor);
    OnScreen onScreen { window };
    ASSERT_TRUE (pumpUntil ([&] { return window.getPeer() != nullptr && editor.isShowing(); }));

    xinput::moveTo (screenCentre (editor));
    window.grabKeyboardFocus();
    // False leaves child components out: the editor itself must hold the focus that the window was
    // given a line earlier.
    ASSERT_TRUE (pumpUntil ([&] { return editor.hasKeyboardFocus (false); }));

    xinput::keyDown ("a");
    EXPECT_TRUE (pumpUntil ([&] { return fixture.processor.keyboardState.isNoteOn (1, kKeyA); }, 3000));
    xinput::keyUp ("a");
    EXPECT_TRUE (pumpUntil ([&] { return ! fixture.processor.keyboardState.isNoteOn (1, kKeyA); }, 3000));
}

TEST_F (KeysOnScreen, TypedValuesInTheValueBoxesMeanWhatTheySay)
{
    struct Typing
    {
        size_t knob;
        const char* parameterID;
        const char* typed;
        float expected;   // plain value; NaN: what was there before stays
        const char* shown;   // the box afterwards
    };

    // No parameter value can be mistaken for NaN. It is unequal even to itself, so the loop has to
    // ask with isnan.
    const auto keep = std::numeric_limits<float>::quiet_NaN();

    // The rows build on each other: "abc" keeps the 3000 typed before it. They cover a decimal
    // comma, units that scale the number (800 ms is stored as 0.8 seconds, 3k as 3000), a sign
    // shown as a word (-40 becomes -0.4 and reads "Früh 40 %"), and "Spaet" accepted for "Spät".
    const Typing typings[] = {
        { 2, "cutoff", "1,5 kHz", 1500.0f, "1.5 kHz" },
        { 2, "cutoff", "3k", 3000.0f, "3.0 kHz" },
        { 2, "cutoff", "abc", keep, "3.0 kHz" },
        { 9, "release", "800 ms", 0.8f, "800 ms" },
        { 9, "release", "1,2 s", 1.2f, "1.20 s" },
        { 5, "curve", "-40", -0.4f, "Früh 40 %" },
        { 5, "curve", "Spaet 30", 0.3f, "Spät 30 %" },
        { 11, "gain", "-3,5 dB", -3.5f, "-3.5 dB" },
        { 0, "tone", "12,5 %", 0.125f, "12 %" },   // ties go to the even neighbour
        { 0, "tone", "lauter", keep, "12 %" },
    };

    for (const auto& t : typings)
    {
        SCOPED_TRACE (t.typed);
        auto& slider = knob (t.knob);
        const auto before = plain (t.parameterID);

        // a click on the box under the knob opens it for typing
        xinput::clickAt (slider.getScreenBounds().removeFromBottom (10).getCentre());
        ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr; }));

        // Selects the old text so that the typing replaces it instead of being added to it.
        xinput::typeKey ("a", { "Control_L" });
        xinput::typeText (t.typed);
        xinput::typeKey ("Return");
        ASSERT_TRUE (pumpUntil ([] { return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) == nullptr; }));
        pumpMessages (20);

        if (std::isnan (t.expected))
            EXPECT_EQ (plain (t.parameterID), before);
        else
            EXPECT_NEAR (plain (t.parameterID), t.expected, 1.0e-4f);

        EXPECT_EQ (slider.getTextFromValue (slider.getValue()), juce::String::fromUTF8 (t.shown));
    }
}

TEST_F (KeysOnScreen, CtrlZUndoesAndCtrlShiftZOrCtrlYRedoesCurveEdits)
{
    auto& display = Access::display (editor);
    // Turns a position on the curve into a pixel on the screen, since X clicks take screen
    // coordinates.
    const auto onScreen = [&] (float u, float v) {
        return display.localPointToGlobal (display.plot().curvePosition (u, v)).roundToInt();
    };
    const auto doubleClickAt = [&] (juce::Point<int> p) {
        xinput::clickAt (p);
        xinput::clickAt (p);
    };
    const auto curve = [&] { return fixture.processor.getCurve(); };

    const auto line = curve();
    doubleClickAt (onScreen (0.5f, 0.5f));   // the knob's course takes over
    ASSERT_TRUE (pumpUntil ([&] { return curve() != line; }));
    const auto knobCourse = curve();

    doubleClickAt (onScreen (0.25f, 0.7f));   // a point added
    ASSERT_TRUE (pumpUntil ([&] { return curve() != knobCourse; }));
    const auto withPoint = curve();
    // Shows that the double click added a point and did not merely move or reshape something.
    EXPECT_EQ (withPoint.numPoints, knobCourse.numPoints + 1);

    // Starts from withPoint: two undos lead through knobCourse back to line, then two redos return
    // the same way, one with each shortcut. The order cannot be changed, as every row starts from
    // the curve the row before it left.
    const struct
    {
        const char* key;
        std::initializer_list<const char*> modifiers;
        riser::CurveShape expected;
    } steps[] = {
        { "z", { "Control_L" }, knobCourse },
        { "z", { "Control_L" }, line },
        { "z", { "Control_L", "Shift_L" }, knobCourse },
        { "y", { "Control_L" }, withPoint },
    };

    for (const auto& s : steps)
    {
        xinput::typeKey (s.key, s.modifiers);
        // Compares whole curves, so an undo that restores the number of points but not their shape
        // fails.
        EXPECT_TRUE (pumpUntil ([&] { return curve() == s.expected; }));
    }
}
