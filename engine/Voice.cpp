#include "Voice.h"

#include "VoiceBank.h"

#include <algorithm>
#include <cmath>

namespace riser
{

    namespace
    {
        constexpr float kShortestRise = 0.01f;   // seconds
        constexpr float kShortestRelease = 0.005f;   // seconds
        constexpr float kLnSilence = -7.6009026f;   // ln (0.0005): the release's silence threshold
        constexpr float kStartLevelPower = 0.09f;   // the normaliser's target power: gain 1 at the start
        constexpr float kLevelSeconds = 0.04f;   // the normaliser's time constant

        // a NaN length counts as the shortest
        float riseSecondsFor (float lengthSeconds) noexcept
        {
            return lengthSeconds > kShortestRise ? lengthSeconds : kShortestRise;
        }

        float velocityGainFor (float velocity) noexcept
        {
            // above 1 counts as 1, below 0 (or NaN) as 0
            if (! (velocity > 0.0f))
                return 0.35f;

            return 0.35f + 0.65f * std::min (velocity, 1.0f);
        }
    }

    Voice::Voice (const Voice& other) : VoiceFields (other)
    {
        if (other.laneBank != nullptr)
            other.laneBank->copyAudioState (other, *this);
    }

    Voice& Voice::operator= (const Voice& other)
    {
        if (this == &other)
            return *this;

        // what a lane held of this voice is abandoned: the copy brings its own
        VoiceFields::operator= (other);
        laneBank = nullptr;
        lane = -1;

        if (other.laneBank != nullptr)
            other.laneBank->copyAudioState (other, *this);

        return *this;
    }

    void Voice::prepare (float newSampleRate)
    {
        laneBank = nullptr;   // the buffers change: a lane's state no longer fits
        lane = -1;
        sampleRate = newSampleRate;
        delayL.setSizeFor (sampleRate);
        delayR.setSizeFor (sampleRate);
        envState = Idle;
        envLevel = 0.0f;
    }

    void Voice::start (int32_t note, float velocity, uint32_t seedValue,
                       const Params& snapshot, float lengthSeconds) noexcept
    {
        // the fresh memories below are the voice's own: the lane's are left behind
        laneBank = nullptr;
        lane = -1;

        riseSeconds = riseSecondsFor (lengthSeconds);

        startNote = note;
        progress = 0.0f;
        progressCarry = 0.0;
        returning = false;

        velocityGain = velocityGainFor (velocity);
        keyDown = true;

        envLevel = 0.0f;
        swirlPhase = 0.0f;
        sparkLevel = 0.0f;
        sampleCounter = 0;
        envState = Attack;

        const auto seeds = noiseSeedsFor (seedValue);
        noiseL.reset (seeds.left);
        noiseR.reset (seeds.right);
        noiseHiss.reset (seeds.hiss);

        delayL.clear();
        delayR.clear();
        filterL.reset();
        filterR.reset();
        hissFilter1.reset();
        hissFilter2.reset();
        roughLowL = 0.0f;
        roughLowR = 0.0f;

        levelPower = kStartLevelPower;
        levelCoeff = 1.0f - std::exp (-1.0f / (sampleRate * kLevelSeconds));

        params = snapshot;
        oneShot = params.play == PlayMode::oneShot;
        upAndBack = params.direction == Direction::upAndBack;

        updateCoefficients();

        // the resonator cannot run without its buffers: an unprepared voice stays silent
        if (! (delayL.isSized() && delayR.isSized()))
            stop();
    }

    void Voice::refresh (const Params& snapshot, float lengthSeconds) noexcept
    {
        params = snapshot;
        oneShot = params.play == PlayMode::oneShot;
        upAndBack = params.direction == Direction::upAndBack;
        riseSeconds = riseSecondsFor (lengthSeconds);
    }

    void Voice::releaseKey() noexcept
    {
        keyDown = false;

        if (oneShot)
            return;   // the riser runs its full course

        if (upAndBack)
        {
            returning = true;   // back from wherever it stands; the release follows at 0
            return;
        }

        // the sweep goes on towards the end note while the sound fades
        if (envState == Attack || envState == Sustain)
            beginRelease();
    }

    void Voice::beginRelease() noexcept
    {
        envState = Release;
        releaseCoeff = releaseCoefficient();
    }

    void Voice::stop() noexcept
    {
        envState = Idle;
        envLevel = 0.0f;
    }

    float Voice::currentNote() const noexcept
    {
        return noteAt (progress, knobCurveExponent (params.curve));
    }

    float Voice::noteAt (float atProgress, float knobExponent) const noexcept
    {
        const float s = params.curveMode ? params.shape.valueAt (atProgress)
                                         : knobCurvePower (atProgress, knobExponent);

        const float from = (float) startNote;
        const float to = (float) endNote();
        return (to - from) * s + from + pitchBend;
    }

    void Voice::notesAt (const float* atProgress, float* notes, int numSamples, float knobExponent) const noexcept
    {
        // first the curve at every progress, then the notes: a loop of calls and a loop of arithmetic
        if (params.curveMode)
            for (int i = 0; i < numSamples; ++i)
                notes[i] = params.shape.valueAt (atProgress[i]);
        else
            for (int i = 0; i < numSamples; ++i)
                notes[i] = knobCurvePower (atProgress[i], knobExponent);

        const float from = (float) startNote;
        const float to = (float) endNote();
        const float bend = pitchBend;

        for (int i = 0; i < numSamples; ++i)
            notes[i] = (to - from) * notes[i] + from + bend;
    }

    bool Voice::coefficientsDue() noexcept
    {
        // the counter wraps; the first sample after note start updates, then every eighth
        const auto counter = (uint32_t) sampleCounter;
        sampleCounter = (int32_t) (counter + 1u);
        return (counter & 7u) == 0;
    }

    // The course runs on a local copy (Course), which the plan's arrays cannot alias, so the
    // compiler keeps it in registers over a chunk; nextSample() steps the same copy one
    // sample at a time.
    Voice::Course Voice::course() const noexcept
    {
        // progress plus progressCarry is the running sum exactly: the carry is what the
        // float progress leaves out, and the difference of two nearby doubles is exact
        return { (double) progress + progressCarry, envLevel, releaseCoeff, envState, returning };
    }

    void Voice::setCourse (const Course& c) noexcept
    {
        setProgress (c.exact);
        envLevel = c.level;
        releaseCoeff = c.releaseCoeff;
        envState = c.state;
        returning = c.returning;
    }

    int Voice::planCourse (ChunkPlan& plan, bool* due, int numSamples, const BlockValues& b) noexcept
    {
        auto c = course();
        auto counter = (uint32_t) sampleCounter;
        int n = 0;

        while (n < numSamples)
        {
            plan.p0[n] = (float) c.exact;

            // the counter wraps; the first sample after note start updates, then every eighth
            due[n] = (counter & 7u) == 0;
            ++counter;

            stepEnvelope (c, b.attackStep);
            plan.level[n] = c.level;
            stepProgress (c, b.step);
            ++n;

            if (c.state == Idle)
                break;
        }

        sampleCounter = (int32_t) counter;
        setCourse (c);
        return n;
    }

    void Voice::stepEnvelope (Course& c, float attackStep) noexcept
    {
        switch (c.state)
        {
            case Attack:
                c.level += attackStep;

                if (c.level >= 1.0f)
                {
                    c.level = 1.0f;
                    c.state = Sustain;
                }
                break;

            case Release:
                c.level *= c.releaseCoeff;

                if (c.level < 0.0005f)
                {
                    c.level = 0.0f;
                    c.state = Idle;
                }
                break;

            default:
                break;
        }
    }

    void Voice::stepEnvelope (float attackStep) noexcept
    {
        auto c = course();
        stepEnvelope (c, attackStep);
        envLevel = c.level;
        envState = c.state;
    }

    double Voice::progressStep() const noexcept
    {
        return 1.0 / ((double) riseSeconds * (double) sampleRate);
    }

    void Voice::setProgress (double exact) noexcept
    {
        progress = (float) exact;
        progressCarry = exact - (double) progress;
    }

    float Voice::releaseCoefficient() const noexcept
    {
        return std::exp (kLnSilence / (sampleRate * std::max (params.release, kShortestRelease)));
    }

    void Voice::beginRelease (Course& c) const noexcept
    {
        c.state = Release;
        c.releaseCoeff = releaseCoefficient();
    }

    void Voice::stepProgress (double step) noexcept
    {
        auto c = course();
        stepProgress (c, step);
        setCourse (c);
    }

    // A float progress cannot take a step of a few units in its last place without rounding
    // each one, always the same way over long stretches: a long riser would miss its end by
    // seconds, or stall. The sum runs in double; the voice reads it rounded to float.
    void Voice::stepProgress (Course& c, double step) const noexcept
    {
        const double now = c.exact;

        if (c.returning)
        {
            const double back = now - step;

            if (back > 0.0)
            {
                c.exact = back;
                return;
            }

            c.exact = 0.0;

            if (c.state != Idle && c.state != Release)
                beginRelease (c);

            return;
        }

        if (now < 1.0)
        {
            const double sum = now + step;
            c.exact = std::min (sum, 1.0);

            if (sum < 1.0)
                return;
        }

        // at the end of the sweep
        if (c.state == Idle || c.state == Release)
            return;

        if (upAndBack)
        {
            // a one-shot turns at once; a held key keeps the riser at the top
            if (oneShot || ! keyDown)
                c.returning = true;

            return;
        }

        if (oneShot || ! keyDown)
            beginRelease (c);
    }

}   // namespace riser
