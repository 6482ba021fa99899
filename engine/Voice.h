#pragma once

#include "DelayLine.h"
#include "NoiseSource.h"
#include "Params.h"
#include "Svf.h"
#include "VoiceChain.h"
#include "VoiceCoefficients.h"

#include <cstdint>

namespace riser
{

    class VoiceBank;

    /** The fields of a riser voice (Voice, below): its course and the memories and
    coefficients of its chain. */
    struct VoiceFields
    {
        enum EnvState : int32_t
        {
            Idle = 0,   // silent: outputs zeros, state frozen
            Attack = 1,
            Sustain = 2,
            Release = 3
        };

        Params params;   // the voice's copy of the parameter snapshot
        float sampleRate = 48000.0f;

        NoiseSource noiseL, noiseR, noiseHiss;
        DelayLine delayL, delayR;
        Svf filterL, filterR, hissFilter1, hissFilter2;
        float roughLowL = 0.0f, roughLowR = 0.0f;

        int32_t startNote = 60;
        float riseSeconds = 2.0f;   // riser length, at least 0.01 s
        float progress = 0.0f;   // 0..1 (and back to 0 in up-and-back)
        double progressCarry = 0.0;   // what the float progress leaves out of the exact running sum
        float pitchBend = 0.0f;   // semitones, -2 to just under +2
        float velocityGain = 1.0f;   // 0.35..1
        float envLevel = 0.0f;
        float releaseCoeff = 0.999f;
        float swirlPhase = 0.0f;   // tremolo phase in cycles
        float sparkLevel = 0.0f;   // smoothed random trigger of the hiss band

        // audio coefficients, recomputed every eighth sample
        float roughLowCoeff = 0.0f, dampCoeff = 0.0f, feedback = 0.0f, inputGain = 0.0f, phaseDelay = 0.0f;
        float dcCoeff = 0.0f;   // the loop's DC blocker
        float levelPower = 0.0f, levelCoeff = 0.0f;

        bool keyDown = false;
        bool oneShot = true;
        bool upAndBack = false;
        bool returning = false;
        int32_t sampleCounter = 0;   // samples since note start (wraps); schedules the coefficients
        int32_t envState = Idle;
    };

    /** One sounding riser: its progress over the riser length, the current note on the
    sweep curve, the envelope, and the signal chain from noise to the stereo sample.

    A plain record driven by the synthesiser's voice: start() at a note, refresh()
    at every rendered block, nextSample() per sample, releaseKey() or stop() at the
    note's end. Nothing here allocates except prepare() and a copy.

    While a voice bank renders the voice in its lanes, the memories of the chain and
    its audio coefficients live in the bank's lane rows, not in the fields here
    (laneBank and lane tell where); the course stays here. Rendering the voice by
    itself takes them back first, and a copy is the voice as it stands, lane and all.
*/
    struct Voice : VoiceFields
    {
        Voice() = default;
        Voice (const Voice&);
        Voice& operator= (const Voice&);
        ~Voice() = default;

        /** The bank whose lanes hold this voice's audio state, and the lane; nullptr and
        -1 while the voice holds it in its own fields. */
        VoiceBank* laneBank = nullptr;
        int lane = -1;

        //==============================================================================
        /** Sets the rate, sizes and clears both delay lines and silences the voice.
        Allocates: call it from the prepare step, never while rendering. */
        void prepare (float newSampleRate);

        /** Starts a riser from silence: the length, note, velocity, fresh noise seeds
        from seedValue, cleared memories, the parameter snapshot and the first
        coefficients. The pitch bend is left as it stands. A voice whose delay lines
        were never sized cannot sound and stays idle. */
        void start (int32_t note, float velocity, uint32_t seedValue,
                    const Params& snapshot, float lengthSeconds) noexcept;

        /** Takes a new parameter snapshot and riser length; the progress stays. */
        void refresh (const Params& snapshot, float lengthSeconds) noexcept;

        /** The key that started the riser went up: what happens depends on the play mode. */
        void releaseKey() noexcept;

        /** Fades from the present level so that a fall from 1 takes params.release seconds. */
        void beginRelease() noexcept;

        /** Silences at once. */
        void stop() noexcept;

        //==============================================================================
        /** The note the riser should sound now, as a fractional MIDI note (69 = 440 Hz). */
        float currentNote() const noexcept;

        /** The note the riser travels to. */
        int32_t endNote() const noexcept { return endNoteFor (startNote, params); }

        /** Recomputes the audio coefficients from the current note and the parameters. */
        void updateCoefficients() noexcept;

        /** The progress one sample adds: 1 / (riseSeconds * sampleRate). In double: a
        16-bar riser at 192 kHz takes tens of millions of steps, each smaller than the
        float progress can resolve. */
        double progressStep() const noexcept;

        /** Advances the progress by one step and makes the turns at the end of the sweep
        (the turn or the release at the top, the release back at 0). nextSample() and
        render() call it once per rendered sample, after the envelope step. The running
        sum is progress plus progressCarry, in double, so it does not drift however many
        steps a riser takes; progress is that sum rounded to float. */
        void stepProgress (double step) noexcept;

        /** Renders one stereo sample and advances the voice by one sample. */
        void nextSample (float& left, float& right) noexcept;

        /** Renders up to numSamples samples, exactly as that many nextSample() calls would,
        and stops after the sample in which the voice falls silent. Returns the number
        of samples written; the rest of the arrays is left as it was. The block version
        of nextSample(): values that cannot change within a block are computed once, and
        the work of neighbouring samples is laid out so that the processor can overlap it. */
        int render (float* left, float* right, int numSamples) noexcept;

        /** The samples render() works through at a time. */
        static constexpr int kChunkSamples = 64;

        //==============================================================================
        // The pieces render() is made of, for the voice bank, which renders the audio
        // chains of several voices side by side and leaves the rest to each voice.

        /** What stays the same for a whole block: computed once per render() call. */
        struct BlockValues
        {
            float knobExponent;   // of the knob curve
            double step;   // progress per sample
            float attackStep;   // envelope rise per sample
            float roughLowCoeff;   // noise tilt
            float dampScale;   // loop low-pass corner over the note frequency
            float fb, inputGain;   // resonator loop gain at the note, input scaling
            float filterDamping;   // 1/Q of the main filter
            float hissLevel;   // rough^1.4
            float drive, makeup;
            NoiseSource::Colours colours;
            chain::FilterChoice<bool> filterChoice;
        };

        /** One update of the audio coefficients, every eighth sample. */
        using Coefficients = chain::Coefficients<float>;

        /** What the coefficients follow besides the note, for this block. */
        chain::CoefficientInputs<float> coefficientInputs (const BlockValues&) const noexcept;

        /** The sweep and envelope of a chunk, worked out before its audio: they never
        look at the audio, so they can run ahead of it. */
        struct ChunkPlan
        {
            float p0[kChunkSamples];   // progress at each sample's start
            float noteRatio[kChunkSamples];   // 2^((note - 69) / 12)
            float swirlRate[kChunkSamples];   // tremolo rate in Hz
            float period[kChunkSamples];   // resonator period in samples (finishPlan)
            float level[kChunkSamples];   // envelope level after the step
            float swirlStep[kChunkSamples];   // tremolo phase advance of the sample (finishPlan)
            int updateAt[kChunkSamples];   // index into updates, or -1
            int numUpdates;
            float updateNote[kChunkSamples / 8 + 1];   // the note of each update
            Coefficients updates[kChunkSamples / 8 + 1];   // from planCoefficients()
        };

        BlockValues blockValues() const noexcept;

        /** Advances the sweep, the envelope and the coefficient schedule over up to
        numSamples (at most kChunkSamples) samples and notes what the audio chain
        needs; stops after the sample in which the voice falls silent. Returns the
        number of samples planned. The audio coefficients are due at their samples
        with their notes (planCoefficients() works them out, and the chain takes them
        at their samples), the tremolo phase is not advanced (the output stage steps it
        by swirlStep), and the periods and tremolo steps are left to finishPlan(). */
        int planChunk (ChunkPlan&, int numSamples, const BlockValues&) noexcept;

        /** The coefficient updates of a plan from their notes (the voice bank works these
        out in its lanes). */
        void planCoefficients (ChunkPlan&, const BlockValues&) const noexcept;

        /** The resonator periods and tremolo steps of a plan from its note ratios and
        tremolo rates (the voice bank works these out in its lanes). */
        void finishPlan (ChunkPlan&, int numSamples) const noexcept;

        /** Takes one update of the audio coefficients. */
        void applyCoefficients (const Coefficients&) noexcept;

        /** The audio coefficients as the last update left them. */
        Coefficients coefficients() const noexcept;

    private:
        void takeBackFromLane() noexcept;
        Coefficients coefficientsAt (const BlockValues&, float note) const noexcept;
        float noteAt (float atProgress, float knobExponent) const noexcept;
        void notesAt (const float* atProgress, float* notes, int numSamples, float knobExponent) const noexcept;
        float channelSample (NoiseSource&, float& roughLow, DelayLine&, float period, const NoiseSource::Colours&) noexcept;
        void mixSample (float period, float p0, const BlockValues&, float& preLeft, float& preRight) noexcept;
        float swirlStep (float p0) const noexcept;
        void stepSwirl (float step) noexcept;
        bool coefficientsDue() noexcept;
        int planCourse (ChunkPlan&, bool* due, int numSamples, const BlockValues&) noexcept;
        float outputAmp (float p0, float level, float phase) const noexcept;
        void stepEnvelope (float attackStep) noexcept;
        void setProgress (double exact) noexcept;

        /** The course as a sample steps it: the running sum of the progress, the envelope. */
        struct Course
        {
            double exact;   // progress + progressCarry
            float level, releaseCoeff;
            int32_t state;
            bool returning;
        };

        Course course() const noexcept;
        void setCourse (const Course&) noexcept;
        static void stepEnvelope (Course&, float attackStep) noexcept;
        void stepProgress (Course&, double step) const noexcept;
        void beginRelease (Course&) const noexcept;
        float releaseCoefficient() const noexcept;

        int renderChunk (float* left, float* right, int numSamples, const BlockValues&) noexcept;
        void mixChunk (const ChunkPlan&, const BlockValues&, float* preLeft, float* preRight, int numSamples) noexcept;
        void finishChunk (const ChunkPlan&, const float* preLeft, const float* preRight,
                          float* left, float* right, int numSamples, const BlockValues&) noexcept;
    };

}   // namespace riser
