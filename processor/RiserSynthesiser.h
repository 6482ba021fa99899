#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The framework's synthesiser with a voice-stealing search that allocates nothing.

    The framework's own search empties and refills a heap array at every stolen note,
    on the audio thread. This one keeps the same preferences with a list on the stack:
    a voice already playing the same note first, then the oldest released voice, then
    the oldest without a key down, then the oldest; the lowest and the highest held
    notes are taken only when nothing else is left (the highest before the lowest).
*/
class RiserSynthesiser : public juce::Synthesiser
{
protected:
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                              int midiChannel,
                                              int midiNoteNumber) const override;
};
