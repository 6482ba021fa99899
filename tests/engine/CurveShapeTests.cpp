/*
 * Checks how a curve is repaired by sanitise() and evaluated by valueAt(), along with the separate
 * one-parameter knob curve. The repair tests feed in bad counts, orders and values, first by hand
 * and then at random, and hold the result against one set of invariants. The evaluation tests rely
 * on these invariants and look at the ends, at vertical steps and at the power law behind the
 * bends. Many comparisons are exact, so a change in the order of the arithmetic can fail them.
 */
#include "CurveShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using riser::CurveShape;

namespace
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();

    CurveShape curveOf (std::initializer_list<std::array<float, 3>> points)
    {
        return CurveShape::fromPoints (points);
    }

    // The count is checked fatally first, since the lines after it use numPoints as an index. A
    // fatal failure leaves only this helper, so a caller that must stop has to ask for it.
    void expectInvariants (const CurveShape& c)
    {
        ASSERT_GE (c.numPoints, 2);
        ASSERT_LE (c.numPoints, CurveShape::kMaxPoints);
        EXPECT_EQ (c.x[0], 0.0f);
        EXPECT_EQ (c.x[c.numPoints - 1], 1.0f);

        for (int i = 0; i < c.numPoints; ++i)
        {
            if (i > 0)
                EXPECT_LE (c.x[i - 1], c.x[i]);

            EXPECT_LE (c.x[i], 1.0f);
            // Written as a pair of comparisons that must hold, so a NaN fails as well: comparisons
            // with NaN are false.
            EXPECT_TRUE (c.y[i] >= 0.0f && c.y[i] <= 1.0f) << "y[" << i << "] = " << c.y[i];
            EXPECT_TRUE (c.bend[i] >= -1.0f && c.bend[i] <= 1.0f) << "bend[" << i << "] = " << c.bend[i];
        }
    }
}

TEST (CurveShape, DefaultIsTheStraightLine)
{
    CurveShape c;
    EXPECT_EQ (c.numPoints, 2);

    // Exact equality: with bend 0 the exponent is 1, and the value must come back without
    // rounding.
    for (float t : { 0.0f, 0.1f, 0.333f, 0.5f, 0.9f, 1.0f })
    {
        EXPECT_EQ (c.valueAt (t), t);
        EXPECT_EQ (c.valueAt (t), riser::knobCurveValue (t, 0.0f));
    }
}

TEST (CurveShape, SanitiseRepairsCountsAndOrder)
{
    CurveShape tooFew;
    // A count below 2 is raised to 2, which brings slots 0 and 1 into use with whatever they hold.
    // Their x values are then pinned to 0 and 1, while their heights survive.
    tooFew.numPoints = 0;
    tooFew.x[0] = 0.4f;
    tooFew.y[0] = 0.2f;
    tooFew.x[1] = 0.3f;
    tooFew.y[1] = 0.7f;
    tooFew.sanitise();
    EXPECT_EQ (tooFew.numPoints, 2);
    EXPECT_EQ (tooFew.x[0], 0.0f);
    EXPECT_EQ (tooFew.x[1], 1.0f);
    EXPECT_EQ (tooFew.y[0], 0.2f);   // slot values are kept
    EXPECT_EQ (tooFew.y[1], 0.7f);

    CurveShape one;
    one.numPoints = 1;
    one.sanitise();
    EXPECT_EQ (one.numPoints, 2);

    CurveShape tooMany;
    tooMany.numPoints = 40;
    // Fills just the slots that exist. After the cut to 32 points the last one, at 31/40 = 0.775,
    // is pulled to 1, and its neighbour stays at 30/40 = 0.75.
    for (int i = 0; i < CurveShape::kMaxPoints; ++i)
        tooMany.x[i] = (float) i / 40.0f;
    tooMany.sanitise();
    EXPECT_EQ (tooMany.numPoints, 32);
    EXPECT_EQ (tooMany.x[31], 1.0f);
    EXPECT_EQ (tooMany.x[30], 30.0f / 40.0f);

    auto backwards = curveOf ({ { 0, 0, 0 }, { 0.6f, 0.5f, 0 }, { 0.4f, 0.5f, 0 }, { 1, 1, 0 } });
    backwards.sanitise();
    // The later point gives way: x = 0.4 is raised to the 0.6 before it, and the earlier point
    // does not move.
    EXPECT_EQ (backwards.x[2], 0.6f);   // collapses onto its neighbour: a vertical step

    auto beyond = curveOf ({ { 0, 0, 0 }, { 1.3f, 0.5f, 0 }, { 1, 1, 0 } });
    beyond.sanitise();
    EXPECT_EQ (beyond.x[1], 1.0f);
    EXPECT_EQ (beyond.x[2], 1.0f);
}

TEST (CurveShape, SanitiseRepairsValues)
{
    struct Case
    {
        // The input goes into both the height and the bend, whose ranges differ: -0.2 becomes 0 as
        // a height but is a valid bend.
        float in, yOut, bendOut;
    };

    const Case cases[] = {
        { 1.5f, 1.0f, 1.0f },
        { -0.2f, 0.0f, -0.2f },
        { 2.0f, 1.0f, 1.0f },
        { -3.0f, 0.0f, -1.0f },
        { kNaN, 0.0f, 0.0f },
        { kInf, 0.0f, 0.0f },   // not 1: a non-finite value becomes 0 first
        { -kInf, 0.0f, 0.0f },
        { 0.3f, 0.3f, 0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        // Bad values go into an end point and an inner point; the last point only completes the
        // curve.
        auto curve = curveOf ({ { 0, c.in, c.in }, { 0.5f, c.in, c.in }, { 1, 0.5f, 0 } });
        curve.sanitise();

        for (int i : { 0, 1 })
        {
            EXPECT_EQ (curve.y[i], c.yOut);
            EXPECT_EQ (curve.bend[i], c.bendOut);
        }
    }
}

TEST (CurveShape, SanitiseMeetsEveryInvariantForRandomCurves)
{
    std::mt19937 random (20261217);
    std::uniform_real_distribution<float> wide (-3.0f, 3.0f);
    const float specials[] = { kNaN, kInf, -kInf, 0.0f, 1.0f, -0.0f, std::numeric_limits<float>::denorm_min() };

    const auto anyValue = [&] {
        // About one value in eight is a special one; the rest spread over -3..3, so most lie
        // outside 0..1.
        if (random() % 8 == 0)
            return specials[random() % std::size (specials)];

        return wide (random);
    };

    for (int round = 0; round < 20000; ++round)
    {
        CurveShape c;
        // Gives counts from -20 to 59, on both sides of the valid range. The cast comes before the
        // subtraction, which would otherwise wrap in unsigned arithmetic.
        c.numPoints = (int) (random() % 80) - 20;

        // Fills the slots beyond numPoints too, because sanitise() can raise the count and bring
        // them into use.
        for (int i = 0; i < CurveShape::kMaxPoints; ++i)
        {
            c.x[i] = anyValue();
            c.y[i] = anyValue();
            c.bend[i] = anyValue();
        }

        c.sanitise();
        expectInvariants (c);

        const float value = c.valueAt (anyValue());
        ASSERT_TRUE (value >= 0.0f && value <= 1.0f) << value;

        // Ends the test at the first bad round and names it; without this, the failed helper would
        // return and the remaining rounds would go on.
        if (HasFailure())
            FAIL() << "round " << round;
    }
}

TEST (CurveShape, ValueAtEdgesAndSteps)
{
    // A first segment this narrow counts as having no width, so even progress 0 gives the height
    // at its far end.
    auto zeroWidthStart = curveOf ({ { 0, 0.2f, 0 }, { 0.0000005f, 0.6f, 0 }, { 1, 1, 0 } });
    EXPECT_EQ (zeroWidthStart.valueAt (-1.0f), 0.6f);
    EXPECT_EQ (zeroWidthStart.valueAt (0.0f), 0.6f);

    auto ordinary = curveOf ({ { 0, 0.2f, 0 }, { 0.5f, 0.6f, 0 }, { 1, 1, 0 } });
    EXPECT_EQ (ordinary.valueAt (-0.5f), 0.2f);
    EXPECT_EQ (ordinary.valueAt (0.0f), 0.2f);
    EXPECT_EQ (ordinary.valueAt (1.5f), 1.0f);
    EXPECT_EQ (ordinary.valueAt (std::numeric_limits<float>::quiet_NaN()), 0.2f);

    // several points at x = 1: progress 1 gives the earliest of them
    auto endsTwice = curveOf ({ { 0, 0, 0 }, { 1, 0.4f, 0 }, { 1, 0.9f, 0 } });
    EXPECT_EQ (endsTwice.valueAt (1.0f), 0.4f);

    // a vertical step at 0.5: the value at 0.5 ends the lower segment, just past it the upper one begins
    auto step = curveOf ({ { 0, 0, 0 }, { 0.5f, 0.25f, 0 }, { 0.5f, 0.75f, 0 }, { 1, 1, 0 } });
    EXPECT_EQ (step.valueAt (0.5f), 0.25f);
    // The upper segment climbs 0.25 over a width of 0.5, so 0.0001 past the step it has reached
    // about 0.75005.
    EXPECT_NEAR (step.valueAt (0.5001f), 0.75f, 0.001f);
}

TEST (CurveShape, BendsRaiseTheSegmentToItsPower)
{
    // The exponent is 2 to the power of three times the bend: 8 for bend 1 and 1/8 for bend -1.
    auto bent = curveOf ({ { 0, 0, 1 }, { 1, 1, 0 } });

    for (float t : { 0.1f, 0.5f, 0.8f })
        EXPECT_EQ (bent.valueAt (t), std::pow (t, 8.0f));

    bent.bend[0] = -1.0f;
    for (float t : { 0.1f, 0.5f, 0.8f })
        EXPECT_EQ (bent.valueAt (t), std::pow (t, 0.125f));

    // the handle sits at the segment's middle, where the factor is 2^-e
    bent.bend[0] = 0.5f;
    // Bend 0.5 gives the exponent 2^1.5, about 2.83, and 0.5 to that power is about 0.141.
    EXPECT_FLOAT_EQ (bent.valueAt (0.5f), std::exp2 (-std::exp2 (1.5f)));

    // a falling segment: y from 0.8 to 0.2
    auto falling = curveOf ({ { 0, 0.8f, 1 }, { 1, 0.2f, 0 } });
    // The power applies to the progress through the fall, not to the height: 0.8 - 0.6 / 256 is
    // about 0.7977.
    EXPECT_FLOAT_EQ (falling.valueAt (0.5f), 0.8f - 0.6f * std::pow (0.5f, 8.0f));
}

TEST (KnobCurve, PowerOfTwoToTheTwiceCurve)
{
    // This curve uses 2 to the power of twice its parameter, not three times as the drawn bends
    // do: 1 gives 0.5^4 = 0.0625. Progress outside 0..1 is clamped first.
    EXPECT_EQ (riser::knobCurveValue (0.5f, 1.0f), 0.0625f);
    EXPECT_EQ (riser::knobCurveValue (0.5f, -1.0f), std::pow (0.5f, 0.25f));
    EXPECT_EQ (riser::knobCurveValue (0.0f, -1.0f), 0.0f);
    EXPECT_EQ (riser::knobCurveValue (-2.0f, 0.5f), 0.0f);
    EXPECT_EQ (riser::knobCurveValue (7.0f, 0.5f), 1.0f);

    for (float p : { 0.0f, 0.17f, 0.5f, 0.99f, 1.0f })
        EXPECT_EQ (riser::knobCurveValue (p, 0.0f), p);
}
