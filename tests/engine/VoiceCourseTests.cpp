/*
 * These tests drive a single voice sample by sample and check when its sweep turns, when its
 * release begins and when it falls silent, for combinations of play mode, direction and key-up. A
 * shared helper plays one riser to silence and records those moments, which a table of expected
 * courses is then compared with. The remaining tests change parameters in mid-note, or look at the
 * attack, the release, the idle state and the resulting note number directly. Sample counts are
 * written for 48 kHz, so voices built without an explicit rate are expected to run at that rate
 * too.
 */
#include "VoiceRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using riser::Direction;
using riser::PlayMode;
using riser::Voice;

namespace
{
    constexpr float kRate = 48000.0f;
    constexpr float kLength = 0.1f;   // 4800 samples
    constexpr float kRelease = 0.05f;   // 2400 samples from level 1
    // L and R are kLength and kRelease multiplied by kRate (48000 * 0.1 and 48000 * 0.05). They
    // are written out by hand, so a change to any of those three must be carried over here. R
    // being half of L also matters: the progress values in the course table rely on it.
    constexpr int L = 4800;
    constexpr int R = 2400;
    // No loop index equals -1, so as a key-up time it means the key stays down, and as a result it
    // means the event was not seen.
    constexpr int kNever = -1;

    /** What happened over one riser, in samples since the note started. */
    struct Course
    {
        int releaseAt = kNever;   // the sample whose step began the release
        float progressAtRelease = -1.0f;
        int idleAt = kNever;   // the sample in which the voice fell silent
        float progressAtIdle = -1.0f;
        float highestProgress = 0.0f;
    };

    // Plays note 60 until the voice is idle. Sample i is rendered first and the state is read
    // afterwards, so a recorded index names the sample whose step caused the change.
    Course runCourse (PlayMode play, Direction direction, int keyUpAt)
    {
        auto p = plainParams();
        p.play = play;
        p.direction = direction;
        p.release = kRelease;

        TestVoice t (kRate);
        t.start (60, p, kLength);
        Course c;
        float l, r;

        // The cap of 20 lengths ends the loop for a voice that stays audible; idleAt then keeps
        // kNever and the caller's timing check fails. The longest course in the table needs about
        // 3 * L + R = 16800 samples, well below the 96000 allowed.
        for (int i = 0; i < 20 * L; ++i)
        {
            // The key goes up before the sample is rendered, so a release caused by it is recorded
            // at keyUpAt itself and not one sample later.
            if (i == keyUpAt)
                t.voice.releaseKey();

            t.voice.nextSample (l, r);
            c.highestProgress = std::max (c.highestProgress, t.voice.progress);

            // Only the first sample in Release counts; later ones would overwrite the moment and
            // the progress at which it began.
            if (c.releaseAt == kNever && t.voice.envState == Voice::Release)
            {
                c.releaseAt = i;
                c.progressAtRelease = t.voice.progress;
            }

            if (t.voice.envState == Voice::Idle)
            {
                c.idleAt = i;
                c.progressAtIdle = t.voice.progress;
                break;
            }
        }

        return c;
    }

    struct CourseCase
    {
        const char* what;
        PlayMode play;
        Direction direction;
        int keyUpAt;   // kNever: the key stays down
        int expectReleaseAt;   // kNever: never released
        float expectProgressAtRelease;
        float expectProgressAtIdle;
        float expectHighest;
    };

    // the float progress reaches its turns within a few samples of the exact count
    constexpr int kSlack = 4;

    // The sweep keeps moving during the release, which explains the progress at idle. Down,
    // released at L / 4: progress is 0.25, the release lasts R = L / 2 samples, so it ends at
    // 0.75. Up and back, released at 3 * L / 10: 1440 samples up and 1440 back put the release at
    // 2880 = 6 * L / 10. Held until 2 * L, the same riser waits at the top and needs another L to
    // return, hence 3 * L.
    const CourseCase kCourses[] = {
        { "hold, up, held past the end: release on key-up", PlayMode::hold, Direction::up, 2 * L, 2 * L, 1.0f, 1.0f, 1.0f },
        { "hold, down, held past the end", PlayMode::hold, Direction::down, 2 * L, 2 * L, 1.0f, 1.0f, 1.0f },
        { "hold, up, released early: release at once, sweep on", PlayMode::hold, Direction::up, L / 2, L / 2, 0.5f, 1.0f, 1.0f },
        { "hold, down, released early", PlayMode::hold, Direction::down, L / 4, L / 4, 0.25f, 0.75f, 0.75f },
        { "hold, up and back, held: back after key-up, release at 0", PlayMode::hold, Direction::upAndBack, 2 * L, 3 * L, 0.0f, 0.0f, 1.0f },
        { "hold, up and back, released at 0.3: back from there", PlayMode::hold, Direction::upAndBack, 3 * L / 10, 6 * L / 10, 0.0f, 0.0f, 0.3f },
        { "one-shot, up, held: release at the end", PlayMode::oneShot, Direction::up, kNever, L, 1.0f, 1.0f, 1.0f },
        { "one-shot, up, released early: key-up ignored", PlayMode::oneShot, Direction::up, L / 4, L, 1.0f, 1.0f, 1.0f },
        { "one-shot, down, released early", PlayMode::oneShot, Direction::down, L / 2, L, 1.0f, 1.0f, 1.0f },
        { "one-shot, up and back, held: turns at once, release at 0", PlayMode::oneShot, Direction::upAndBack, kNever, 2 * L, 0.0f, 0.0f, 1.0f },
        { "one-shot, up and back, released early: same course", PlayMode::oneShot, Direction::upAndBack, L / 3, 2 * L, 0.0f, 0.0f, 1.0f },
    };
}

TEST (VoiceCourse, PlayModeDirectionAndKeyDecideTheCourse)
{
    for (const auto& c : kCourses)
    {
        SCOPED_TRACE (c.what);
        const auto course = runCourse (c.play, c.direction, c.keyUpAt);

        // Every row expects a release, so a missing one ends the test here, before the differences
        // below are computed from kNever.
        ASSERT_NE (course.releaseAt, kNever);
        EXPECT_NEAR (course.releaseAt, c.expectReleaseAt, kSlack);
        EXPECT_NEAR (course.progressAtRelease, c.expectProgressAtRelease, 0.002f);

        // the release falls from level 1 to silence in "release" seconds
        EXPECT_NEAR (course.idleAt - course.releaseAt, R, 2);
        EXPECT_NEAR (course.progressAtIdle, c.expectProgressAtIdle, 0.002f);

        EXPECT_NEAR (course.highestProgress, c.expectHighest, 0.002f);
    }
}

// Two voices with identical settings run in lockstep and only one gets a key-up. Their outputs are
// compared for exact equality, so even a tiny change in level or pitch would show.
TEST (VoiceCourse, KeyUpInOneShotChangesNothing)
{
    for (auto direction : { Direction::up, Direction::down, Direction::upAndBack })
    {
        SCOPED_TRACE ((int) direction);
        auto p = plainParams();
        p.play = PlayMode::oneShot;
        p.direction = direction;

        TestVoice held, released;
        held.start (60, p, kLength);
        released.start (60, p, kLength);

        // Four lengths cover the longest course, up and back, which begins its release after two.
        for (int i = 0; i < 4 * L; ++i)
        {
            // Sample 100 lies inside the 4 ms attack (192 samples at 48 kHz), so the key-up
            // arrives before the voice has reached full level.
            if (i == 100)
                released.voice.releaseKey();

            float hl, hr, rl, rr;
            held.voice.nextSample (hl, hr);
            released.voice.nextSample (rl, rr);
            ASSERT_EQ (hl, rl) << "sample " << i;
            ASSERT_EQ (hr, rr) << "sample " << i;
        }
    }
}

TEST (VoiceCourse, HoldKeepsTheEndNoteAtFullLevelWhileTheKeyIsDown)
{
    auto p = plainParams();
    p.play = PlayMode::hold;
    TestVoice t;
    t.start (60, p, kLength);
    // Thirty lengths is far past the end of the sweep, so this shows a resting state and not a
    // moment just after arrival.
    t.skip (30 * L);

    EXPECT_EQ (t.voice.envState, Voice::Sustain);
    EXPECT_EQ (t.voice.envLevel, 1.0f);
    EXPECT_EQ (t.voice.progress, 1.0f);
    EXPECT_EQ (t.voice.currentNote(), 84.0f);
}

// The voice has to remember a key-up it ignored in one-shot mode, because after the switch to hold
// no further key-up arrives to start the release.
TEST (VoiceCourse, AModeSwitchChangesTheRestOfTheCourse)
{
    // a one-shot riser whose key is already up, switched to hold, is released at the end
    auto p = plainParams();
    p.play = PlayMode::oneShot;
    TestVoice t;
    t.start (60, p, kLength);
    t.skip (L / 4);
    t.voice.releaseKey();
    EXPECT_EQ (t.voice.envState, Voice::Sustain);

    p.play = PlayMode::hold;
    t.voice.refresh (p, kLength);
    // 1200 + 2400 = 3600 samples, three quarters of the sweep: the switch alone must not start the
    // release. The next skip ends at 4804, just past the end at 4800.
    t.skip (L / 2);
    EXPECT_EQ (t.voice.envState, Voice::Sustain);
    t.skip (L / 4 + kSlack);
    EXPECT_EQ (t.voice.envState, Voice::Release);
}

TEST (VoiceCourse, ALengthChangeChangesOnlyTheSpeedOfTheRest)
{
    auto p = plainParams();
    p.play = PlayMode::oneShot;
    TestVoice t;
    t.start (60, p, kLength);
    t.skip (L / 2);
    EXPECT_NEAR (t.voice.progress, 0.5f, 0.001f);

    // twice the length from here: the second half takes twice as long
    t.voice.refresh (p, 2.0f * kLength);
    EXPECT_NEAR (t.voice.progress, 0.5f, 0.001f);
    // Half the sweep at the new length of 9600 samples takes 4800. After 4796 of them the voice
    // must still sustain, and 8 more carry it past the end.
    t.skip (L - kSlack);
    EXPECT_EQ (t.voice.envState, Voice::Sustain);
    t.skip (2 * kSlack);
    EXPECT_EQ (t.voice.envState, Voice::Release);
}

TEST (VoiceCourse, LengthBelowTenMillisecondsCountsAsTen)
{
    // Zero and negative lengths are included because they have no usable speed of their own; they
    // must end up at the same 0.01 s as a merely short one.
    for (float length : { 0.001f, 0.0f, -1.0f })
    {
        SCOPED_TRACE (length);
        auto p = plainParams();
        p.play = PlayMode::oneShot;
        TestVoice t;
        t.start (60, p, length);
        EXPECT_EQ (t.voice.riseSeconds, 0.01f);

        const int expected = t.samples (0.01);   // 480 samples
        // The two skips bracket the end: 478 samples leave the progress below 1, and 481 have
        // reached it.
        t.skip (expected - 2);
        EXPECT_LT (t.voice.progress, 1.0f);
        t.skip (3);
        EXPECT_EQ (t.voice.progress, 1.0f);
        EXPECT_EQ (t.voice.envState, Voice::Release);
    }
}

TEST (VoiceCourse, AttackRisesLinearlyOverFourMilliseconds)
{
    // 44100 Hz gives an attack of 176.4 samples, not a whole number, so the voice needs 177 steps
    // to get to full level.
    for (float rate : { 44100.0f, 48000.0f, 96000.0f })
    {
        SCOPED_TRACE (rate);
        TestVoice t (rate);
        t.start (60, plainParams(), 1.0f);

        const double attack = 0.004 * rate;
        float l, r;
        int samples = 0;

        while (t.voice.envState == Voice::Attack && samples < 1000)
        {
            t.voice.nextSample (l, r);
            ++samples;

            // The level is compared only while the attack is still running. The last step may
            // overshoot, as 177 / 176.4 does at 44100 Hz, and the level is then held at exactly 1.
            if (t.voice.envState == Voice::Attack)
                ASSERT_NEAR (t.voice.envLevel, (float) samples / (float) attack, 1e-4f);
        }

        // the float sum of the steps may land a hair below 1: one sample more
        EXPECT_GE (samples, std::ceil (attack));
        EXPECT_LE (samples, std::ceil (attack) + 1);
        EXPECT_EQ (t.voice.envState, Voice::Sustain);
        EXPECT_EQ (t.voice.envLevel, 1.0f);
    }
}

// The release falls by a constant ratio per sample, so its duration depends on the level it starts
// from. The play mode is left as plainParams() sets it, and the counts fit only if key-up starts
// the release at once, as in hold.
TEST (VoiceCourse, ReleaseTimeCountsFromLevelOne)
{
    auto p = plainParams();
    p.release = kRelease;

    // released after 1 ms of attack, at a quarter of the level: silent sooner
    TestVoice early;
    early.start (60, p, kLength);
    early.skip (48);
    early.voice.releaseKey();
    int samples = 0;

    while (early.voice.envState != Voice::Idle && samples < 10 * R)
    {
        early.skip (1);
        ++samples;
    }

    // From level 1 the fall to 0.0005 takes R samples. Starting at 0.25 skips the share log (0.25)
    // / log (0.0005), about 0.182, which leaves roughly 1962 of the 2400 samples.
    const double fromQuarter = R * (1.0 - std::log (0.25) / std::log (0.0005));
    EXPECT_NEAR (samples, fromQuarter, 3.0);

    // the shortest release is 5 ms
    p.release = 0.001f;
    TestVoice shortest;
    shortest.start (60, p, kLength);
    // 1000 samples are past the attack and before the end of the sweep, so this release starts
    // from full level and should last 240 samples.
    shortest.skip (1000);
    shortest.voice.releaseKey();
    samples = 0;

    while (shortest.voice.envState != Voice::Idle && samples < 10 * R)
    {
        shortest.skip (1);
        ++samples;
    }

    EXPECT_NEAR (samples, 0.005 * kRate, 2.0);
}

TEST (VoiceCourse, AnIdleVoiceOutputsExactZerosAndStandsStill)
{
    TestVoice fresh;
    const auto silent = fresh.render (1000);

    for (size_t i = 0; i < silent.left.size(); ++i)
    {
        ASSERT_EQ (silent.left[i], 0.0f);
        ASSERT_EQ (silent.right[i], 0.0f);
    }

    // a hard stop in the middle of a riser
    TestVoice t;
    t.start (60, plainParams(), kLength);
    t.skip (1000);
    t.voice.stop();
    EXPECT_EQ (t.voice.envState, Voice::Idle);
    EXPECT_EQ (t.voice.envLevel, 0.0f);

    // Taken after stop() and in mid-sweep, so any stepping by the idle voice during the next 1000
    // samples would change these values.
    const float progress = t.voice.progress;
    const int32_t counter = t.voice.sampleCounter;
    const auto after = t.render (1000);

    for (size_t i = 0; i < after.left.size(); ++i)
    {
        ASSERT_EQ (after.left[i], 0.0f);
        ASSERT_EQ (after.right[i], 0.0f);
    }

    EXPECT_EQ (t.voice.progress, progress);
    EXPECT_EQ (t.voice.sampleCounter, counter);
}

TEST (VoiceCourse, AVoiceThatWasNeverPreparedCannotSound)
{
    riser::Voice unprepared;
    unprepared.start (60, 1.0f, 1u, plainParams(), 1.0f);
    EXPECT_EQ (unprepared.envState, Voice::Idle);

    // Both start at 1 so that the zeros below prove nextSample() wrote them.
    float l = 1.0f, r = 1.0f;
    unprepared.nextSample (l, r);
    EXPECT_EQ (l, 0.0f);
    EXPECT_EQ (r, 0.0f);
}

TEST (VoiceCourse, TheNoteFollowsDirectionTargetAndBend)
{
    struct NoteCase
    {
        const char* what;
        bool targetMode;
        Direction direction;
        int octaves, target;
        float bend;
        float atStart, atEnd;
    };

    // An octave is 12 semitones, so -3 octaves down gives 60 - 36 = 24. In target mode direction
    // and octaves have no say: the row with Direction::down and target 67 still rises.
    const NoteCase cases[] = {
        { "up two octaves", false, Direction::up, 2, 84, 0.0f, 60.0f, 84.0f },
        { "down two octaves: 60 to 36", false, Direction::down, 2, 84, 0.0f, 60.0f, 36.0f },
        { "octaves by absolute value", false, Direction::down, -3, 84, 0.0f, 60.0f, 24.0f },
        { "up and back goes up", false, Direction::upAndBack, 1, 84, 0.0f, 60.0f, 72.0f },
        { "to a target note", true, Direction::down, 6, 67, 0.0f, 60.0f, 67.0f },
        { "target equal to the note stays", true, Direction::up, 2, 60, 0.0f, 60.0f, 60.0f },
        { "bend moves the whole sweep", true, Direction::up, 2, 60, -2.0f, 58.0f, 58.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto p = plainParams();
        p.targetMode = c.targetMode;
        p.direction = c.direction;
        p.octaves = c.octaves;
        p.target = c.target;

        TestVoice t;
        t.start (60, p, kLength);
        t.voice.pitchBend = c.bend;
        EXPECT_EQ (t.voice.currentNote(), c.atStart);

        float lowest = c.atStart, highest = c.atStart;

        // Two lengths run past the end of the sweep. The up-and-back row expects 72 there, not 60,
        // which holds only while the voice waits at the top with its key down.
        for (int i = 0; i < 2 * L; ++i)
        {
            t.skip (1);
            lowest = std::min (lowest, t.voice.currentNote());
            highest = std::max (highest, t.voice.currentNote());
        }

        EXPECT_EQ (t.voice.currentNote(), c.atEnd);
        // The extremes must be the two end notes themselves, so the sweep may not overshoot either
        // of them on the way.
        EXPECT_EQ (lowest, std::min (c.atStart, c.atEnd));
        EXPECT_EQ (highest, std::max (c.atStart, c.atEnd));
    }
}

TEST (VoiceCourse, TheCurveShapesTheSweep)
{
    // halfway through, a late knob curve is still near the start, an early one near the end
    struct CurveCase
    {
        float curve;
        bool drawn;
        float bend;
        float expectNoteAtHalf;
    };
    // At progress 0.5 the expected share of the 24 semitones is a power of 0.5: exponent 1 for
    // curve 0 (note 72), 4 for curve 1 (61.5), 1/4 for curve -1 (about 80.2) and 8 for the drawn
    // bend of 1 (about 60.09). The last row keeps curve at 0, so a result of 72 would mean the
    // drawn shape was not used.
    const CurveCase cases[] = {
        { 0.0f, false, 0.0f, 72.0f },
        { 1.0f, false, 0.0f, 60.0f + 24.0f * 0.0625f },
        { -1.0f, false, 0.0f, 60.0f + 24.0f * std::pow (0.5f, 0.25f) },
        { 0.0f, true, 1.0f, 60.0f + 24.0f * std::pow (0.5f, 8.0f) },
    };

    for (const auto& c : cases)
    {
        auto p = plainParams();
        p.curve = c.curve;
        p.curveMode = c.drawn;
        p.shape.bend[0] = c.bend;

        TestVoice t;
        t.start (60, p, 1.0f);
        // Setting the progress directly tests the curve alone, without the rounding of thousands
        // of steps.
        t.voice.progress = 0.5f;
        EXPECT_NEAR (t.voice.currentNote(), c.expectNoteAtHalf, 1e-4f);
    }
}
