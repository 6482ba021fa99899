#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "VoiceBank.h"

#include <cstdint>
#include <utility>

/** The framework's synthesiser with the risers of all its voices rendered together in
    the voice bank (side by side in vector lanes where the processor can), and with a
    voice-stealing search that allocates nothing.

    The framework's own search empties and refills a heap array at every stolen note,
    on the audio thread. This one keeps the same preferences with a list on the stack:
    a voice already playing the same note first, then the oldest released voice, then
    the oldest without a key down, then the oldest; the lowest and the highest held
    notes are taken only when nothing else is left (the highest before the lowest).

    All Notes Off and All Sound Off on one channel lift that channel's keys and pedal
    and leave the other channels' pedals down. The framework's own forgets every
    channel's sustain pedal though it stops one channel's voices: a note struck
    afterwards on a channel whose pedal is still down would not be held, and the
    stopped voices' keys would still count as down, out of step with their pedal.
*/
class RiserSynthesiser : public juce::Synthesiser
{
public:
    /** Each voice's share of the output: headroom for eight voices into the output stage. */
    static constexpr float kVoiceLevel = 0.55f;

    /** A voice that plays a riser, which the synthesiser renders in the bank. */
    class RiserVoice : public juce::SynthesiserVoice
    {
    public:
        /** The riser refreshed for the stretch about to be rendered, or null when it is silent. */
        virtual riser::Voice* riserToRender() noexcept = 0;

        /** The riser fell silent while rendering: the voice frees itself for the next note. */
        virtual void riserFellSilent() noexcept = 0;

        virtual const riser::Voice& engineVoice() const noexcept = 0;

        /** The riser alone, voice by voice, as the bank renders a riser that sounds
            alone (the synthesiser itself renders its risers together in the bank). */
        void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) final;

        // the processor renders float only; the framework's double version stays as it is
        using juce::SynthesiserVoice::renderNextBlock;
    };

    /** The lanes where the processor has them, else voice by voice; for comparisons. */
    void setVoicePath (riser::VoiceBank::Path path) noexcept { bank.setPath (path); }
    riser::VoiceBank::Path voicePath() const noexcept { return bank.path(); }

    /** Whether any voice rendered since the last call. Audio thread. */
    bool takeWhetherVoicesSounded() noexcept { return std::exchange (voicesSounded, false); }

    /** A voice by index without the synthesiser's lock (getVoice takes it): for the audio
        thread, the only thread that renders, after the voices were added. */
    const juce::SynthesiserVoice* voiceOnAudioThread (int index) const noexcept { return voices[index]; }

    void handleSustainPedal (int midiChannel, bool isDown) override;
    void allNotesOff (int midiChannel, bool allowTailOff) override;

protected:
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                              int midiChannel,
                                              int midiNoteNumber) const override;

    void renderVoices (juce::AudioBuffer<float>& outputAudio, int startSample, int numSamples) override;
    using juce::Synthesiser::renderVoices;   // the double version renders voice by voice

private:
    riser::VoiceBank bank;
    bool voicesSounded = false;
    std::uint32_t sustainPedals = 0;   // bit c: channel c's sustain pedal is down (1 to 16)
};
