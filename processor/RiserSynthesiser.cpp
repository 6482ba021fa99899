/*
 * Renders the synthesiser's voices, picks the voice to steal and keeps a record of the sustain
 * pedals per channel. Rendering gathers the sounding risers, hands them to the bank in one call,
 * then frees the owners of those that ended. The pedal record lets a stop on one channel put back
 * the pedals of the others, so both pedal methods update it under the synthesiser's lock.
 */
#include "RiserSynthesiser.h"

#include <array>

namespace
{
    constexpr int kMaxCandidates = 64;   // far more voices than the instrument has
}

void RiserSynthesiser::renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    std::array<riser::Voice*, kMaxCandidates> risers {};
    std::array<RiserVoice*, kMaxCandidates> owners {};
    int count = 0;

    for (auto* voice : voices)
    {
        auto* owner = dynamic_cast<RiserVoice*> (voice);

        // Such a voice renders itself at once. A riser voice beyond the array's end is not asked
        // for its riser here, because its own renderNextBlock does that, so each riser is
        // refreshed once per stretch.
        if (owner == nullptr || count == kMaxCandidates)
        {
            // Asked before rendering, since a voice can free itself while it renders its last
            // samples.
            voicesSounded = voicesSounded || voice->isVoiceActive();
            voice->renderNextBlock (output, startSample, numSamples);
            continue;
        }

        if (auto* riser = owner->riserToRender())
        {
            // Both arrays share one index, so the loop after rendering finds the owner of each
            // riser.
            risers[(size_t) count] = riser;
            owners[(size_t) count++] = owner;
        }
    }

    // a block without a sounding riser leaves the buffer untouched
    if (count == 0)
        return;

    voicesSounded = true;

    float* left = output.getWritePointer (0) + startSample;
    // A mono buffer gives a null right channel.
    float* right = output.getNumChannels() >= 2 ? output.getWritePointer (1) + startSample : nullptr;
    bank.render (risers.data(), count, { left, right, kVoiceLevel }, numSamples);

    for (int i = 0; i < count; ++i)
        if (risers[(size_t) i]->envState == riser::Voice::Idle)
            owners[(size_t) i]->riserFellSilent();
}

void RiserSynthesiser::RiserVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    auto* riser = riserToRender();

    if (riser == nullptr)
        return;

    float* left = output.getWritePointer (0) + startSample;
    float* right = output.getNumChannels() >= 2 ? output.getWritePointer (1) + startSample : nullptr;
    riser::VoiceBank::renderAlone (*riser, { left, right, kVoiceLevel }, numSamples);

    if (riser->envState == riser::Voice::Idle)
        riserFellSilent();
}

juce::SynthesiserVoice* RiserSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                                            int midiChannel,
                                                            int midiNoteNumber) const
{
    // The stack array below holds 64 pointers, so a larger set of voices goes to the framework's
    // search.
    if (voices.size() > kMaxCandidates)
        return juce::Synthesiser::findVoiceToSteal (soundToPlay, midiChannel, midiNoteNumber);

    std::array<juce::SynthesiserVoice*, kMaxCandidates> byAge {};
    int count = 0;

    // the outermost held notes carry the music: protect them
    juce::SynthesiserVoice* lowest = nullptr;
    juce::SynthesiserVoice* highest = nullptr;

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay))
            continue;

        // insertion by start time, oldest first
        int i = count++;

        // Younger voices move up one place: start times 5, 3, 4 become 3, 5 and then 3, 4, 5.
        for (; i > 0 && voice->wasStartedBefore (*byAge[(size_t) i - 1]); --i)
            byAge[(size_t) i] = byAge[(size_t) i - 1];

        byAge[(size_t) i] = voice;

        // A note kept by a pedal alone also counts as held here. With 40, 52 and 67 held, 40 and
        // 67 are protected and 52 can go.
        if (! voice->isPlayingButReleased())
        {
            const int note = voice->getCurrentlyPlayingNote();

            if (lowest == nullptr || note < lowest->getCurrentlyPlayingNote())
                lowest = voice;

            if (highest == nullptr || note > highest->getCurrentlyPlayingNote())
                highest = voice;
        }
    }

    // a single held note counts as the lowest
    if (highest == lowest)
        highest = nullptr;

    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != lowest && v != highest; };

    // The same note is taken even if it is protected, whatever its channel.
    for (int i = 0; i < count; ++i)
        if (byAge[(size_t) i]->getCurrentlyPlayingNote() == midiNoteNumber)
            return byAge[(size_t) i];

    for (int i = 0; i < count; ++i)
        if (unprotected (byAge[(size_t) i]) && byAge[(size_t) i]->isPlayingButReleased())
            return byAge[(size_t) i];

    // This reaches notes that only a pedal still holds.
    for (int i = 0; i < count; ++i)
        if (unprotected (byAge[(size_t) i]) && ! byAge[(size_t) i]->isKeyDown())
            return byAge[(size_t) i];

    for (int i = 0; i < count; ++i)
        if (unprotected (byAge[(size_t) i]))
            return byAge[(size_t) i];

    // Reached when every candidate is protected: with just 40 and 67 held, 67 goes. The result is
    // null only if no voice can play the sound.
    return highest != nullptr ? highest : lowest;
}

void RiserSynthesiser::handleSustainPedal (int midiChannel, bool isDown)
{
    const juce::ScopedLock sl (lock);

    if (midiChannel >= 1 && midiChannel <= 16)
    {
        // Channel 1 uses the value 2 and channel 16 the value 65536; bit 0 stays unused.
        const auto bit = std::uint32_t { 1 } << midiChannel;
        sustainPedals = isDown ? (sustainPedals | bit) : (sustainPedals & ~bit);
    }

    juce::Synthesiser::handleSustainPedal (midiChannel, isDown);
}

void RiserSynthesiser::allNotesOff (int midiChannel, bool allowTailOff)
{
    // Held to the end, so no other thread renders or starts a note between the framework's
    // clearing of the pedals and their return below.
    const juce::ScopedLock sl (lock);

    // stops the channel's voices (all of them for channel 0) and forgets every pedal
    juce::Synthesiser::allNotesOff (midiChannel, allowTailOff);

    for (auto* voice : voices)
    {
        // A voice that is still fading out keeps its channel number, so it is found here after the
        // stop.
        if (midiChannel <= 0 || voice->isPlayingChannel (midiChannel))
        {
            voice->setKeyDown (false);
            voice->setSustainPedalDown (false);
        }
    }

    if (midiChannel <= 0)
        sustainPedals = 0;
    else if (midiChannel <= 16)
        sustainPedals &= ~(std::uint32_t { 1 } << midiChannel);

    // the other channels' pedals are still down: their held keys are already marked,
    // so this only gives the framework its pedals back
    for (int channel = 1; channel <= 16; ++channel)
        if ((sustainPedals >> channel) & 1)
            juce::Synthesiser::handleSustainPedal (channel, true);
}
