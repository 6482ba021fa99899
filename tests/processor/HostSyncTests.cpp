/*
 * Checks which tempo, time signature and riser length the processor uses, and whether a riser
 * really lasts that long. The first tests set a fake play head and the knobs, then read the
 * published values, mostly after one short block: a usable host tempo wins, otherwise the knob
 * counts. The later tests play one riser through HostedRiser and count samples until the published
 * voice turns back or is released. The processor is given only a pointer to the play head, so the
 * tests that set one take it off again before it is destroyed.
 */
#include "ProcessorFixture.h"
#include "Divisions.h"

#include <algorithm>

namespace
{
    enum class Host
    {
        none,
        noPosition,
        withPosition
    };

    // One row: what the host offers, the two knobs, and what the processor must publish. expectBpm
    // is the tempo as published, while expectSeconds is worked out from the tempo after clamping
    // to 20 to 400 BPM, so the two can disagree on purpose.
    struct SyncCase
    {
        const char* what;
        Host host;
        double hostBpm;   // 0: the position has no tempo
        int num, den;   // 0/0: the position has no time signature
        int lengthIndex;
        float tempoParameter;
        bool expectHostTempo;
        float expectBpm;
        int expectNum, expectDen;
        double expectSeconds;
    };

    // Index 16 is one bar: 6/8 holds 6 * 4 / 8 = 3 quarters, at 120 BPM 3 * 0.5 = 1.5 s. Index 1
    // is a sixth of a quarter, at 240 BPM 0.25 / 6 = 1/24 s. At 800 BPM the length uses 400, so 4
    // * 0.15 = 0.6 s; at 10 BPM it uses 20, so a quarter takes 3 s. One bad half of a time
    // signature replaces both halves: 0/8 and 3/-4 each become 4/4.
    const SyncCase kCases[] = {
        { "no play head: the tempo knob", Host::none, 0, 0, 0, 16, 120, false, 120, 4, 4, 2.0 },
        { "play head without a position", Host::noPosition, 0, 0, 0, 16, 100, false, 100, 4, 4, 2.4 },
        { "host 90 BPM in 3/4", Host::withPosition, 90, 3, 4, 16, 120, true, 90, 3, 4, 2.0 },
        { "1 bar in 6/8 is three quarters", Host::withPosition, 120, 6, 8, 16, 120, true, 120, 6, 8, 1.5 },
        { "1/16T at 240 BPM", Host::withPosition, 240, 4, 4, 1, 120, true, 240, 4, 4, 1.0 / 24.0 },
        { "16 bars at a host's 20 BPM", Host::withPosition, 20, 4, 4, 20, 120, true, 20, 4, 4, 192.0 },
        { "host 0.5 BPM is ignored", Host::withPosition, 0.5, 4, 4, 16, 120, false, 120, 4, 4, 2.0 },
        { "host 1 BPM is ignored", Host::withPosition, 1.0, 4, 4, 8, 60, false, 60, 4, 4, 1.0 },
        { "no host tempo: the knob", Host::withPosition, 0, 4, 4, 8, 60, false, 60, 4, 4, 1.0 },
        { "zero numerator falls back to 4/4", Host::withPosition, 120, 0, 8, 16, 120, true, 120, 4, 4, 2.0 },
        { "negative denominator falls back", Host::withPosition, 120, 3, -4, 16, 120, true, 120, 4, 4, 2.0 },
        { "no time signature: 4/4", Host::withPosition, 120, 0, 0, 17, 120, true, 120, 4, 4, 4.0 },
        { "1/1 counts as one beat per bar", Host::withPosition, 120, 1, 1, 16, 120, true, 120, 1, 1, 2.0 },
        { "tempo above 400 clamps the length only", Host::withPosition, 800, 4, 4, 16, 120, true, 800, 4, 4, 0.6 },
        { "tempo below 20 clamps the length only", Host::withPosition, 10, 4, 4, 8, 120, true, 10, 4, 4, 3.0 },
    };
}

TEST (HostSync, TempoTimeSignatureAndLengthFollowTheHost)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.what);

        PreparedProcessor fixture;
        auto& p = fixture.processor;

        FakePlayHead playHead;
        playHead.hasPosition = c.host == Host::withPosition;

        if (c.hostBpm > 0)
            playHead.setTempo (c.hostBpm);

        // Only 0/0 leaves the signature out. With || the 0/8 row still reaches the processor as a
        // signature it has to reject.
        if (c.num != 0 || c.den != 0)
            playHead.setTimeSignature (c.num, c.den);

        p.setPlayHead (c.host == Host::none ? nullptr : &playHead);
        setPlainValue (p, "length", (float) c.lengthIndex);
        setPlainValue (p, "tempo", c.tempoParameter);

        fixture.run (64);

        EXPECT_EQ (p.hostTempo.load(), c.expectHostTempo);
        EXPECT_FLOAT_EQ (p.currentBpm.load(), c.expectBpm);
        EXPECT_EQ (p.timeSigNumerator.load(), c.expectNum);
        EXPECT_EQ (p.timeSigDenominator.load(), c.expectDen);
        EXPECT_NEAR (p.currentLengthSeconds(), c.expectSeconds, 1e-9);
        EXPECT_FLOAT_EQ (ProcessorTestAccess::sharedState (p).lengthSeconds, (float) c.expectSeconds);

        // playHead is declared after fixture and so is destroyed first; the processor must not be
        // left pointing at it.
        p.setPlayHead (nullptr);
    }
}

TEST (HostSync, BeforeAnyBlockTheLengthFollowsTheTempoKnobIn4_4)
{
    // the standalone without a running audio device never renders a block
    ZereRiserProcessor p;
    EXPECT_DOUBLE_EQ (p.currentLengthSeconds(), 2.0);   // "1 Takt" at the default 120 BPM

    setPlainValue (p, "tempo", 60.0f);
    // No block has run, so the parameter change itself must have updated the published tempo. One
    // bar is then four quarters of 1 s each.
    EXPECT_FLOAT_EQ (p.currentBpm.load(), 60.0f);
    EXPECT_FALSE (p.hostTempo.load());
    EXPECT_DOUBLE_EQ (p.currentLengthSeconds(), 4.0);

    // a restored state moves the knob as well
    juce::MemoryBlock state;
    setPlainValue (p, "tempo", 150.0f);
    p.getStateInformation (state);

    ZereRiserProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (restored.currentBpm.load(), 150.0f);
}

TEST (HostSync, WhileTheHostSetsTheTempoTheKnobLeavesItAlone)
{
    PreparedProcessor fixture;
    auto& p = fixture.processor;

    FakePlayHead playHead;
    playHead.setTempo (140.0);
    p.setPlayHead (&playHead);
    fixture.run (32);

    setPlainValue (p, "tempo", 60.0f);
    // With a host tempo in force, moving the knob must not overwrite the published value, not even
    // between blocks.
    EXPECT_TRUE (p.hostTempo.load());
    EXPECT_FLOAT_EQ (p.currentBpm.load(), 140.0f);

    // the host goes: the next block takes the knob again
    p.setPlayHead (nullptr);
    fixture.run (32);
    EXPECT_FLOAT_EQ (p.currentBpm.load(), 60.0f);
}

TEST (HostSync, HostTempoDisappearingFallsBackToTheKnob)
{
    PreparedProcessor fixture;
    auto& p = fixture.processor;

    FakePlayHead playHead;
    playHead.setTempo (140.0);
    p.setPlayHead (&playHead);
    fixture.run (32);
    EXPECT_TRUE (p.hostTempo.load());
    EXPECT_FLOAT_EQ (p.currentBpm.load(), 140.0f);

    // The play head stays set and only its position is emptied of tempo and signature, so this is
    // a different path from removing the play head.
    playHead.position = {};
    fixture.run (32);
    EXPECT_FALSE (p.hostTempo.load());
    EXPECT_FLOAT_EQ (p.currentBpm.load(), 120.0f);

    p.setPlayHead (nullptr);
}

namespace
{
    constexpr int kUp = 0, kUpAndBack = 2;

    /** One one-shot riser started on the first sample under a host's play head, without
        the hall. It renders in blocks of 512 and, from a few samples before the one where
        something is expected, one sample at a time, watching the published voice. */
    struct HostedRiser
    {
        // Everything is set before the note so that the riser starts with these values. The note
        // falls on sample 0 of the first block, which makes rendered the number of samples since
        // the note began. The processor holds the address of this object's own playHead, so the
        // object must stay where it was built.
        HostedRiser (double rate, double bpm, int lengthIndex, int direction)
            : fixture (rate)
        {
            playHead.setTempo (bpm);
            playHead.setTimeSignature (4, 4);

            auto& p = fixture.processor;
            p.setPlayHead (&playHead);
            setPlainValue (p, "play", 1.0f);
            setPlainValue (p, "length", (float) lengthIndex);
            setPlainValue (p, "direction", (float) direction);
            setPlainValue (p, "hall", 0.0f);

            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
            fixture.run (kBlock, midi);
            rendered = kBlock;
        }

        ~HostedRiser() { fixture.processor.setPlayHead (nullptr); }

        // Shortens the last block so that rendering stops exactly on the sample. Does nothing if
        // that point has already passed.
        void renderTo (long sample)
        {
            while (rendered < sample)
            {
                const int n = (int) std::min<long> (kBlock, sample - rendered);
                fixture.run (n);
                rendered += n;
            }
        }

        /** The samples rendered when the published voice first showed the state, from the
            note's start; 0 if it did not within a few samples after the expected one. */
        template <typename Predicate>
        long samplesUntil (Predicate shows, double expected)
        {
            constexpr long kNear = 4;

            while (rendered < (long) expected + kNear)
            {
                const long nearFrom = (long) expected - kNear;
                // Full blocks up to 4 samples before the expected one, then single samples, since
                // the state is only looked at after a block. For 1440000 expected samples the
                // single steps run from 1439996 to 1440004. A state that shows too early, inside a
                // larger block, returns that block's end, which is still at least 4 samples short
                // and fails a tolerance of 1.
                const int n = rendered < nearFrom ? (int) std::min<long> (kBlock, nearFrom - rendered) : 1;
                fixture.run (n);
                rendered += n;

                if (shows (fixture.processor))
                    return rendered;
            }

            return 0;
        }

        static bool released (const ZereRiserProcessor& p) { return p.sweepPosition.load() >= 2.0f; }
        static bool returning (const ZereRiserProcessor& p) { return p.sweepReturning.load(); }

        static constexpr int kBlock = 512;
        PreparedProcessor fixture;
        FakePlayHead playHead;
        long rendered = 0;
    };
}

TEST (HostSync, ARiserEndsOnTheHostsBeatAtAnyRate)
{
    // lengths long enough for a float sum of the steps to drift by thousands of samples
    const struct
    {
        const char* what;
        int lengthIndex;
        double bpm;
        double rate;
        int direction;
    } cases[] = {
        { "16 bars at 128 BPM, 48 kHz", 20, 128.0, 48000.0, kUp },
        { "4 bars at 128 BPM, 96 kHz", 18, 128.0, 96000.0, kUp },
        { "1 bar at 70 BPM, 192 kHz", 16, 70.0, 192000.0, kUp },
        { "4 bars up and back at 120 BPM, 44.1 kHz", 18, 120.0, 44100.0, kUpAndBack },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostedRiser riser (c.rate, c.bpm, c.lengthIndex, c.direction);
        const double samples = riser::lengthInSeconds (c.lengthIndex, c.bpm, 4, 4) * c.rate;

        if (c.direction == kUpAndBack)
        {
            // The turn must be looked for first, because both searches advance the same rendered
            // count. The way back takes as long as the way up: 4 bars at 120 BPM and 44.1 kHz turn
            // at 352800 samples and end at 705600.
            const long turn = riser.samplesUntil (HostedRiser::returning, samples);
            EXPECT_NEAR ((double) turn, samples, 1.0) << "the turn";
            EXPECT_NEAR ((double) riser.samplesUntil (HostedRiser::released, turn + samples), turn + samples, 1.0);
            continue;
        }

        EXPECT_NEAR ((double) riser.samplesUntil (HostedRiser::released, samples), samples, 1.0);
    }
}

TEST (HostSync, AHostTempoChangeHalfwayChangesOnlyTheSpeedOfTheRest)
{
    constexpr int kFourBars = 18;
    const double rate = 44100.0;
    const double before = riser::lengthInSeconds (kFourBars, 120.0, 4, 4) * rate;
    const double after = riser::lengthInSeconds (kFourBars, 70.0, 4, 4) * rate;

    HostedRiser riser (rate, 120.0, kFourBars, kUp);
    const long half = (long) (before / 2.0);
    riser.renderTo (half);
    // renderTo has stopped exactly at half, so the next block is the first to see the new tempo
    // and the change falls on that sample.
    riser.playHead.setTempo (70.0);

    // the first half at 120 BPM, what is left at 70
    const double expected = (double) half + (1.0 - (double) half / before) * after;
    EXPECT_NEAR ((double) riser.samplesUntil (HostedRiser::released, expected), expected, 1.0);
}
