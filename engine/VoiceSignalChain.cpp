// The sound of a riser voice: the coefficients and the per-sample chain from noise
// through resonator, normaliser, filter and hiss band to swell, swirl, width and
// saturation; nextSample() in its step order, and render(), the same in blocks.

#include "Voice.h"

#include "VoiceBank.h"

#include "SwellAndSwirl.h"
#include "VoiceChain.h"
#include "VoiceCoefficients.h"

#include <algorithm>
#include <cmath>

namespace riser
{

    namespace
    {
        constexpr float kTwoPi = 6.2831855f;
        using chain::kHighestFrequencyRatio;
        constexpr float kTiltHz = 700.0f;   // the noise tilt's corner at rough 0
        constexpr float kAttackSeconds = 0.004f;

        float noteFrequency (float note) noexcept
        {
            return chain::noteFrequencyOf (std::exp2 ((note - 69.0f) / 12.0f));
        }
    }

    //==============================================================================
    Voice::BlockValues Voice::blockValues() const noexcept
    {
        const float sr = sampleRate;
        const float rough = params.rough;

        BlockValues b;
        b.knobExponent = knobCurveExponent (params.curve);
        b.step = progressStep();
        b.attackStep = 1.0f / (sr * kAttackSeconds);   // a linear rise over 4 ms

        // the noise tilt: a one-pole low-pass whose corner rises with rough
        const float fTilt = std::min (kHighestFrequencyRatio * sr, kTiltHz * std::exp2 (5.0f * rough));
        b.roughLowCoeff = 1.0f - std::exp (-kTwoPi * fTilt / sr);

        // the loop low-pass darkens the ring; rough opens it
        b.dampScale = 22.0f * (rough * rough) + 2.5f;

        // the loop gain at the note is fb, the input power-normalised for it
        b.fb = 0.995f * std::pow (params.tone, 0.3f);
        b.inputGain = std::sqrt (1.0f - b.fb * b.fb);

        b.filterDamping = 1.0f / (14.0f * (params.resonance * params.resonance) + 0.6f);
        b.hissLevel = std::pow (rough, 1.4f);
        b.drive = 2.5f * rough + 1.0f;
        b.makeup = 1.0f / (0.4f * b.drive + 0.6f);
        b.colours = NoiseSource::coloursFor (params.noise, sr);
        b.filterChoice = chain::filterChoiceFor (static_cast<int32_t> (params.filter));
        return b;
    }

    Voice::Coefficients Voice::coefficientsAt (const BlockValues& b, float note) const noexcept
    {
        return chain::coefficientsAt (chain::ScalarMaths {}, note, coefficientInputs (b));
    }

    chain::CoefficientInputs<float> Voice::coefficientInputs (const BlockValues& b) const noexcept
    {
        return { sampleRate, (float) startNote, b.roughLowCoeff, b.dampScale, b.fb, b.inputGain,
                 params.cutoff, params.tracking, b.filterDamping };
    }

    void Voice::applyCoefficients (const Coefficients& c) noexcept
    {
        roughLowCoeff = c.roughLowCoeff;
        dampCoeff = c.dampCoeff;
        feedback = c.feedback;
        inputGain = c.inputGain;
        phaseDelay = c.phaseDelay;
        dcCoeff = c.dcCoeff;

        const Svf::Tuning main { c.filterA1, c.filterA2, c.filterA3, c.filterK };
        filterL.setTuning (main);
        filterR.setTuning (main);

        const Svf::Tuning hiss { c.hissA1, c.hissA2, c.hissA3, c.hissK };
        hissFilter1.setTuning (hiss);
        hissFilter2.setTuning (hiss);
    }

    Voice::Coefficients Voice::coefficients() const noexcept
    {
        // both main filters, and both hiss filters, always share their tuning (applyCoefficients)
        return { roughLowCoeff, dampCoeff, feedback, inputGain, phaseDelay, dcCoeff,
                 filterL.a1, filterL.a2, filterL.a3, filterL.k,
                 hissFilter1.a1, hissFilter1.a2, hissFilter1.a3, hissFilter1.k };
    }

    void Voice::updateCoefficients() noexcept
    {
        applyCoefficients (coefficientsAt (blockValues(), currentNote()));
    }

    //==============================================================================
    float Voice::channelSample (NoiseSource& noise, float& roughLow, DelayLine& delay, float period,
                                const NoiseSource::Colours& colours) noexcept
    {
        const float e = chain::tilt (noise.next (colours), roughLow, roughLowCoeff, params.rough);

        const float bound = (float) delay.mask - 2.0f;
        const float s = delay.read (chain::resonatorDelay (period, phaseDelay, bound));
        const float y = chain::loopStep (s, e, delay.lowpass, delay.dcLevel, { dampCoeff, dcCoeff, feedback, inputGain });
        delay.write (y);

        auto& floor1 = delay.floorHigh1;
        auto& floor2 = delay.floorHigh2;
        return chain::toneMix (y, e, params.tone, floor1.ic1eq, floor1.ic2eq, floor1.tuning(),
                               floor2.ic1eq, floor2.ic2eq, floor2.tuning());
    }

    void Voice::mixSample (float period, float p0, const BlockValues& b, float& preLeft, float& preRight) noexcept
    {
        const float mL = channelSample (noiseL, roughLowL, delayL, period, b.colours);
        const float mR = channelSample (noiseR, roughLowR, delayR, period, b.colours);

        const float gain = chain::normaliserGain (mL, mR, levelPower, levelCoeff);
        const float fl = chain::filterOutput (filterL.process (gain * mL), filterL.k, b.filterChoice);
        const float fr = chain::filterOutput (filterR.process (gain * mR), filterR.k, b.filterChoice);

        // both hiss filters always share their tuning (applyCoefficients)
        const chain::HissMemory<float, uint32_t> hiss { noiseHiss.state, hissFilter1.ic1eq, hissFilter1.ic2eq,
                                                        hissFilter2.ic1eq, hissFilter2.ic2eq, sparkLevel };
        const float h = chain::hissSample (params.rough > 0.001f, hiss, hissFilter1.tuning(), params.rough, b.hissLevel);

        chain::widen (fl, fr, h, params.width, p0, preLeft, preRight);
    }

    float Voice::swirlStep (float p0) const noexcept
    {
        // the tremolo speeds up over the riser
        return chain::swirlStepFor (swirlRate (p0), sampleRate);
    }

    void Voice::stepSwirl (float step) noexcept
    {
        swirlPhase = chain::nextSwirlPhase (swirlPhase, step);
    }

    float Voice::outputAmp (float p0, float level, float phase) const noexcept
    {
        return chain::outputAmp (p0, level, phase, velocityGain, params.swell, params.swirl);
    }

    //==============================================================================
    void Voice::takeBackFromLane() noexcept
    {
        if (laneBank != nullptr)
            laneBank->handBack (*this);
    }

    void Voice::nextSample (float& left, float& right) noexcept
    {
        takeBackFromLane();

        if (envState == Idle)
        {
            left = 0.0f;
            right = 0.0f;
            return;
        }

        const auto b = blockValues();

        const float p0 = progress;   // swell, swirl and width follow the progress at the sample's start
        const float period = chain::resonatorPeriod (noteFrequency (currentNote()), sampleRate);

        if (coefficientsDue())
            updateCoefficients();

        float preLeft, preRight;
        mixSample (period, p0, b, preLeft, preRight);

        stepEnvelope (b.attackStep);
        stepSwirl (swirlStep (p0));

        const float amp = outputAmp (p0, envLevel, swirlPhase);
        left = chain::saturate (preLeft, b.drive, b.makeup, amp);
        right = chain::saturate (preRight, b.drive, b.makeup, amp);

        stepProgress (b.step);
    }

    //==============================================================================
    // render() keeps every sample's arithmetic and takes it apart into three passes per
    // chunk: the sweep and envelope (which never look at the audio), the audio chain
    // (the only part that runs sample after sample), and the output gains and saturation
    // (independent per sample). Each pass is a short loop the processor can overlap.

    int Voice::render (float* left, float* right, int numSamples) noexcept
    {
        takeBackFromLane();

        const auto b = blockValues();
        int done = 0;

        while (done < numSamples && envState != Idle)
        {
            const int chunk = std::min (kChunkSamples, numSamples - done);
            const int rendered = renderChunk (left + done, right + done, chunk, b);
            done += rendered;

            if (rendered < chunk)
                break;
        }

        return done;
    }

    // In passes: the course (progress, envelope, coefficient schedule), which never looks at
    // the note; then the notes, the periods, the tremolo steps and the coefficients due. The
    // samples of these are independent of each other, so they run as loops of function calls
    // that overlap and loops of arithmetic the compiler can vectorise, with the same
    // operations in the same order as one sample at a time.
    int Voice::planChunk (ChunkPlan& plan, int numSamples, const BlockValues& b) noexcept
    {
        bool due[kChunkSamples];
        const int n = planCourse (plan, due, numSamples, b);

        float notes[kChunkSamples];
        notesAt (plan.p0, notes, n, b.knobExponent);

        // noteFrequency, one step at a time
        for (int i = 0; i < n; ++i)
            plan.noteRatio[i] = (notes[i] - 69.0f) / 12.0f;

        for (int i = 0; i < n; ++i)
            plan.noteRatio[i] = std::exp2 (plan.noteRatio[i]);

        for (int i = 0; i < n; ++i)
            plan.swirlRate[i] = swirlRate (plan.p0[i]);

        int numUpdates = 0;

        for (int i = 0; i < n; ++i)
        {
            plan.updateAt[i] = -1;

            if (due[i])
            {
                plan.updateNote[numUpdates] = notes[i];
                plan.updateAt[i] = numUpdates++;
            }
        }

        plan.numUpdates = numUpdates;
        return n;
    }

    void Voice::planCoefficients (ChunkPlan& plan, const BlockValues& b) const noexcept
    {
        for (int u = 0; u < plan.numUpdates; ++u)
            plan.updates[u] = coefficientsAt (b, plan.updateNote[u]);
    }

    void Voice::finishPlan (ChunkPlan& plan, int numSamples) const noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            plan.period[i] = chain::resonatorPeriod (chain::noteFrequencyOf (plan.noteRatio[i]), sampleRate);

        for (int i = 0; i < numSamples; ++i)
            plan.swirlStep[i] = chain::swirlStepFor (plan.swirlRate[i], sampleRate);
    }

    int Voice::renderChunk (float* left, float* right, int numSamples, const BlockValues& b) noexcept
    {
        ChunkPlan plan;
        const int n = planChunk (plan, numSamples, b);
        planCoefficients (plan, b);
        finishPlan (plan, n);

        float preLeft[kChunkSamples], preRight[kChunkSamples];
        mixChunk (plan, b, preLeft, preRight, n);
        finishChunk (plan, preLeft, preRight, left, right, n, b);
        return n;
    }

    // flattened: the chain's helpers are inlined into the loop
    [[gnu::flatten]] void Voice::mixChunk (const ChunkPlan& plan, const BlockValues& b, float* preLeft, float* preRight,
                                           int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            if (plan.updateAt[i] >= 0)
                applyCoefficients (plan.updates[plan.updateAt[i]]);

            mixSample (plan.period[i], plan.p0[i], b, preLeft[i], preRight[i]);
        }
    }

    [[gnu::flatten]] void Voice::finishChunk (const ChunkPlan& plan, const float* preLeft, const float* preRight,
                                              float* left, float* right, int numSamples, const BlockValues& b) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            stepSwirl (plan.swirlStep[i]);
            const float amp = outputAmp (plan.p0[i], plan.level[i], swirlPhase);

            left[i] = chain::saturate (preLeft[i], b.drive, b.makeup, amp);
            right[i] = chain::saturate (preRight[i], b.drive, b.makeup, amp);
        }
    }

}   // namespace riser
