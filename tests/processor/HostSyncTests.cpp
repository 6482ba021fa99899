#include "ProcessorFixture.h"

namespace
{
    enum class Host { none, noPosition, withPosition };

    struct SyncCase
    {
        const char* what;
        Host host;
        double hostBpm;          // 0: the position has no tempo
        int num, den;            // 0/0: the position has no time signature
        int lengthIndex;
        float tempoParameter;
        bool expectHostTempo;
        float expectBpm;
        int expectNum, expectDen;
        double expectSeconds;
    };

    const SyncCase kCases[] = {
        { "no play head: the tempo knob",          Host::none,         0,     0, 0, 16, 120, false, 120,  4, 4, 2.0 },
        { "play head without a position",          Host::noPosition,   0,     0, 0, 16, 100, false, 100,  4, 4, 2.4 },
        { "host 90 BPM in 3/4",                    Host::withPosition, 90,    3, 4, 16, 120, true,  90,   3, 4, 2.0 },
        { "1 bar in 6/8 is three quarters",        Host::withPosition, 120,   6, 8, 16, 120, true,  120,  6, 8, 1.5 },
        { "1/16T at 240 BPM",                      Host::withPosition, 240,   4, 4, 1,  120, true,  240,  4, 4, 1.0 / 24.0 },
        { "16 bars at a host's 20 BPM",            Host::withPosition, 20,    4, 4, 20, 120, true,  20,   4, 4, 192.0 },
        { "host 0.5 BPM is ignored",               Host::withPosition, 0.5,   4, 4, 16, 120, false, 120,  4, 4, 2.0 },
        { "host 1 BPM is ignored",                 Host::withPosition, 1.0,   4, 4, 8,  60,  false, 60,   4, 4, 1.0 },
        { "no host tempo: the knob",               Host::withPosition, 0,     4, 4, 8,  60,  false, 60,   4, 4, 1.0 },
        { "zero numerator falls back to 4/4",      Host::withPosition, 120,   0, 8, 16, 120, true,  120,  4, 4, 2.0 },
        { "negative denominator falls back",       Host::withPosition, 120,   3, -4, 16, 120, true, 120,  4, 4, 2.0 },
        { "no time signature: 4/4",                Host::withPosition, 120,   0, 0, 17, 120, true,  120,  4, 4, 4.0 },
        { "1/1 counts as one beat per bar",        Host::withPosition, 120,   1, 1, 16, 120, true,  120,  1, 1, 2.0 },
        { "tempo above 400 clamps the length only", Host::withPosition, 800, 4, 4, 16, 120, true,  800,  4, 4, 0.6 },
        { "tempo below 20 clamps the length only", Host::withPosition, 10,    4, 4, 8,  120, true,  10,   4, 4, 3.0 },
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

        p.setPlayHead (nullptr);
    }
}

TEST (HostSync, BeforeAnyBlockTheLengthUses120BpmIn4_4)
{
    ZereRiserProcessor p;
    setPlainValue (p, "tempo", 60.0f);
    EXPECT_DOUBLE_EQ (p.currentLengthSeconds(), 2.0);   // "1 Takt" at 120 BPM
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

    playHead.position = {};
    fixture.run (32);
    EXPECT_FALSE (p.hostTempo.load());
    EXPECT_FLOAT_EQ (p.currentBpm.load(), 120.0f);

    p.setPlayHead (nullptr);
}
