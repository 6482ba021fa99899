#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace zirod
{

    /** Carries notes between the on-screen keyboard's state and the audio thread without
    the state's lock, which the message thread holds while the keyboard plays a note.

    Notes played on the keyboard (message thread) travel to the audio thread through a
    wait-free queue and join the next block's MIDI at its start. The notes a block brings
    in (from the host or the MIDI devices) are kept as one bit per channel and note, in
    atomics; the editor's timer shows them on the keyboard from there. The audio thread
    never takes a lock here and never calls the keyboard state.

    One thread plays the keyboard (the message thread), one renders (the audio thread). */
    class KeyboardBridge final : private juce::MidiKeyboardState::Listener
    {
    public:
        explicit KeyboardBridge (juce::MidiKeyboardState& keyboardState);
        ~KeyboardBridge() override;

        /** Audio thread: notes the block brings in are remembered for the keyboard, and the
        keyboard's notes since the last block are added at the block's start. */
        void processNextMidiBuffer (juce::MidiBuffer& midi);

        /** Message thread: the keys of incoming notes go down and come up as those notes did
        since the last call. Keys played on the keyboard itself are left as they are. */
        void showIncomingNotes();

        /** No note is held any more (the instrument was prepared again). Not while the audio
        thread renders. */
        void forgetIncomingNotes() noexcept;

    private:
        void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
        void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
        void send (const juce::MidiMessage& message);

        static constexpr int kWords = 16 * 128 / 64;   // a bit per channel and note

        struct PlayedNote
        {
            std::uint8_t bytes[3] {};
        };

        juce::MidiKeyboardState& state;

        static constexpr int kQueueSize = 512;
        juce::AbstractFifo queue { kQueueSize };
        std::array<PlayedNote, kQueueSize> played {};

        std::array<std::atomic<std::uint64_t>, kWords> incoming {};
        std::array<std::uint64_t, kWords> shown {};   // message thread's: what the keys show of them
        bool showing = false;   // message thread's: the keys being set are not played

        JUCE_DECLARE_NON_COPYABLE (KeyboardBridge)
    };

}   // namespace zirod
