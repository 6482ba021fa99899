/*
 * Checks that a voice gives identical output whether it is drawn sample by sample or in blocks.
 * Two voices start from the same note, seed and settings and get the same random parameter
 * changes, bends and key release between blocks; one then runs through render(), the other through
 * nextSample(), and samples and final state are compared for exact equality. One generator with a
 * fixed seed drives the takes, so a failure repeats from run to run. A second test covers a voice
 * that was not started.
 */
#include "VoiceRenderer.h"

#include <gtest/gtest.h>

#include <random>

using riser::Voice;

namespace
{
    // The settings draw from the shared generator in the order written, so adding, removing or
    // moving a draw changes the takes that follow.
    riser::Params randomParams (std::mt19937& random)
    {
        const auto unit = [&random] { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); };

        riser::Params p;
        p.noise = (int) (random() % 7);
        p.filter = (riser::FilterType) (random() % 3);
        p.play = (riser::PlayMode) (random() % 2);
        p.targetMode = random() % 4 == 0;
        p.direction = (riser::Direction) (random() % 3);
        p.octaves = 1 + (int) (random() % 6);
        p.target = 24 + (int) (random() % 85);
        p.tone = unit();
        // One draw in five gives exactly 0, an edge that unit() alone would hardly hit.
        p.rough = random() % 5 == 0 ? 0.0f : unit();
        p.cutoff = 20.0f + unit() * 19980.0f;
        p.resonance = unit();
        p.tracking = 2.0f * unit();
        p.curve = 2.0f * unit() - 1.0f;
        p.curveMode = random() % 3 == 0;
        p.shape.numPoints = 3;
        p.shape.x[1] = unit();
        p.shape.y[1] = unit();
        p.shape.bend[0] = 2.0f * unit() - 1.0f;
        p.shape.bend[1] = 2.0f * unit() - 1.0f;
        // Only the middle one of the three points was given a random place; the shape is sanitised
        // after its last change and before a voice sees it.
        p.shape.sanitise();
        p.swell = unit();
        p.swirl = unit();
        p.width = unit();
        p.release = 0.01f + unit() * 0.3f;
        return p;
    }
}

// render() is the block form of nextSample(): the same numbers, sample for sample,
// through parameter changes, bends, key releases and the fall into silence.
TEST (VoiceRender, RenderGivesExactlyWhatNextSampleGives)
{
    std::mt19937 random (8675309);
    int fellSilent = 0;

    for (int take = 0; take < 60; ++take)
    {
        SCOPED_TRACE ("take " + std::to_string (take));
        const float rate = take % 3 == 0 ? 44100.0f : (take % 3 == 1 ? 48000.0f : 96000.0f);
        const int note = (int) (random() % 128);
        const float length = 0.02f + (float) (random() % 100) * 0.004f;
        auto params = randomParams (random);

        TestVoice bySample (rate), byBlock (rate);
        // The noise seed differs per take and is never 0: take 0 gives 1, take 1 gives 7920.
        bySample.start (note, params, length, 0.8f, (uint32_t) take * 7919u + 1u);
        byBlock.start (note, params, length, 0.8f, (uint32_t) take * 7919u + 1u);

        std::vector<float> blockLeft (4096), blockRight (4096);
        int total = 0;

        for (int block = 0; block < 200 && bySample.voice.envState != Voice::Idle; ++block)
        {
            // what a host and a player do between blocks
            if (random() % 6 == 0)
                params = randomParams (random);

            const float lengthNow = 0.02f + (float) (random() % 100) * 0.004f;
            bySample.voice.refresh (params, lengthNow);
            byBlock.voice.refresh (params, lengthNow);

            if (random() % 5 == 0)
            {
                // The 16384 wheel steps map to -2 up to just under 2: 0 gives -2, 8192 gives 0,
                // 16383 gives about 1.9998.
                const float bend = ((float) (random() % 16384) - 8192.0f) / 8192.0f * 2.0f;
                bySample.voice.pitchBend = bend;
                byBlock.voice.pitchBend = bend;
            }

            if (block == 7)
            {
                bySample.voice.releaseKey();
                byBlock.voice.releaseKey();
            }

            const int blockSize = 1 + (int) (random() % 300);
            const int rendered = byBlock.voice.render (blockLeft.data(), blockRight.data(), blockSize);

            for (int i = 0; i < blockSize; ++i)
            {
                float l, r;
                bySample.voice.nextSample (l, r);

                if (i < rendered)
                {
                    ASSERT_EQ (l, blockLeft[(size_t) i]) << "sample " << total + i;
                    ASSERT_EQ (r, blockRight[(size_t) i]) << "sample " << total + i;
                }
                else
                {
                    // after the silence render() stops; nextSample gives zeros
                    ASSERT_EQ (l, 0.0f);
                    ASSERT_EQ (r, 0.0f);
                }
            }

            // A short count and the Idle state must come together. The loop condition looks only
            // at bySample, so a voice that ends in one form but not in the other shows up in the
            // envState comparison below.
            ASSERT_EQ (rendered < blockSize, byBlock.voice.envState == Voice::Idle);
            total += blockSize;
        }

        // Equal samples do not prove equal state: a counter or phase that has drifted might be
        // heard only later, so the fields are compared too.
        EXPECT_EQ (bySample.voice.progress, byBlock.voice.progress);
        EXPECT_EQ (bySample.voice.envState, byBlock.voice.envState);
        EXPECT_EQ (bySample.voice.swirlPhase, byBlock.voice.swirlPhase);
        EXPECT_EQ (bySample.voice.levelPower, byBlock.voice.levelPower);
        EXPECT_EQ (bySample.voice.sampleCounter, byBlock.voice.sampleCounter);
        EXPECT_EQ (bySample.voice.dampCoeff, byBlock.voice.dampCoeff);
        fellSilent += byBlock.voice.envState == Voice::Idle ? 1 : 0;
    }

    EXPECT_GT (fellSilent, 20) << "most takes should run into their release and end";
}

TEST (VoiceRender, AnIdleVoiceRendersNothing)
{
    TestVoice t;
    float left[16] = {}, right[16] = {};
    // A non-zero marker shows whether render() clears or writes the arrays although it returns 0.
    left[3] = 0.5f;
    EXPECT_EQ (t.voice.render (left, right, 16), 0);
    EXPECT_EQ (left[3], 0.5f) << "the arrays are left as they were";
}
