#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "CurveShape.h"
#include "GermanFrameworkText.h"
#include "HallTail.h"
#include "KeyboardBridge.h"
#include "Parameters.h"
#include "Params.h"
#include "PublishedSweep.h"
#include "RiserSynthesiser.h"

#include <atomic>
#include <cstdint>

/** What every voice reads when it starts or renders: written by the processor on
    the audio thread before the synthesiser runs. */
struct SharedVoiceState
{
    riser::Params params;
    float lengthSeconds = 2.0f;
    uint64_t noteCounter = 0;
};

/** The riser instrument: 22 parameters, eight riser voices, reverb and output gain.

    The audio thread never waits for the message thread: parameters come from the
    tree's atomics, the drawn curve through a try-lock hand-over, and what the editor
    shows goes out through the atomics below.
*/
class ZereRiserProcessor : public juce::AudioProcessor,
                           private juce::AudioProcessorValueTreeState::Listener
{
public:
    ZereRiserProcessor();
    ~ZereRiserProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout&) const override;

    //==============================================================================
    /** A snapshot of the sound parameters; its shape is always the default line. Any thread. */
    riser::Params readParams() const;

    /** The per-block refresh of the voices' shared state, reverb and gain. Audio thread. */
    void updateParameters();

    /** The riser length in seconds for the current length, tempo and time signature. Any thread. */
    double currentLengthSeconds() const;

    /** Stores an edited curve for the audio thread and the saved state. Message thread. */
    void setCurve (const riser::CurveShape& newCurve);

    /** Loads a saved-state block as setStateInformation does, and tells why a block was
        refused (an empty string when it was taken). Message thread. */
    juce::String loadState (const void* data, size_t sizeInBytes);

    /** The drawn curve as last committed, already sanitised. */
    riser::CurveShape getCurve() const;

    /** Restarts the voices' noise seeds (voice i from firstSeed + i), so that a take
        can be rendered again sample for sample. Call it before playing, not while the
        audio thread runs. */
    void setVoiceSeeds (uint32_t firstSeed);

    /** The parameters' raw values and objects by name, looked up once. */
    const zirod::ParameterHandles& parameters() const noexcept { return handles; }

    /** How the voices render: side by side in vector lanes (the default where the
        processor has AVX2 and FMA) or voice by voice, the reference the lanes are
        compared with. Call it before playing, not while the audio thread runs. */
    void setVoicePath (riser::VoiceBank::Path path) noexcept { synth.setVoicePath (path); }
    riser::VoiceBank::Path voicePath() const noexcept { return synth.voicePath(); }

    /** Shows the notes that came in with the blocks on the on-screen keyboard's state.
        Message thread; the editor's timer calls it. */
    void showIncomingNotes() { keyboardBridge.showIncomingNotes(); }

    //==============================================================================
    juce::AudioProcessorValueTreeState apvts;
    juce::MidiKeyboardState keyboardState;

    // published for the editor by the audio thread
    std::atomic<float> sweepPosition { -1.0f };   // the newest voice's stage and progress: zirod::PublishedSweep
    std::atomic<float> sweepStartNote { 48.0f };
    std::atomic<float> sweepEndNote { 72.0f };
    std::atomic<float> currentBpm { 120.0f };   // the host's tempo, or the tempo knob's while it has none
    std::atomic<bool> hostTempo { false };
    std::atomic<bool> sweepUpAndBack { false };
    std::atomic<bool> sweepReturning { false };
    std::atomic<int32_t> timeSigNumerator { 4 };
    std::atomic<int32_t> timeSigDenominator { 4 };
    std::atomic<int32_t> curveVersion { 0 };   // counts setCurve calls; the display re-reads on change
    std::atomic<int32_t> refusedStates { 0 };   // counts state blocks that were not ours; the editor tells the user

private:
    zirod::ParameterHandles handles;   // after apvts, whose parameters it points at
    zirod::KeyboardBridge keyboardBridge { keyboardState };   // the audio thread's side of the keyboard

    friend struct ProcessorTestAccess;   // lets tests hold the curve lock, reach the voices and fix their seeds

    void readHostPosition();
    void runHall (juce::AudioBuffer<float>& buffer);
    void publishNewestVoice();

    // the tempo knob's changes reach currentBpm at once while no host sets the tempo
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    zirod::GermanFrameworkText germanText;   // the framework's own windows speak German while an instrument lives
    RiserSynthesiser synth;   // the framework's synthesiser, stealing without allocation
    juce::Reverb reverb;
    zirod::HallTail hallTail;   // when the hall has died away, it sleeps until the next voice
    SharedVoiceState sharedState;
    float lastHall = -1.0f;

    // Hosts save from threads of their own (autosave, undo snapshots) while the editor draws
    // curves on the message thread, and the tree's own lock covers only the parameter tree's
    // own copying and replacing: this one keeps the curve's write into the tree, a save and
    // a load apart. Never taken on the audio thread.
    juce::CriticalSection stateLock;

    mutable juce::SpinLock curveLock;
    riser::CurveShape drawnCurve;   // message thread's copy, under curveLock
    riser::CurveShape audioCurve;   // audio thread's copy

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGain { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZereRiserProcessor)
};
