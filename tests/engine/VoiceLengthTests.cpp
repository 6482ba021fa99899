// A riser ends where its length puts it, also after tens of millions of samples: the
// progress sums its steps without drift. Only the sweep is stepped here (the sound plays
// no part in when a riser turns or ends), and the cases run side by side on a few
// threads, so a table of long risers at high rates takes seconds, not hours.

#include "Divisions.h"
#include "VoiceRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using riser::Voice;

namespace
{
    using riser::Direction;

    /** A one-shot riser; from sample changeAt on it runs with the length newSeconds,
        as after a tempo change in the host. */
    struct SweepCase
    {
        float rate;
        Direction direction;
        double seconds;
        long changeAt = -1;
        double newSeconds = 0.0;
    };

    /** When the sweep turned and when the release began: the samples from the note's
        start up to and including the one whose step did it (0: never). */
    struct Landing
    {
        long turnAt = 0;
        long releaseAt = 0;
    };

    struct Sweep
    {
        explicit Sweep (const SweepCase& c) : what (c), t (c.rate)
        {
            p.play = riser::PlayMode::oneShot;
            p.direction = c.direction;
            t.start (60, p, (float) c.seconds);
            step = t.voice.progressStep();
        }

        // one sample as the voice's rendering steps it, after the envelope
        void advance (long n)
        {
            if (n - 1 == what.changeAt)
            {
                t.voice.refresh (p, (float) what.newSeconds);
                step = t.voice.progressStep();
            }

            t.voice.stepProgress (step);

            if (landing.turnAt == 0 && t.voice.returning)
                landing.turnAt = n;

            if (t.voice.envState == Voice::Release)
                landing.releaseAt = n;
        }

        SweepCase what;
        riser::Params p = plainParams();
        TestVoice t;
        double step = 0.0;
        Landing landing;
    };

    /** Steps a group of risers side by side (their sums are independent, so the
        processor overlaps them) until each has begun its release, or until far beyond
        any expected end, so that a stalled sweep fails instead of hanging. */
    std::vector<Landing> land (const std::vector<SweepCase>& cases)
    {
        std::vector<Sweep> sweeps (cases.begin(), cases.end());
        long limit = 100;

        for (const auto& c : cases)
            limit = std::max (limit, 3 * (long) ((c.seconds + c.newSeconds) * c.rate) + 100);

        for (long n = 1; n <= limit; ++n)
        {
            bool allReleased = true;

            for (auto& s : sweeps)
            {
                if (s.landing.releaseAt == 0)
                {
                    s.advance (n);
                    allReleased = false;
                }
            }

            if (allReleased)
                break;
        }

        std::vector<Landing> landings;

        for (const auto& s : sweeps)
            landings.push_back (s.landing);

        return landings;
    }

    /** land() for every group, the groups shared out among a few threads. */
    std::vector<std::vector<Landing>> landAll (const std::vector<std::vector<SweepCase>>& groups)
    {
        std::vector<std::vector<Landing>> results (groups.size());
        std::atomic<size_t> next { 0 };

        auto work = [&] {
            for (size_t g = next++; g < groups.size(); g = next++)
                results[g] = land (groups[g]);
        };

        const unsigned numThreads = std::clamp (std::thread::hardware_concurrency(), 1u, 4u);
        std::vector<std::thread> threads;

        for (unsigned i = 1; i < numThreads; ++i)
            threads.emplace_back (work);

        work();

        for (auto& thread : threads)
            thread.join();

        return results;
    }

    double secondsFor (int lengthIndex, double bpm) { return riser::lengthInSeconds (lengthIndex, bpm, 4, 4); }

    // longest first, so that the threads finish at about the same time:
    // "16 Takte", "8 Takte", "4 Takte", "1 Takt", "1/4"
    constexpr int kLengths[] = { 20, 19, 18, 16, 8 };
    constexpr double kTempos[] = { 20.0, 70.0, 120.0, 128.0, 400.0 };
    constexpr float kRates[] = { 44100.0f, 48000.0f, 96000.0f, 192000.0f };

    std::string lengthName (int lengthIndex, double bpm)
    {
        return std::string (riser::kDivisions[lengthIndex].label) + " at " + std::to_string ((int) bpm) + " BPM";
    }
}

TEST (VoiceLength, OneShotRisersEndWithinOneSampleOfTheirLength)
{
    // a group per length, tempo and direction, with every rate
    struct Group
    {
        int lengthIndex;
        double bpm;
        Direction direction;
    };
    std::vector<Group> groups;
    std::vector<std::vector<SweepCase>> cases;

    for (auto direction : { Direction::upAndBack, Direction::up })
        for (int lengthIndex : kLengths)
            for (double bpm : kTempos)
            {
                groups.push_back ({ lengthIndex, bpm, direction });
                cases.emplace_back();

                for (float rate : kRates)
                    cases.back().push_back ({ rate, direction, secondsFor (lengthIndex, bpm) });
            }

    const auto landings = landAll (cases);

    for (size_t g = 0; g < groups.size(); ++g)
    {
        for (size_t i = 0; i < cases[g].size(); ++i)
        {
            const auto& c = cases[g][i];
            const auto& l = landings[g][i];
            SCOPED_TRACE (lengthName (groups[g].lengthIndex, groups[g].bpm) + ", " + std::to_string ((int) c.rate) + " Hz, "
                          + (c.direction == Direction::up ? "Hoch" : "Hoch & zurueck"));
            const double samples = c.seconds * c.rate;
            EXPECT_NE (l.releaseAt, 0) << "the sweep stalled";

            if (c.direction == Direction::up)
            {
                EXPECT_NEAR ((double) l.releaseAt, samples, 1.0);
                continue;
            }

            // each pass lands within a sample: the turn clamps the progress to 1, so
            // the way back starts a whole step from the top
            EXPECT_NEAR ((double) l.turnAt, samples, 1.0) << "the turn";
            EXPECT_NEAR ((double) (l.releaseAt - l.turnAt), samples, 1.0) << "the way back";
            EXPECT_NEAR ((double) l.releaseAt, 2.0 * samples, 2.0) << "the whole course";
        }
    }
}

TEST (VoiceLength, ATempoChangeHalfwayEndsWhereTheRestAtTheNewSpeedPutsIt)
{
    struct Change
    {
        double from, to;
    };
    const Change changes[] = { { 120.0, 70.0 }, { 70.0, 128.0 }, { 400.0, 20.0 }, { 20.0, 400.0 } };

    struct Group
    {
        int lengthIndex;
        Change change;
    };
    std::vector<Group> groups;
    std::vector<std::vector<SweepCase>> cases;

    for (int lengthIndex : kLengths)
        for (const auto& change : changes)
        {
            groups.push_back ({ lengthIndex, change });
            cases.emplace_back();
            const double before = secondsFor (lengthIndex, change.from);

            for (float rate : kRates)
                cases.back().push_back ({ rate, Direction::up, before, (long) (before * rate / 2.0), secondsFor (lengthIndex, change.to) });
        }

    const auto landings = landAll (cases);

    for (size_t g = 0; g < groups.size(); ++g)
    {
        for (size_t i = 0; i < cases[g].size(); ++i)
        {
            const auto& c = cases[g][i];
            SCOPED_TRACE (lengthName (groups[g].lengthIndex, groups[g].change.from) + " to "
                          + std::to_string ((int) groups[g].change.to) + " BPM, " + std::to_string ((int) c.rate) + " Hz");

            // the first half at the old speed, what is left of the sweep at the new one
            const double half = (double) c.changeAt;
            const double expected = half + (1.0 - half / (c.seconds * c.rate)) * c.newSeconds * c.rate;

            EXPECT_NE (landings[g][i].releaseAt, 0) << "the sweep stalled";
            EXPECT_NEAR ((double) landings[g][i].releaseAt, expected, 1.0);
        }
    }
}
