/*
 * Holds a bank that renders eight voices together against the same voices rendered singly by
 * Voice::render(). Twins applies a change to both sets, renders a block of each and compares
 * sample counts, samples and voice states, so the randomised tests need only invent notes,
 * parameters and block sizes. Further tests follow voice states in and out of the lanes, the
 * fallback on processors without them, and the mix into an output buffer. The random generators
 * have fixed seeds, so a failing run can be repeated.
 */
#include "VoiceBank.h"
#include "VoiceRenderer.h"
#include "VoiceStateDifference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using riser::Voice;
using riser::VoiceBank;

namespace
{
    constexpr int kVoices = 8;
    constexpr float kTolerance = 1e-6f;   // the output stage's vector functions against the standard ones

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Instrumented builds run many times slower, so the long tests render less audio when this is
    // set.
    constexpr bool kSanitized = true;
#else
    constexpr bool kSanitized = false;
#endif

    /** Eight voices rendered by a bank, and their twins rendered one by one with
        Voice::render(), the reference; every change goes to both. */
    struct Twins
    {
        // Both sets are prepared alike and must start out equal. The pointers aim into the banked
        // vector, so that vector must not be resized, and a copied Twins would still point at the
        // voices of the first one.
        Twins (float rate, VoiceBank::Path path, bool cpuHasLanes = VoiceBank::processorHasLanes())
            : bank (path, cpuHasLanes), banked ((size_t) kVoices), reference ((size_t) kVoices)
        {
            for (int v = 0; v < kVoices; ++v)
            {
                banked[(size_t) v].prepare (rate);
                reference[(size_t) v].prepare (rate);
                pointers[v] = &banked[(size_t) v];
            }
        }

        // Runs f twice, once per twin, so f must do the same both times. Random values have to be
        // drawn before the call and captured; drawn inside f, they would differ between the twins.
        // For the same reason f is called as it is and not forwarded, since forwarding could let
        // the first call use it up.
        template <typename Change>
        void change (int v, Change&& f)
        {
            f (banked[(size_t) v]);
            f (reference[(size_t) v]);
        }

        /** One block of both; the samples within the tolerance and the states identical. */
        void renderAndCompare (int numSamples, float tolerance = kTolerance)
        {
            for (int v = 0; v < kVoices; ++v)
            {
                // The value -9 lies far outside the audio and marks samples that were never
                // written. Assigning can move a vector's storage when the block grows, so the raw
                // pointers are taken again for each block.
                bankLeft[(size_t) v].assign ((size_t) numSamples, -9.0f);
                bankRight[(size_t) v].assign ((size_t) numSamples, -9.0f);
                leftPointers[v] = bankLeft[(size_t) v].data();
                rightPointers[v] = bankRight[(size_t) v].data();
            }

            int rendered[kVoices];
            bank.renderEach (pointers, kVoices, leftPointers, rightPointers, numSamples, rendered);

            std::vector<float> left ((size_t) numSamples), right ((size_t) numSamples);

            for (int v = 0; v < kVoices; ++v)
            {
                // The reference sets how many samples count. A voice that ends inside the block
                // returns fewer than numSamples, and the bank has to stop at the same sample.
                const int expected = reference[(size_t) v].render (left.data(), right.data(), numSamples);
                ASSERT_EQ (rendered[v], expected) << "voice " << v << " after " << samples << " samples";

                for (int i = 0; i < expected; ++i)
                {
                    const float dl = std::abs (bankLeft[(size_t) v][(size_t) i] - left[(size_t) i]);
                    const float dr = std::abs (bankRight[(size_t) v][(size_t) i] - right[(size_t) i]);
                    // Noted before the checks, so the figure includes the difference that makes
                    // one of them fail.
                    largest = std::max ({ largest, dl, dr });
                    ASSERT_LE (dl, tolerance) << "voice " << v << ", sample " << samples + i;
                    ASSERT_LE (dr, tolerance) << "voice " << v << ", sample " << samples + i;
                }

                // Looks at the first sample after the voice's end, which must still hold the
                // marker. For a voice that was idle throughout, that is sample 0.
                if (expected < numSamples)
                    ASSERT_EQ (bankLeft[(size_t) v][(size_t) expected], -9.0f) << "a silent voice writes nothing more";

                // Samples may differ by a rounding error but states may not: a deviation in the
                // state would be carried into all later blocks and could grow.
                ASSERT_EQ (zirod::test::firstDifference (banked[(size_t) v], reference[(size_t) v]), "")
                    << "voice " << v << " after " << samples + numSamples << " samples";
            }

            // Advanced only after the comparison, so the messages above can give positions counted
            // from the start of the test.
            samples += numSamples;
        }

        VoiceBank bank;
        std::vector<Voice> banked, reference;
        Voice* pointers[kVoices];
        std::vector<float> bankLeft[kVoices], bankRight[kVoices];
        float* leftPointers[kVoices];
        float* rightPointers[kVoices];
        // Samples rendered so far per voice; the tests also use it as their clock.
        long samples = 0;
        // The largest sample difference seen over all voices and blocks, which the tests report or
        // compare with 0.
        float largest = 0.0f;
    };

    // Builds a new distribution for each call, so the generator is the only state and its seed
    // alone decides the sequence.
    float unit (std::mt19937& random) { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); }

    /** Knob positions anywhere in their ranges, every choice, a drawn curve of 2 to 5 points. */
    riser::Params randomParams (std::mt19937& random)
    {
        // The order of these draws is part of each seeded test: adding, removing or moving one
        // changes all the random values after it.
        riser::Params p;
        p.noise = (int) (random() % 7);
        p.filter = riser::FilterType ((int) (random() % 3));
        p.play = riser::PlayMode ((int) (random() % 2));
        p.targetMode = random() % 4 == 0;
        p.direction = riser::Direction ((int) (random() % 3));
        p.octaves = 1 + (int) (random() % 6);
        p.target = 24 + (int) (random() % 85);
        p.tone = unit (random);
        // An exact 0 would almost never come from the continuous range, so one draw in five sets
        // it outright.
        p.rough = random() % 5 == 0 ? 0.0f : unit (random);
        p.cutoff = 20.0f + unit (random) * 19980.0f;
        p.resonance = unit (random);
        p.tracking = 2.0f * unit (random);
        p.curve = 2.0f * unit (random) - 1.0f;
        p.curveMode = random() % 3 == 0;
        p.shape.numPoints = 2 + (int) (random() % 4);

        for (int i = 0; i < p.shape.numPoints; ++i)
        {
            p.shape.x[i] = unit (random);
            p.shape.y[i] = unit (random);
            p.shape.bend[i] = 2.0f * unit (random) - 1.0f;
        }

        // Sorts the times alone; heights and bends stay in their slots, which does no harm as they
        // are random anyway. sanitise() then pins the first time to 0 and the last to 1.
        std::sort (p.shape.x, p.shape.x + p.shape.numPoints);
        p.shape.sanitise();
        p.swell = unit (random);
        p.swirl = unit (random);
        p.width = unit (random);
        p.release = 0.01f + unit (random) * 0.5f;
        return p;
    }

    bool usesLanes() { return VoiceBank::processorHasLanes(); }

    std::string scientific (float x)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%.3g", (double) x);
        return text;
    }
}

//==============================================================================
// A table of settings: each row renders eight voices with staggered starts, a steal,
// key releases, bends, blocks of odd sizes and voices that end inside a block.
struct BankSetting
{
    const char* name;
    float rate;
    int colour;   // -1: each voice a colour of its own
    int filter;   // -1: each voice a filter of its own
    // This and the direction are the numeric values of the enums, cast when the parameters are
    // built: the row holdDown has play 0 and direction 1.
    int play;
    int direction;
    bool drawn;
    float rough;   // -1: each voice its own, with and without the hiss band
};

// GoogleTest finds this overload by the argument's type and prints the row's name with it;
// otherwise it would print the struct as raw bytes.
void PrintTo (const BankSetting& s, std::ostream* out) { *out << s.name; }

class VoiceBankSettings : public ::testing::TestWithParam<BankSetting>
{};

TEST_P (VoiceBankSettings, TheLanesLeaveEveryVoiceAsItsOwnRenderDoes)
{
    if (! usesLanes())
        GTEST_SKIP() << "this processor has no AVX2 and FMA: the bank renders voice by voice";

    const auto& s = GetParam();
    // The seed leaves out play, drawn and rough, so rows that differ only in these get the same
    // random notes and blocks: rough0, rough0001 and rough1 share one sequence. A negative sum, as
    // with colour and filter at -1, wraps around in unsigned arithmetic, which is well defined.
    std::mt19937 random (1234u + (uint32_t) s.rate + (uint32_t) (s.colour * 31 + s.filter * 7 + s.direction));
    Twins twins (s.rate, VoiceBank::Path::Lanes);
    // Without this check a bank that fell back to single voices would pass, since it would be
    // comparing the reference with itself.
    ASSERT_EQ (twins.bank.path(), VoiceBank::Path::Lanes);

    // One entry per voice, indexed by the voice number, so it needs at least kVoices of them.
    const float roughs[] = { 0.0f, 0.001f, 0.0011f, 1.0f, 0.3f, 0.6f, 0.001f, 0.05f };

    // Draws from the random generator, so it has to run once per start, with the result shared by
    // both twins. The number of draws is the same for all rows.
    const auto paramsFor = [&] (int v) {
        auto p = plainParams();
        p.noise = s.colour < 0 ? v % 7 : s.colour;
        p.filter = riser::FilterType (s.filter < 0 ? v % 3 : s.filter);
        p.play = riser::PlayMode (s.play);
        p.direction = riser::Direction (s.direction);
        p.octaves = 1 + v % 6;
        p.curveMode = s.drawn;
        // Runs from 0.7 for voice 0 down to -0.7 for voice 7, so the voices bend both ways in the
        // same block.
        p.curve = 0.7f - 0.2f * (float) v;
        p.shape = riser::CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.4f }, { 0.3f, 0.7f, -0.8f }, { 0.6f, 0.2f, 0.0f }, { 1.0f, 1.0f, 0.5f } });
        p.rough = s.rough < 0.0f ? roughs[v] : s.rough;
        p.tone = unit (random);
        p.cutoff = 200.0f + 3000.0f * unit (random);
        p.resonance = unit (random);
        p.tracking = 2.0f * unit (random);
        p.swell = unit (random);
        p.swirl = unit (random);
        p.width = unit (random);
        p.release = 0.02f + 0.1f * unit (random);
        return p;
    };

    // Draws everything before the change is applied, so both twins get the same note. Separate
    // statements also fix the order of the draws, which C++ leaves open for the arguments of a
    // single call.
    const auto startVoice = [&] (int v) {
        const int note = 20 + (int) (random() % 90);
        const float velocity = unit (random);
        const uint32_t seed = (uint32_t) random();
        const float length = 0.05f + 0.3f * unit (random);
        const auto params = paramsFor (v);
        twins.change (v, [&] (Voice& voice) { voice.start (note, velocity, seed, params, length); });
    };

    // At 48000 Hz this is 38400 samples, or about 255 blocks at the average size of 150 samples,
    // so the steal at block 40 falls well inside the run.
    const int totalSamples = (int) (s.rate * (kSanitized ? 0.3f : 0.8f));

    for (int block = 0; twins.samples < totalSamples; ++block)
    {
        // voices join one after another; voice 3 is stolen halfway
        if (block < kVoices)
            startVoice (block);

        if (block == 40)
            startVoice (3);

        // Drawn in each block, used or not. A release and a bend in the same block therefore hit
        // the same voice, which in the first blocks may not have started yet.
        const int v = (int) (random() % kVoices);

        if (random() % 4 == 0)
            twins.change (v, [] (Voice& voice) { voice.releaseKey(); });

        if (random() % 5 == 0)
        {
            // Maps a 14-bit wheel position with its centre at 8192 to -2 up to just under 2. The
            // conversion to float comes before the subtraction, because the unsigned remainder
            // would wrap below the centre.
            const float bend = ((float) (random() % 16384) - 8192.0f) / 8192.0f * 2.0f;
            twins.change (v, [bend] (Voice& voice) { voice.pitchBend = bend; });
        }

        // Blocks of 1 to 300 samples, so their edges fall at arbitrary places relative to any
        // fixed group size inside the renderer.
        twins.renderAndCompare (1 + (int) (random() % 300));

        // A fatal assertion leaves only the function it stands in. Without this check the loop
        // would go on with twins that have already drifted apart and bury the first failure.
        if (HasFatalFailure())
            return;
    }

    // Stored with the test's result in the report, so the margin to the tolerance can be read even
    // when the test passes.
    RecordProperty ("largest_difference", scientific (twins.largest));
}

// The fields are name, rate, colour, filter, play, direction, drawn and rough. The early rows
// change little at a time, so a failure points at its cause; the rows with -1 mix settings within
// one block, which a bank that assumes eight equal voices would get wrong. The names become part
// of the test names and must be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P (Table, VoiceBankSettings, ::testing::Values (BankSetting { "white", 48000.0f, 0, 0, 1, 0, false, 0.3f }, BankSetting { "pink", 48000.0f, 1, 0, 1, 0, false, 0.3f }, BankSetting { "brown", 48000.0f, 2, 0, 1, 0, false, 0.3f }, BankSetting { "blue", 48000.0f, 3, 0, 1, 0, false, 0.3f }, BankSetting { "violet", 48000.0f, 4, 0, 1, 0, false, 0.3f }, BankSetting { "grey", 48000.0f, 5, 0, 1, 0, false, 0.3f }, BankSetting { "velvet", 48000.0f, 6, 0, 1, 0, false, 0.3f }, BankSetting { "colourOutOfRange", 48000.0f, 9, 0, 1, 0, false, 0.3f }, BankSetting { "colourPerVoice", 48000.0f, -1, 0, 1, 0, false, 0.3f }, BankSetting { "bandPass", 48000.0f, 1, 1, 1, 0, false, 0.3f }, BankSetting { "highPass", 48000.0f, 1, 2, 1, 0, false, 0.3f }, BankSetting { "filterPerVoice", 48000.0f, 1, -1, 1, 0, false, 0.3f }, BankSetting { "holdUp", 48000.0f, 0, 0, 0, 0, false, 0.3f }, BankSetting { "holdDown", 48000.0f, 0, 0, 0, 1, false, 0.3f }, BankSetting { "holdUpAndBack", 48000.0f, 0, 0, 0, 2, false, 0.3f }, BankSetting { "oneShotDown", 48000.0f, 0, 0, 1, 1, false, 0.3f }, BankSetting { "oneShotUpAndBack", 48000.0f, 0, 0, 1, 2, false, 0.3f }, BankSetting { "drawnCurve", 48000.0f, 1, 0, 0, 2, true, 0.3f }, BankSetting { "rough0", 48000.0f, -1, -1, 1, 0, false, 0.0f }, BankSetting { "rough0001", 48000.0f, -1, -1, 1, 0, false, 0.001f }, BankSetting { "rough1", 48000.0f, -1, -1, 1, 0, false, 1.0f }, BankSetting { "roughPerVoice", 48000.0f, -1, -1, 1, 2, true, -1.0f }, BankSetting { "rate22050", 22050.0f, -1, -1, 0, 0, false, -1.0f }, BankSetting { "rate44100", 44100.0f, -1, -1, 1, 1, true, -1.0f }, BankSetting { "rate96000", 96000.0f, -1, -1, 0, 2, false, -1.0f }, BankSetting { "rate192000", 192000.0f, -1, -1, 1, 0, true, -1.0f }),
                          [] (const ::testing::TestParamInfo<BankSetting>& info) { return std::string (info.param.name); });

//==============================================================================
// What a player and a host do to eight voices: notes on free and on sounding voices,
// key releases, the pitch wheel, automation of every parameter and the length, in
// blocks of every size. Minutes of audio in a Release build, less under the sanitizers.
TEST (VoiceBank, ASessionOfRandomNotesKeepsTheLanesOnTheReference)
{
    if (! usesLanes())
        GTEST_SKIP() << "this processor has no AVX2 and FMA: the bank renders voice by voice";

    constexpr float rate = 48000.0f;
    // 150 seconds are 7.2 million samples for each of the eight voices, rendered twice.
    const double seconds = kSanitized ? 20.0 : 150.0;

    std::mt19937 random (20240611u);
    Twins twins (rate, VoiceBank::Path::Lanes);
    auto shared = randomParams (random);
    float length = 0.3f;
    int starts = 0, steals = 0;

    // The changes come in a fixed order before each block: parameters, notes, releases, stops,
    // bends. Some blocks thus see several of them on one voice.
    while ((double) twins.samples < seconds * rate)
    {
        // automation: the snapshot every voice takes, now and then one voice its own
        if (random() % 8 == 0)
            shared = randomParams (random);

        // Gives lengths between 0.005 and 1.505 seconds.
        if (random() % 10 == 0)
            length = 0.005f + 1.5f * unit (random);

        // Runs for every block, even when nothing has changed, so refreshing a voice with the
        // values it already has is covered too.
        for (int v = 0; v < kVoices; ++v)
            twins.change (v, [&] (Voice& voice) { voice.refresh (shared, length); });

        if (random() % 16 == 0)
        {
            // Lasts for one block only, because the loop above hands the shared snapshot to all
            // voices again before the next. For that block one voice differs from its neighbours
            // in the lanes.
            const auto own = randomParams (random);
            twins.change ((int) (random() % kVoices), [&] (Voice& voice) { voice.refresh (own, length); });
        }

        if (random() % 3 == 0)
        {
            const int v = (int) (random() % kVoices);
            const int note = (int) (random() % 128);
            const float velocity = unit (random);
            const uint32_t seed = (uint32_t) random();
            // Has to be read before the start, which puts the voice into a sounding state and
            // would make every note look like a steal.
            steals += twins.banked[(size_t) v].envState != Voice::Idle ? 1 : 0;
            ++starts;
            twins.change (v, [&] (Voice& voice) { voice.start (note, velocity, seed, shared, length); });
        }

        if (random() % 3 == 0)
            twins.change ((int) (random() % kVoices), [] (Voice& voice) { voice.releaseKey(); });

        if (random() % 40 == 0)
            twins.change ((int) (random() % kVoices), [] (Voice& voice) { voice.stop(); });

        if (random() % 4 == 0)
        {
            const float bend = ((float) (random() % 16384) - 8192.0f) / 8192.0f * 2.0f;
            twins.change ((int) (random() % kVoices), [bend] (Voice& voice) { voice.pitchBend = bend; });
        }

        // A quarter of the blocks have 1 to 31 samples, the others 32 to 1031, which averages
        // about 400.
        const int blockSize = random() % 4 == 0 ? 1 + (int) (random() % 31) : 32 + (int) (random() % 1000);
        twins.renderAndCompare (blockSize);

        if (HasFatalFailure())
            return;
    }

    // about one note every three blocks, most of them on a sounding voice
    EXPECT_GT (starts, (int) (25.0 * seconds));
    // With about 120 blocks per second and a note in every third, some 40 starts per second are
    // expected. Both bounds lie well below that; they are there so that the test cannot pass
    // without having stolen any voices to speak of.
    EXPECT_GT (steals, (int) (10.0 * seconds));
    RecordProperty ("largest_difference", scientific (twins.largest));
    RecordProperty ("notes", std::to_string (starts) + ", " + std::to_string (steals) + " of them stolen");
}

//==============================================================================
// A voice's audio state moves into a lane once and stays there block after block; it
// moves back only when the voice falls silent or sounds alone, and a restarted voice
// leaves the old state behind.
TEST (VoiceBank, AVoiceStateStaysInItsLaneFromBlockToBlock)
{
    if (! usesLanes())
        GTEST_SKIP() << "this processor has no AVX2 and FMA: the bank renders voice by voice";

    Twins twins (48000.0f, VoiceBank::Path::Lanes);
    auto held = plainParams();
    // The keys are never released and the length is 2 seconds, while the whole test renders 130
    // blocks of 128 samples, about 0.35 seconds. Voices therefore fall silent only where the test
    // stops them, and the counts below are exact.
    held.play = riser::PlayMode::hold;

    for (int v = 0; v < kVoices; ++v)
        twins.change (v, [&] (Voice& voice) { voice.start (36 + 5 * v, 0.9f, (uint32_t) v + 7u, held, 2.0f); });

    // Stops early after a fatal failure but cannot end the test itself, so the checks that follow
    // still run.
    const auto blocks = [&] (int count) {
        for (int b = 0; b < count && ! ::testing::Test::HasFatalFailure(); ++b)
            twins.renderAndCompare (128);
    };

    blocks (100);
    // statesMoved() counts moves in both directions since the bank was made, so the expected
    // values below add up: 8 after this stretch, then 9, 11 and 19.
    EXPECT_EQ (twins.bank.statesMoved(), kVoices) << "one move per voice, not one per block";

    for (int v = 0; v < kVoices; ++v)
    {
        EXPECT_EQ (twins.banked[(size_t) v].laneBank, &twins.bank);
        EXPECT_GE (twins.banked[(size_t) v].lane, 0);
    }

    // The stop happens in the voice between two blocks. The bank notices it in the next block,
    // moves the state out of the lane and lets go of the voice.
    twins.change (2, [] (Voice& voice) { voice.stop(); });
    blocks (10);
    EXPECT_EQ (twins.bank.statesMoved(), kVoices + 1) << "the silent voice took its state back";
    EXPECT_EQ (twins.banked[2].laneBank, nullptr);

    // Voice 2 comes back from silence and voice 5 is restarted while it sounds. Both cost one move
    // in. Voice 5 costs no move out, because its old state is replaced by the new note.
    twins.change (2, [&] (Voice& voice) { voice.start (80, 0.5f, 99u, held, 2.0f); });
    twins.change (5, [&] (Voice& voice) { voice.start (30, 0.5f, 98u, held, 2.0f); });
    blocks (10);
    EXPECT_EQ (twins.bank.statesMoved(), kVoices + 3) << "each restarted voice moved in once; the old state stayed behind";

    // all but one fall silent: the last renders by itself, with its state back in the voice
    for (int v = 1; v < kVoices; ++v)
        twins.change (v, [] (Voice& voice) { voice.stop(); });

    blocks (10);
    EXPECT_EQ (twins.banked[0].laneBank, nullptr);
    // Shows that voice 0 left its lane because it was the last one sounding, not because it had
    // ended.
    EXPECT_NE (twins.banked[0].envState, Voice::Idle);
    // The last stretch adds 8 moves, all of them out: the seven stopped voices and voice 0, which
    // makes 11 + 8 = 19.
    EXPECT_EQ (twins.bank.statesMoved(), 2 * kVoices + 3);
}

//==============================================================================
TEST (VoiceBank, WithoutAvx2TheBankRendersVoiceByVoiceExactly)
{
    // The second argument stands in for the processor test, so the fallback can be checked on any
    // machine.
    VoiceBank bank (VoiceBank::Path::Lanes, false);   // a processor without AVX2 and FMA
    EXPECT_EQ (bank.path(), VoiceBank::Path::Scalar);

    bank.setPath (VoiceBank::Path::Lanes);
    EXPECT_EQ (bank.path(), VoiceBank::Path::Scalar) << "the lanes are never taken where they cannot run";

    Twins twins (44100.0f, VoiceBank::Path::Lanes, false);

    std::mt19937 random (99u);

    for (int v = 0; v < kVoices; ++v)
    {
        auto p = randomParams (random);
        // Overrides the random choice, as no key is released here. The lengths run from 0.05 to
        // 0.4 seconds, and 100 blocks of about 250 samples cover some 0.57 seconds at 44100 Hz,
        // longer than the longest of them.
        p.play = riser::PlayMode::oneShot;
        twins.change (v, [&] (Voice& voice) { voice.start (30 + 9 * v, 0.9f, (uint32_t) v + 1u, p, 0.05f + 0.05f * (float) v); });
    }

    for (int block = 0; block < 100; ++block)
    {
        // Tolerance 0: in the fallback both sides run the same code on the same state, so even a
        // rounding difference would be an error.
        twins.renderAndCompare (1 + (int) (random() % 500), 0.0f);

        if (HasFatalFailure())
            return;
    }

    EXPECT_EQ (twins.largest, 0.0f);
}

TEST (VoiceBank, MixesTheVoicesInTheirOrderAtTheLevel)
{
    for (const auto path : { VoiceBank::Path::Scalar, VoiceBank::Path::Lanes })
    {
        SCOPED_TRACE (path == VoiceBank::Path::Lanes ? "lanes" : "scalar");

        // three voices sound, the others are idle and must cost and change nothing
        std::vector<Voice> voices ((size_t) kVoices);
        Voice* pointers[kVoices];
        // Created anew for each path, so both paths render the same three voices.
        std::mt19937 random (5u);

        for (int v = 0; v < kVoices; ++v)
        {
            voices[(size_t) v].prepare (48000.0f);
            pointers[v] = &voices[(size_t) v];

            // Selects voices 1, 4 and 7, which leaves idle voices before and between the sounding
            // ones.
            if (v % 3 == 1)
                voices[(size_t) v].start (40 + v, 0.8f, (uint32_t) v, randomParams (random), 1.0f);
        }

        // Copied before anything is rendered, so the copies can replay the same block voice by
        // voice while the originals go through the mix.
        auto copies = voices;
        constexpr int n = 300;

        VoiceBank bank (path);
        // The buffers start with values other than 0, so a mix that overwrites them instead of
        // adding to them fails.
        std::vector<float> left ((size_t) n, 0.25f), right ((size_t) n, -0.25f), mono ((size_t) n, 0.5f);
        bank.render (pointers, kVoices, { left.data(), right.data(), 0.55f }, n);

        Voice* copyPointers[kVoices];
        std::vector<float> each[2][kVoices];
        float* eachPointers[2][kVoices];

        for (int v = 0; v < kVoices; ++v)
        {
            copyPointers[v] = &copies[(size_t) v];
            each[0][v].assign ((size_t) n, 0.0f);
            each[1][v].assign ((size_t) n, 0.0f);
            eachPointers[0][v] = each[0][v].data();
            eachPointers[1][v] = each[1][v].data();
        }

        int rendered[kVoices];
        VoiceBank (path).renderEach (copyPointers, kVoices, eachPointers[0], eachPointers[1], n, rendered);

        // One second of length is 48000 samples, so the sounding voices fill the block of 300, and
        // the idle ones report 0.
        for (int v = 0; v < kVoices; ++v)
            EXPECT_EQ (rendered[v], v % 3 == 1 ? n : 0);

        for (int i = 0; i < n; ++i)
        {
            // Repeats the mix by hand: start from what the buffer held, then add the voices in
            // ascending order, each scaled by the level first. Float sums depend on their order,
            // so the exact comparison holds only if the bank adds in this order too.
            float l = 0.25f, r = -0.25f;

            for (int v = 1; v < kVoices; v += 3)
            {
                l += 0.55f * each[0][v][(size_t) i];
                r += 0.55f * each[1][v][(size_t) i];
            }

            ASSERT_EQ (left[(size_t) i], l) << i;
            ASSERT_EQ (right[(size_t) i], r) << i;
        }

        // mono: the mean of left and right; the voices carry on from where they stand
        auto monoCopies = voices;
        Voice* monoPointers[kVoices];

        for (int v = 0; v < kVoices; ++v)
            monoPointers[v] = &monoCopies[(size_t) v];

        // A null right pointer selects mono. The copies are mixed while the originals are rendered
        // one by one, both going on from the end of the stereo block, so this compares the second
        // 300 samples of the notes.
        bank.render (monoPointers, kVoices, { mono.data(), nullptr, 0.55f }, n);
        VoiceBank (path).renderEach (pointers, kVoices, eachPointers[0], eachPointers[1], n, rendered);

        for (int i = 0; i < n; ++i)
        {
            float m = 0.5f;

            // Left and right are summed first, then halved, then scaled by the level; another
            // order could round differently and break the exact match.
            for (int v = 1; v < kVoices; v += 3)
                m += (each[0][v][(size_t) i] + each[1][v][(size_t) i]) * 0.5f * 0.55f;

            ASSERT_EQ (mono[(size_t) i], m) << i;
        }

        // Visits voices 0, 3 and 6, which were never started; two rounds of rendering must not
        // have woken them.
        for (int v = 0; v < kVoices; v += 3)
            EXPECT_EQ (voices[(size_t) v].envState, Voice::Idle);
    }
}
