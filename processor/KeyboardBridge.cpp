/*
 * Passes notes both ways between a keyboard state and the rendered MIDI. Played keys reach the
 * listener callbacks, go through send into the queue, and leave it in processNextMidiBuffer. Notes
 * arriving in a block set or clear bits in incoming, which showIncomingNotes compares with shown
 * to move the keys. The showing flag keeps those key moves from being queued as played notes.
 */
#include "KeyboardBridge.h"

namespace zirod
{

    namespace
    {
        // Channel 2, note 60 gives bit 188: word 2, bit 60.
        int bitOf (int channel, int note) noexcept { return (channel - 1) * 128 + note; }
    }

    KeyboardBridge::KeyboardBridge (juce::MidiKeyboardState& keyboardState) : state (keyboardState)
    {
        state.addListener (this);
    }

    KeyboardBridge::~KeyboardBridge()
    {
        // The state is held by reference, so it must outlive the bridge.
        state.removeListener (this);
    }

    void KeyboardBridge::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
    {
        if (! showing)
            send (juce::MidiMessage::noteOn (channel, note, velocity));
    }

    void KeyboardBridge::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity)
    {
        if (! showing)
            send (juce::MidiMessage::noteOff (channel, note, velocity));
    }

    void KeyboardBridge::send (const juce::MidiMessage& message)
    {
        // a full queue (no block ran for hundreds of notes) drops the note: the keyboard
        // never waits for the audio thread
        const auto scope = queue.write (1);

        if (scope.blockSize1 + scope.blockSize2 == 0)
            return;

        auto& slot = played[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
        const auto* raw = message.getRawData();

        for (int i = 0; i < 3; ++i)
            slot.bytes[i] = raw[i];
    }

    void KeyboardBridge::processNextMidiBuffer (juce::MidiBuffer& midi)
    {
        for (const auto event : midi)
        {
            const auto message = event.getMessage();
            const int channel = message.getChannel();

            // Messages without a channel, such as sysex, report 0, which would give a negative bit
            // index.
            if (channel < 1 || channel > 16)
                continue;

            if (message.isNoteOnOrOff())
            {
                const int bit = bitOf (channel, message.getNoteNumber());
                const auto mask = std::uint64_t { 1 } << (bit % 64);
                auto& word = incoming[(size_t) (bit / 64)];

                // A note-on with velocity 0 is not a note-on here, so it clears the bit.
                if (message.isNoteOn())
                    word.fetch_or (mask, std::memory_order_relaxed);
                else
                    word.fetch_and (~mask, std::memory_order_relaxed);
            }
            else if (message.isAllNotesOff() || message.isAllSoundOff())
            {
                // a channel's 128 notes are two whole words
                const int first = bitOf (channel, 0) / 64;
                incoming[(size_t) first].store (0, std::memory_order_relaxed);
                incoming[(size_t) first + 1].store (0, std::memory_order_relaxed);
            }
        }

        // Drained only after the loop above, so the keyboard's own notes are never recorded as
        // incoming.
        const auto scope = queue.read (queue.getNumReady());

        const auto add = [&midi, this] (int start, int count) {
            for (int i = start; i < start + count; ++i)
                midi.addEvent (played[(size_t) i].bytes, 3, 0);
        };

        add (scope.startIndex1, scope.blockSize1);
        add (scope.startIndex2, scope.blockSize2);
    }

    void KeyboardBridge::showIncomingNotes()
    {
        // The state calls its listeners from within noteOn and noteOff, so the flag must be up
        // before the first key moves.
        const juce::ScopedValueSetter<bool> notPlayed (showing, true);

        for (int w = 0; w < kWords; ++w)
        {
            // Loaded once, so the difference and the direction of each key agree even if the audio
            // thread writes meanwhile. A note that came and went between two calls shows nothing.
            const auto now = incoming[(size_t) w].load (std::memory_order_relaxed);
            auto changed = now ^ shown[(size_t) w];
            shown[(size_t) w] = now;

            for (int b = 0; changed != 0; ++b, changed >>= 1)
            {
                if ((changed & 1) == 0)
                    continue;

                const int bit = w * 64 + b;
                const int channel = bit / 128 + 1;
                const int note = bit % 128;

                if ((now >> b) & 1)
                    state.noteOn (channel, note, 1.0f);
                else
                    state.noteOff (channel, note, 0.0f);
            }
        }
    }

    void KeyboardBridge::forgetIncomingNotes() noexcept
    {
        // shown stays as it is, so the next showIncomingNotes sees the difference and releases the
        // keys.
        for (auto& word : incoming)
            word.store (0, std::memory_order_relaxed);
    }

}   // namespace zirod
