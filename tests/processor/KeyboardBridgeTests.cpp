/*
 * Checks the exchange between a juce::MidiKeyboardState and the MIDI blocks of the audio thread.
 * Keys played on the state are held by the bridge until processNextMidiBuffer merges them into a
 * block. Notes that arrive in a block are held until showIncomingNotes marks them on the state.
 * The tests run both sides on one thread, so they settle order and content, not concurrency.
 */
#include "KeyboardBridge.h"

#include <gtest/gtest.h>

namespace
{
    // Events become "position description" texts in buffer order, so a failed comparison prints
    // readable lists.
    juce::StringArray describe (const juce::MidiBuffer& midi)
    {
        juce::StringArray events;

        for (const auto event : midi)
            events.add (juce::String (event.samplePosition) + " " + event.getMessage().getDescription());

        return events;
    }

    struct Bridge : ::testing::Test
    {
        // Declared before the bridge, which is built on it: members are constructed in this order
        // and destroyed in reverse.
        juce::MidiKeyboardState state;
        zirod::KeyboardBridge bridge { state };
    };
}

TEST_F (Bridge, KeysPlayedJoinTheNextBlockAtItsStartInTheirOrder)
{
    state.noteOn (1, 60, 1.0f);
    state.noteOn (3, 64, 0.5f);
    state.noteOff (1, 60, 0.0f);

    juce::MidiBuffer block;
    // Position 40 sets the incoming note apart from the keys, which must land at 0 without moving
    // it.
    block.addEvent (juce::MidiMessage::noteOn (2, 70, 0.8f), 40);
    bridge.processNextMidiBuffer (block);

    const auto expected = describe ([] {
        juce::MidiBuffer m;
        m.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        m.addEvent (juce::MidiMessage::noteOn (3, 64, 0.5f), 0);
        m.addEvent (juce::MidiMessage::noteOff (1, 60, 0.0f), 0);
        m.addEvent (juce::MidiMessage::noteOn (2, 70, 0.8f), 40);
        return m;
    }());

    EXPECT_EQ (describe (block), expected);

    // each key is played once
    juce::MidiBuffer next;
    bridge.processNextMidiBuffer (next);
    EXPECT_TRUE (next.isEmpty());
}

TEST_F (Bridge, IncomingNotesLightTheirKeysWhenShownAndAreNotPlayedBack)
{
    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (5, 72, 0.8f), 10);
    // The highest channel and the highest note of MIDI.
    block.addEvent (juce::MidiMessage::noteOn (16, 127, 0.8f), 11);
    bridge.processNextMidiBuffer (block);

    EXPECT_FALSE (state.isNoteOn (5, 72)) << "the audio thread never touches the keyboard's state";

    bridge.showIncomingNotes();
    EXPECT_TRUE (state.isNoteOn (5, 72));
    EXPECT_TRUE (state.isNoteOn (16, 127));

    juce::MidiBuffer quiet;
    bridge.processNextMidiBuffer (quiet);
    EXPECT_TRUE (quiet.isEmpty()) << "a key shown is not a key played";

    juce::MidiBuffer release;
    release.addEvent (juce::MidiMessage::noteOff (5, 72), 0);
    // Channel 16 gets no note-off of its own, so its key goes dark only if all-notes-off is passed
    // on too.
    release.addEvent (juce::MidiMessage::allNotesOff (16), 1);
    bridge.processNextMidiBuffer (release);
    bridge.showIncomingNotes();
    EXPECT_FALSE (state.isNoteOn (5, 72));
    EXPECT_FALSE (state.isNoteOn (16, 127));
}

TEST_F (Bridge, ShowingIncomingNotesLeavesTheKeysPlayedOnScreen)
{
    state.noteOn (1, 48, 1.0f);

    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::noteOn (1, 50, 1.0f), 0);
    bridge.processNextMidiBuffer (block);
    bridge.showIncomingNotes();

    EXPECT_TRUE (state.isNoteOn (1, 48));
    EXPECT_TRUE (state.isNoteOn (1, 50));
}
