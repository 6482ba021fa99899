/*
 * Turns MIDI notes into risers, block by block, and passes what an editor needs back through
 * atomics. A block first settles tempo and time signature, then copies parameters and curve into
 * the state the voices share, renders them, and sends the sum through reverb, gain and tanh. That
 * order matters: the riser length is worked out from the tempo, and the voices read the shared
 * state as they start and render. A drawn curve reaches the audio thread through a spin lock that
 * the block only tries, while saving and loading are kept apart by a second lock the block never
 * touches.
 */
#include "PluginProcessor.h"

#include "CurveText.h"
#include "Divisions.h"
#include "JuceCompat.h"
#include "Parameters.h"
#include "StateReader.h"
#include "Voice.h"

#include <algorithm>
#include <cmath>

using zirod::Param;
using Sweep = zirod::PublishedSweep;

namespace
{
    // The framework's conversion treats -100 dB and below as silence and returns exactly 0; 0 dB
    // gives 1 and -6 dB about 0.501.
    float linearGain (float decibels)
    {
        return juce::Decibels::decibelsToGain (decibels);
    }

    //==============================================================================
    constexpr int kNumVoices = 8;

    /** The one sound: every voice plays it, on every note and channel. */
    struct RiserSound : juce::SynthesiserSound
    {
        bool appliesToNote (int) override { return true; }
        bool appliesToChannel (int) override { return true; }
    };

    /** Adapts one riser to the framework's synthesiser: starts and stops it from
        MIDI and refreshes its parameters at every rendered stretch (the synthesiser
        renders all risers together in its bank). */
    class RiserSynthVoice : public RiserSynthesiser::RiserVoice
    {
    public:
        // The shared state is pointed at, not owned, and is read at every note start and every
        // rendered stretch.
        explicit RiserSynthVoice (SharedVoiceState* sharedState)
            : shared (sharedState),
              // the object's address: the voices, and separate runs, start from different noise
              seedCounter ((uint32_t) reinterpret_cast<uintptr_t> (this))
        {
        }

        bool canPlaySound (juce::SynthesiserSound* sound) override
        {
            return dynamic_cast<RiserSound*> (sound) != nullptr;
        }

        void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int pitchWheelPosition) override
        {
            // The wheel's position comes with the note because pitchWheelMoved only reports later
            // movements.
            voice.pitchBend = bendFor (pitchWheelPosition);

            // Each note uses the counter as it stands and then moves it on, so after
            // setSeedCounter (s) the notes get s, s + kSeedStep, s + 2 * kSeedStep and so on. The
            // unsigned sum may wrap, which is well defined and repeatable.
            const uint32_t seedValue = seedCounter;
            seedCounter = seedValue + riser::kSeedStep;

            voice.start ((int32_t) midiNoteNumber, velocity, seedValue, shared->params, shared->lengthSeconds);

            // a voice that was never prepared cannot sound: free it at once
            if (voice.envState == riser::Voice::Idle)
            {
                clearCurrentNote();
                return;
            }

            // Counting up before storing gives the first note stamp 1. The counter is shared by
            // all voices, so stamps are distinct and publishNewestVoice can take the highest as
            // the newest note.
            startStamp = ++shared->noteCounter;
        }

        // With a tail the note stays assigned to this voice until riserFellSilent clears it.
        // Without one the framework expects the voice to be free on return, so the engine is
        // stopped and the note cleared here.
        void stopNote (float, bool allowTailOff) override
        {
            if (allowTailOff)
            {
                voice.releaseKey();
                return;
            }

            voice.stop();
            clearCurrentNote();
        }

        void pitchWheelMoved (int newValue) override { voice.pitchBend = bendFor (newValue); }
        void controllerMoved (int, int) override {}

        riser::Voice* riserToRender() noexcept override
        {
            // An idle riser offers nothing to render and needs no refresh: startNote hands it the
            // current parameters when it is next used.
            if (voice.envState == riser::Voice::Idle)
                return nullptr;

            // knob and curve changes act on sounding risers
            voice.refresh (shared->params, shared->lengthSeconds);
            return &voice;
        }

        // Ends the note that the framework still counts as playing after a tail-off. Without this
        // the voice would stay taken, and new notes would have to steal it.
        void riserFellSilent() noexcept override { clearCurrentNote(); }

        void setCurrentPlaybackSampleRate (double newRate) override
        {
            // The base class keeps the rate too. Its value is 0 until playback is prepared, and
            // only a positive rate is passed on to the engine.
            juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);

            if (newRate > 0.0)
                voice.prepare ((float) newRate);
        }

        // what the processor publishes for the editor, and a fixed seed for repeatable takes
        const riser::Voice& engineVoice() const noexcept override { return voice; }
        uint64_t getStartStamp() const noexcept { return startStamp; }
        void setSeedCounter (uint32_t seed) noexcept { seedCounter = seed; }

    private:
        // the wheel bends by +-2 semitones: 0 gives -2, 8192 none, 16383 just under +2
        static float bendFor (int wheelPosition) noexcept
        {
            // Wheel position 12288, for example, gives 4096 / 8192 * 2 = +1 semitone.
            return ((float) (wheelPosition - 8192) * (1.0f / 8192.0f)) * 2.0f;
        }

        // The processor fills in the parameters and the length; the note counter is the one field
        // the voices write.
        SharedVoiceState* shared;
        riser::Voice voice;
        uint32_t seedCounter;
        uint64_t startStamp = 0;
    };
}

//==============================================================================
ZereRiserProcessor::ZereRiserProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "ZERUZIZIR", createLayout()),
      handles (apvts)
{
    // The synthesiser owns the voices and deletes them.
    for (int i = 0; i < kNumVoices; ++i)
        synth.addVoice (new RiserSynthVoice (&sharedState));

    synth.addSound (new RiserSound());
    // With all voices busy, a further note takes one over instead of being dropped.
    synth.setNoteStealingEnabled (true);

    // Besides setting the default curve, this writes it into the tree, so a state saved before any
    // edit already carries a curve.
    setCurve (riser::CurveShape {});

    // without a running audio device no block ever reads the tempo: the display's
    // length line would keep the first tempo however the knob moved
    apvts.addParameterListener (zirod::idOf (Param::tempo), this);
}

ZereRiserProcessor::~ZereRiserProcessor()
{
    // The tree is a member and outlives this body, so the listener is taken off while the object
    // is still whole.
    apvts.removeParameterListener (zirod::idOf (Param::tempo), this);
}

// The ID is not checked because the tempo is the only parameter this listener is registered for.
void ZereRiserProcessor::parameterChanged (const juce::String&, float newValue)
{
    // Any thread, the audio thread included: one atomic store. Once a host has
    // published its tempo the blocks keep currentBpm, and the knob stays out of it.
    if (! hostTempo.load() && std::isfinite (newValue))
        currentBpm.store (newValue);
}

juce::AudioProcessorValueTreeState::ParameterLayout ZereRiserProcessor::createLayout()
{
    return zirod::createParameterLayout();
}

//==============================================================================
const juce::String ZereRiserProcessor::getName() const { return "Yon's Zirod"; }
// A fixed figure for the host, whatever release and hall are set to.
double ZereRiserProcessor::getTailLengthSeconds() const { return 6.0; }
bool ZereRiserProcessor::acceptsMidi() const { return true; }
bool ZereRiserProcessor::producesMidi() const { return false; }
bool ZereRiserProcessor::isMidiEffect() const { return false; }
bool ZereRiserProcessor::hasEditor() const { return true; }
int ZereRiserProcessor::getNumPrograms() { return 1; }
int ZereRiserProcessor::getCurrentProgram() { return 0; }
void ZereRiserProcessor::setCurrentProgram (int) {}
const juce::String ZereRiserProcessor::getProgramName (int) { return {}; }
void ZereRiserProcessor::changeProgramName (int, const juce::String&) {}
void ZereRiserProcessor::releaseResources() {}

// These are the two layouts runHall has a path for; a disabled output is refused as well.
bool ZereRiserProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
}

//==============================================================================
void ZereRiserProcessor::prepareToPlay (double sampleRate, int)
{
    synth.setCurrentPlaybackSampleRate (sampleRate);

    reverb.setSampleRate (sampleRate);
    reverb.reset();
    hallTail.prepare (sampleRate);
    // Marks the hall as not yet set, so that updateParameters below sends the reverb its settings
    // even when the knob has not moved.
    lastHall = -1.0f;

    // Gain changes glide over 20 ms. Setting current and target value together makes playback
    // start at the knob's gain instead of gliding up to it.
    outputGain.reset (sampleRate, 0.02);
    outputGain.setCurrentAndTargetValue (linearGain (handles.plain (Param::gain)));

    keyboardState.reset();
    keyboardBridge.forgetIncomingNotes();
    updateParameters();
}

riser::Params ZereRiserProcessor::readParams() const
{
    const auto value = [this] (Param id) { return handles.plain (id); };
    // The cast cuts off the fraction and the limit keeps the index in range for the enum casts
    // below: with a highest index of 6, a value of 7 becomes 6. plain() has already replaced a
    // NaN, which has no defined conversion to int.
    const auto index = [&value] (Param id, int highest) { return juce::jlimit (0, highest, (int) value (id)); };

    riser::Params p;
    p.noise = index (Param::noise, 6);
    p.filter = (riser::FilterType) index (Param::filter, 2);
    p.play = value (Param::play) > 0.5f ? riser::PlayMode::oneShot : riser::PlayMode::hold;
    p.targetMode = value (Param::targetMode) > 0.5f;
    p.direction = (riser::Direction) index (Param::direction, 2);
    // The stored value counts from 0: 0 means one octave, 2 means three.
    p.octaves = juce::roundToInt (value (Param::octaves)) + 1;
    // Index 24, for example, becomes 24 + 24 = note 48.
    p.target = juce::roundToInt (value (Param::target)) + zirod::kLowestTarget;
    p.tone = value (Param::tone);
    p.rough = value (Param::rough);
    p.cutoff = value (Param::cutoff);
    p.resonance = value (Param::resonance);
    p.tracking = value (Param::tracking);
    p.curve = value (Param::curve);
    p.curveMode = value (Param::curveMode) > 0.5f;
    p.swell = value (Param::swell);
    p.swirl = value (Param::swirl);
    p.width = value (Param::width);
    p.release = value (Param::release);
    return p;
}

// The length depends on the published tempo and signature, so within a block this must run after
// readHostPosition to use that block's values.
double ZereRiserProcessor::currentLengthSeconds() const
{
    const auto lengthIndex = juce::roundToInt (handles.plain (Param::length));

    return riser::lengthInSeconds (lengthIndex,
                                   (double) currentBpm.load(),
                                   timeSigNumerator.load(),
                                   timeSigDenominator.load());
}

void ZereRiserProcessor::updateParameters()
{
    // a curve edit in progress keeps the previous curve for this block
    if (curveLock.tryEnter())
    {
        audioCurve = drawnCurve;
        curveLock.exit();
    }

    sharedState.params = readParams();
    // The assignment above replaced the whole struct, shape included, with readParams' default
    // line, so the drawn curve has to go in afterwards.
    sharedState.params.shape = audioCurve;
    sharedState.lengthSeconds = (float) currentLengthSeconds();

    const float hall = handles.plain (Param::hall);

    // The reverb is only touched when the knob has moved. At hall 0.5 the wet level is 0.55 * 0.5
    // = 0.275 and the dry level 1 - 0.4 * 0.5 = 0.8.
    if (! zirod::approximatelyEqual (hall, lastHall))
    {
        lastHall = hall;

        juce::Reverb::Parameters reverbParams;
        reverbParams.roomSize = 0.86f;
        reverbParams.damping = 0.35f;
        reverbParams.wetLevel = 0.55f * hall;
        reverbParams.dryLevel = 1.0f - 0.4f * hall;
        reverbParams.width = 1.0f;
        reverbParams.freezeMode = 0.0f;
        reverb.setParameters (reverbParams);
        // New levels glide inside the reverb; processBlock asks hallTail about such glides when
        // the hall is asleep.
        hallTail.settingsChanged();
    }

    const float target = linearGain (handles.plain (Param::gain));

    if (! zirod::approximatelyEqual (target, outputGain.getTargetValue()))
        outputGain.setTargetValue (target);
}

void ZereRiserProcessor::readHostPosition()
{
    // The knob's tempo and 4/4 stand wherever the host gives nothing usable. Starting from them on
    // every block means they return as soon as the host stops reporting.
    float tempo = handles.plain (Param::tempo);
    bool fromHost = false;
    int numerator = 4, denominator = 4;

    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
        {
            const auto bpm = position->getBpm();
            // A missing tempo, 0, 1 or NaN all fail this test and leave the knob in charge.
            fromHost = bpm.hasValue() && *bpm > 1.0;

            if (fromHost)
                tempo = (float) *bpm;

            if (const auto signature = position->getTimeSignature())
            {
                if (signature->numerator > 0 && signature->denominator > 0)
                {
                    numerator = signature->numerator;
                    denominator = signature->denominator;
                }
            }
        }
    }

    currentBpm.store (tempo);
    hostTempo.store (fromHost);
    timeSigNumerator.store (numerator);
    timeSigDenominator.store (denominator);
}

void ZereRiserProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // Decaying reverb tails run into denormal numbers, which can be very slow to compute with;
    // they are flushed to zero for this block.
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    // The host's buffer may hold anything. The synthesiser adds to it, and the sleeping branch
    // below returns these zeros as its output.
    buffer.clear();

    readHostPosition();
    updateParameters();

    // the on-screen keyboard's notes join the block, and what comes in is shown on it,
    // without the keyboard state's lock
    keyboardBridge.processNextMidiBuffer (midiMessages);
    synth.renderNextBlock (buffer, midiMessages, 0, numSamples);

    const bool voicesSounded = synth.takeWhetherVoicesSounded();

    // Must come before the sleep test, so that a voice starting in this block already goes through
    // the hall.
    if (voicesSounded)
        hallTail.wake();

    if (hallTail.isAsleep())
    {
        // Nothing sounds and the hall has died away: the buffer stays the exact zeros it
        // was cleared to. A glide of the hall's settings or of the gain in progress moves
        // on, as it would while the hall ran.
        if (hallTail.gliding (numSamples))
            runHall (buffer);

        if (outputGain.isSmoothing())
            for (int i = 0; i < numSamples; ++i)
                outputGain.getNextValue();
    }
    else
    {
        runHall (buffer);

        // tanh always, also at 0 dB: the output never leaves +-1
        auto* const* channels = buffer.getArrayOfWritePointers();

        for (int i = 0; i < numSamples; ++i)
        {
            // One gain step per sample, shared by the channels. Taken inside the channel loop, a
            // stereo glide would run twice as fast and differ between left and right.
            const float g = outputGain.getNextValue();

            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] = std::tanh (channels[ch][i] * g);
        }

        // The finished output is what gets judged, after gain and tanh. Clearing the reverb as it
        // falls asleep lets the next voice start in an empty hall.
        if (hallTail.heard (voicesSounded, channels, numChannels, numSamples))
            reverb.reset();
    }

    publishNewestVoice();
    // No MIDI is produced, so the incoming events must not travel on to the host.
    midiMessages.clear();
}

// Works in place on the first one or two channels; a buffer without channels is left alone.
void ZereRiserProcessor::runHall (juce::AudioBuffer<float>& buffer)
{
    const int numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() == 1)
        reverb.processMono (buffer.getWritePointer (0), numSamples);
    else if (buffer.getNumChannels() >= 2)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}

void ZereRiserProcessor::publishNewestVoice()
{
    const RiserSynthVoice* newest = nullptr;

    // without the synthesiser's lock: only this thread renders and starts notes
    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        const auto* candidate = dynamic_cast<const RiserSynthVoice*> (synth.voiceOnAudioThread (i));

        if (candidate != nullptr && candidate->engineVoice().envState != riser::Voice::Idle
            && (newest == nullptr || candidate->getStartStamp() > newest->getStartStamp()))
            newest = candidate;
    }

    // Only the position changes here; the notes and flags keep the last voice's values.
    if (newest == nullptr)
    {
        sweepPosition.store (Sweep::encode (Sweep::Stage::silent, 0.0f));
        return;
    }

    const auto& v = newest->engineVoice();
    // These go out before sweepPosition, so a reader that loads the position first finds details
    // at least as new as it.
    sweepStartNote.store ((float) v.startNote);
    sweepEndNote.store ((float) v.endNote());
    sweepUpAndBack.store (v.upAndBack);
    sweepReturning.store (v.returning);

    sweepPosition.store (Sweep::encode (v.envState == riser::Voice::Release ? Sweep::Stage::releasing
                                                                            : Sweep::Stage::sweeping,
                                        v.progress));
}

void ZereRiserProcessor::setVoiceSeeds (uint32_t firstSeed)
{
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<RiserSynthVoice*> (synth.getVoice (i)))
            voice->setSeedCounter (firstSeed + (uint32_t) i);
}

//==============================================================================
void ZereRiserProcessor::setCurve (const riser::CurveShape& newCurve)
{
    // Sanitised before the lock is taken, which keeps the lock down to one copy: while it is held,
    // a block goes on with its previous curve.
    auto curve = newCurve;
    curve.sanitise();

    {
        const juce::SpinLock::ScopedLockType lock (curveLock);
        drawnCurve = curve;
    }

    // Counted after the new curve is in place, so whoever sees the new number also reads the new
    // curve.
    ++curveVersion;

    // curveLock is already released here. loadState calls this function while holding stateLock,
    // so waiting for stateLock inside curveLock would take the two in opposite orders and could
    // deadlock.
    const juce::ScopedLock saving (stateLock);
    apvts.state.setProperty ("drawnCurve", zirod::curveToText (curve), nullptr);
}

riser::CurveShape ZereRiserProcessor::getCurve() const
{
    const juce::SpinLock::ScopedLockType lock (curveLock);
    return drawnCurve;
}

//==============================================================================
void ZereRiserProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Only the copy is made under the lock; the slower conversion to XML works on that private
    // copy.
    juce::ValueTree copy;

    {
        const juce::ScopedLock saving (stateLock);
        copy = apvts.copyState();
    }

    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void ZereRiserProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A block that is not ours changes nothing. Why it was refused is for tools; the
    // count lets the standalone's editor tell the user that the chosen file was no state.
    if (loadState (data, (size_t) juce::jmax (0, sizeInBytes)).isNotEmpty())
        ++refusedStates;
}

juce::String ZereRiserProcessor::loadState (const void* data, size_t sizeInBytes)
{
    // Held through setCurve, which takes it again: the lock is re-entrant for the same thread.
    const juce::ScopedLock loading (stateLock);
    static const auto ids = zirod::parameterIds();
    const auto reading = zirod::readStateBlock (data, sizeInBytes, apvts.state.getType(), ids);

    // Returning before anything is replaced leaves the current tree and curve as they were.
    if (! reading.accepted())
        return reading.refusal;

    // The tree goes first: setCurve writes the curve into the tree in place at that moment, and a
    // later replacement would discard that write.
    apvts.replaceState (reading.tree);
    setCurve (reading.curve);
    return {};
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The framework calls this for each new instance, and the caller takes ownership.
    return new ZereRiserProcessor();
}
