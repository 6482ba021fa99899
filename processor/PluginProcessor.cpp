#include "PluginProcessor.h"

#include "CurveText.h"
#include "Divisions.h"
#include "JuceCompat.h"
#include "PluginEditor.h"
#include "StateReader.h"
#include "Utf8.h"
#include "Voice.h"

#include <algorithm>
#include <cmath>

using zirod::utf8;

namespace
{
    //==============================================================================
    // Parameter texts. The length argument of the framework's signature is unused.

    juce::String percentText (float value, int)
    {
        return juce::String (juce::roundToInt (value * 100.0f)) + " %";
    }

    juce::String secondsText (float value, int)
    {
        if (value < 1.0f)
            return juce::String (juce::roundToInt (value * 1000.0f)) + " ms";

        return juce::String ((double) value, 2) + " s";
    }

    std::unique_ptr<juce::AudioParameterFloat> unitParameter (const juce::String& id,
                                                              const juce::String& name,
                                                              float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 1 }, name,
            juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f),
            defaultValue,
            juce::AudioParameterFloatAttributes().withStringFromValueFunction (percentText));
    }

    std::unique_ptr<juce::AudioParameterChoice> choiceParameter (const juce::String& id,
                                                                 const juce::String& name,
                                                                 const juce::StringArray& choices,
                                                                 int defaultIndex)
    {
        return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 },
                                                             name, choices, defaultIndex);
    }

    juce::StringArray lengthLabels()
    {
        juce::StringArray labels;

        for (const auto& row : riser::kDivisions)
            labels.add (row.label);

        return labels;
    }

    juce::StringArray octaveLabels()
    {
        juce::StringArray labels;

        for (int octaves = 1; octaves <= 6; ++octaves)
            labels.add (juce::String (octaves) + " Okt");

        return labels;
    }

    constexpr int kLowestTarget = 24;   // "C1"; the target choice runs to 108, "C8"

    juce::StringArray targetLabels()
    {
        juce::StringArray labels;

        for (int note = kLowestTarget; note <= 108; ++note)
            labels.add (juce::MidiMessage::getMidiNoteName (note, true, true, 4));

        return labels;
    }

    float linearGain (float decibels)
    {
        return juce::Decibels::decibelsToGain (decibels);
    }

    /** A parameter's plain value as the sound uses it. The framework passes a NaN from a
        host (or a damaged state) through to the parameter, and one NaN would turn the
        voices and the hall into NaN for good: the sound takes the default instead. */
    float plainValue (const juce::AudioProcessorValueTreeState& apvts, const char* id)
    {
        const float value = apvts.getRawParameterValue (id)->load();

        if (std::isfinite (value))
            return value;

        const auto* parameter = apvts.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    //==============================================================================
    constexpr int kNumVoices = 8;
    constexpr float kVoiceLevel = 0.55f;   // headroom for eight voices into the output stage

    /** The one sound: every voice plays it, on every note and channel. */
    struct RiserSound : juce::SynthesiserSound
    {
        bool appliesToNote (int) override    { return true; }
        bool appliesToChannel (int) override { return true; }
    };

    /** Adapts one riser to the framework's synthesiser: starts and stops it from
        MIDI, refreshes its parameters at every rendered stretch and adds its samples. */
    class RiserSynthVoice : public juce::SynthesiserVoice
    {
    public:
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
            voice.pitchBend = bendFor (pitchWheelPosition);

            const uint32_t seedValue = seedCounter;
            seedCounter = seedValue + riser::kSeedStep;

            voice.start ((int32_t) midiNoteNumber, velocity, seedValue, shared->params, shared->lengthSeconds);

            // a voice that was never prepared cannot sound: free it at once
            if (voice.envState == riser::Voice::Idle)
            {
                clearCurrentNote();
                return;
            }

            startStamp = ++shared->noteCounter;
        }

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

        void pitchWheelMoved (int newValue) override   { voice.pitchBend = bendFor (newValue); }
        void controllerMoved (int, int) override       {}

        // the processor renders float only; the framework's double version stays as it is
        using juce::SynthesiserVoice::renderNextBlock;

        void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override
        {
            if (voice.envState == riser::Voice::Idle)
                return;

            // knob and curve changes act on sounding risers
            voice.refresh (shared->params, shared->lengthSeconds);

            float* left = output.getWritePointer (0);
            float* right = output.getNumChannels() >= 2 ? output.getWritePointer (1) : nullptr;

            // the riser renders in pieces into scratch space, then adds at 0.55
            float l[riser::Voice::kChunkSamples], r[riser::Voice::kChunkSamples];

            for (int done = 0; done < numSamples;)
            {
                const int wanted = std::min (riser::Voice::kChunkSamples, numSamples - done);
                const int rendered = voice.render (l, r, wanted);
                float* outLeft = left + startSample + done;

                if (right != nullptr)
                {
                    float* outRight = right + startSample + done;

                    for (int i = 0; i < rendered; ++i)
                    {
                        outLeft[i] += kVoiceLevel * l[i];
                        outRight[i] += kVoiceLevel * r[i];
                    }
                }
                else
                {
                    for (int i = 0; i < rendered; ++i)
                        outLeft[i] += (l[i] + r[i]) * 0.5f * kVoiceLevel;
                }

                // fallen silent: the voice is free for the next note of this block
                if (voice.envState == riser::Voice::Idle)
                {
                    clearCurrentNote();
                    return;
                }

                done += rendered;
            }
        }

        void setCurrentPlaybackSampleRate (double newRate) override
        {
            juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);

            if (newRate > 0.0)
                voice.prepare ((float) newRate);
        }

        // what the processor publishes for the editor, and a fixed seed for repeatable takes
        const riser::Voice& engineVoice() const noexcept   { return voice; }
        uint64_t getStartStamp() const noexcept            { return startStamp; }
        void setSeedCounter (uint32_t seed) noexcept       { seedCounter = seed; }

    private:
        // the wheel bends by +-2 semitones: 0 gives -2, 8192 none, 16383 just under +2
        static float bendFor (int wheelPosition) noexcept
        {
            return ((float) (wheelPosition - 8192) * (1.0f / 8192.0f)) * 2.0f;
        }

        SharedVoiceState* shared;
        riser::Voice voice;
        uint32_t seedCounter;
        uint64_t startStamp = 0;
    };
}

//==============================================================================
ZereRiserProcessor::ZereRiserProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "ZERUZIZIR", createLayout())
{
    for (int i = 0; i < kNumVoices; ++i)
        synth.addVoice (new RiserSynthVoice (&sharedState));

    synth.addSound (new RiserSound());
    synth.setNoteStealingEnabled (true);

    setCurve (riser::CurveShape {});

    // without a running audio device no block ever reads the tempo: the display's
    // length line would keep the first tempo however the knob moved
    apvts.addParameterListener ("tempo", this);
}

ZereRiserProcessor::~ZereRiserProcessor()
{
    apvts.removeParameterListener ("tempo", this);
}

void ZereRiserProcessor::parameterChanged (const juce::String&, float newValue)
{
    // Any thread, the audio thread included: one atomic store. Once a host has
    // published its tempo the blocks keep currentBpm, and the knob stays out of it.
    if (! hostTempo.load() && std::isfinite (newValue))
        currentBpm.store (newValue);
}

juce::AudioProcessorValueTreeState::ParameterLayout ZereRiserProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (choiceParameter ("noise", "Rauschen",
                                 { utf8 ("Weiß"), "Rosa", "Braun", "Blau", "Violett", "Grau", "Samt" }, 0));
    layout.add (choiceParameter ("play", "Spiel", { "Halten", "Einmalig" }, 1));
    layout.add (choiceParameter ("filter", "Filter", { "Tiefpass", "Bandpass", "Hochpass" }, 0));
    layout.add (choiceParameter ("length", utf8 ("Länge"), lengthLabels(), 16));

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "tempo", 1 }, "Tempo ohne DAW",
        juce::NormalisableRange<float> (40.0f, 240.0f, 0.1f, 1.0f), 120.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float value, int)
        {
            return juce::String ((double) value, 1) + " BPM";
        })));

    layout.add (choiceParameter ("targetMode", "Ziel", { "Oktaven", "Zielton" }, 0));
    layout.add (choiceParameter ("direction", "Richtung", { "Hoch", "Runter", utf8 ("Hoch & zurück") }, 0));
    layout.add (choiceParameter ("octaves", "Oktaven", octaveLabels(), 1));
    layout.add (choiceParameter ("target", "Zielton", targetLabels(), 84 - kLowestTarget));

    layout.add (unitParameter ("tone", "Ton", 0.55f));
    layout.add (unitParameter ("rough", "Rauheit", 0.3f));

    // skews as setSkewForCentre computes them in single precision: mid travel
    // shows 1000 Hz and 500 ms
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "cutoff", 1 }, "Cutoff",
        juce::NormalisableRange<float> (20.0f, 20000.0f, 1.0f, 0.22990455f), 900.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float value, int)
        {
            if (value < 1000.0f)
                return juce::String (juce::roundToInt (value)) + " Hz";

            return juce::String ((double) (value / 1000.0f), 1) + " kHz";
        })));

    layout.add (unitParameter ("resonance", "Resonanz", 0.25f));

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "tracking", 1 }, "Mitlauf",
        juce::NormalisableRange<float> (0.0f, 2.0f, 0.001f, 1.0f), 1.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (percentText)));

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "curve", 1 }, "Kurve",
        juce::NormalisableRange<float> (-1.0f, 1.0f, 0.001f, 1.0f), 0.3f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float value, int)
        {
            if (std::abs (value) < 0.05f)
                return juce::String ("Gerade");

            return (value > 0.0f ? utf8 ("Spät ") : utf8 ("Früh "))
                 + juce::String (juce::roundToInt (std::abs (value) * 100.0f)) + " %";
        })));

    layout.add (choiceParameter ("curveMode", "Kurvenart", { "Regler", "Gezeichnet" }, 0));

    layout.add (unitParameter ("swell", "Anschwellen", 0.7f));
    layout.add (unitParameter ("swirl", "Wirbel", 0.2f));
    layout.add (unitParameter ("width", "Breite", 0.6f));

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "release", 1 }, "Ausklang",
        juce::NormalisableRange<float> (0.01f, 6.0f, 0.001f, 0.27687773f), 0.4f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction (secondsText)));

    layout.add (unitParameter ("hall", "Hall", 0.3f));

    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "gain", 1 }, utf8 ("Lautstärke"),
        juce::NormalisableRange<float> (-24.0f, 6.0f, 0.1f, 1.0f), 0.0f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float value, int)
        {
            return juce::String ((double) value, 1) + " dB";
        })));

    return layout;
}

//==============================================================================
const juce::String ZereRiserProcessor::getName() const            { return "Yon's Zirod"; }
double ZereRiserProcessor::getTailLengthSeconds() const            { return 6.0; }
bool ZereRiserProcessor::acceptsMidi() const                       { return true; }
bool ZereRiserProcessor::producesMidi() const                      { return false; }
bool ZereRiserProcessor::isMidiEffect() const                      { return false; }
bool ZereRiserProcessor::hasEditor() const                         { return true; }
int ZereRiserProcessor::getNumPrograms()                           { return 1; }
int ZereRiserProcessor::getCurrentProgram()                        { return 0; }
void ZereRiserProcessor::setCurrentProgram (int)                   {}
const juce::String ZereRiserProcessor::getProgramName (int)        { return {}; }
void ZereRiserProcessor::changeProgramName (int, const juce::String&) {}
void ZereRiserProcessor::releaseResources()                        {}

juce::AudioProcessorEditor* ZereRiserProcessor::createEditor()
{
    return new ZereRiserEditor (*this);
}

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
    lastHall = -1.0f;

    outputGain.reset (sampleRate, 0.02);
    outputGain.setCurrentAndTargetValue (linearGain (plainValue (apvts, "gain")));

    keyboardState.reset();
    updateParameters();
}

riser::Params ZereRiserProcessor::readParams() const
{
    const auto value = [this] (const char* id) { return plainValue (apvts, id); };
    const auto index = [&value] (const char* id, int highest) { return juce::jlimit (0, highest, (int) value (id)); };

    riser::Params p;
    p.noise = index ("noise", 6);
    p.filter = index ("filter", 2);
    p.play = value ("play") > 0.5f ? 1 : 0;
    p.targetMode = value ("targetMode") > 0.5f;
    p.direction = index ("direction", 2);
    p.octaves = juce::roundToInt (value ("octaves")) + 1;
    p.target = juce::roundToInt (value ("target")) + kLowestTarget;
    p.tone = value ("tone");
    p.rough = value ("rough");
    p.cutoff = value ("cutoff");
    p.resonance = value ("resonance");
    p.tracking = value ("tracking");
    p.curve = value ("curve");
    p.curveMode = value ("curveMode") > 0.5f;
    p.swell = value ("swell");
    p.swirl = value ("swirl");
    p.width = value ("width");
    p.release = value ("release");
    return p;
}

double ZereRiserProcessor::currentLengthSeconds() const
{
    const auto lengthIndex = juce::roundToInt (plainValue (apvts, "length"));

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
    sharedState.params.shape = audioCurve;
    sharedState.lengthSeconds = (float) currentLengthSeconds();

    const float hall = plainValue (apvts, "hall");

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
    }

    const float target = linearGain (plainValue (apvts, "gain"));

    if (! zirod::approximatelyEqual (target, outputGain.getTargetValue()))
        outputGain.setTargetValue (target);
}

void ZereRiserProcessor::readHostPosition()
{
    float tempo = plainValue (apvts, "tempo");
    bool fromHost = false;
    int numerator = 4, denominator = 4;

    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
        {
            const auto bpm = position->getBpm();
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
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();

    buffer.clear();

    readHostPosition();
    updateParameters();

    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);
    synth.renderNextBlock (buffer, midiMessages, 0, numSamples);

    if (numChannels == 1)
        reverb.processMono (buffer.getWritePointer (0), numSamples);
    else if (numChannels >= 2)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);

    // tanh always, also at 0 dB: the output never leaves +-1
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        const float g = outputGain.getNextValue();

        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] = std::tanh (channels[ch][i] * g);
    }

    publishNewestVoice();
    midiMessages.clear();
}

void ZereRiserProcessor::publishNewestVoice()
{
    const RiserSynthVoice* newest = nullptr;

    for (int i = 0; i < synth.getNumVoices(); ++i)
    {
        const auto* candidate = dynamic_cast<const RiserSynthVoice*> (synth.getVoice (i));

        if (candidate != nullptr && candidate->engineVoice().envState != riser::Voice::Idle
             && (newest == nullptr || candidate->getStartStamp() > newest->getStartStamp()))
            newest = candidate;
    }

    if (newest == nullptr)
    {
        sweepPosition.store (-1.0f);
        return;
    }

    const auto& v = newest->engineVoice();
    sweepStartNote.store ((float) v.startNote);
    sweepEndNote.store ((float) v.endNote());
    sweepUpAndBack.store (v.upAndBack);
    sweepReturning.store (v.returning);

    // in the release the editor sees the progress lifted by 2
    sweepPosition.store (v.envState == riser::Voice::Release ? std::max (0.0f, v.progress) + 2.0f
                                                             : v.progress);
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
    auto curve = newCurve;
    curve.sanitise();

    {
        const juce::SpinLock::ScopedLockType lock (curveLock);
        drawnCurve = curve;
    }

    ++curveVersion;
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
    if (auto xml = apvts.copyState().createXml())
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
    const auto reading = zirod::readStateBlock (data, sizeInBytes, apvts.state.getType());

    if (! reading.accepted())
        return reading.refusal;

    apvts.replaceState (reading.tree);
    setCurve (reading.curve);
    return {};
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZereRiserProcessor();
}
