/*
 * Tests how a curve given to the processor is cleaned up, versioned and stored as text, and when
 * it reaches the shape in the shared state. That shape changes only when a block runs and gets the
 * curve's lock. A block that finds the lock taken keeps the old shape, and the next one picks up
 * the new curve.
 */
#include "ProcessorFixture.h"

namespace
{
    riser::CurveShape threePointCurve()
    {
        riser::CurveShape c;
        c.numPoints = 3;
        c.x[1] = 0.25f;
        c.y[1] = 0.75f;
        c.bend[1] = 0.5f;
        c.x[2] = 1.0f;
        c.y[2] = 1.0f;
        return c;
    }
}

TEST (CurveHandOver, AFreshProcessorHoldsTheDefaultLine)
{
    ZereRiserProcessor p;
    EXPECT_EQ (p.curveVersion.load(), 1);
    EXPECT_EQ (p.apvts.state.getProperty ("drawnCurve").toString(),
               "0.00000 0.00000 0.0000|1.00000 1.00000 0.0000");
    EXPECT_EQ (p.getCurve().numPoints, 2);
}

TEST (CurveHandOver, SetCurveSanitisesCountsAndWritesTheText)
{
    ZereRiserProcessor p;

    auto broken = threePointCurve();
    broken.y[1] = 1.5f;
    broken.bend[0] = std::numeric_limits<float>::quiet_NaN();
    p.setCurve (broken);

    EXPECT_EQ (p.curveVersion.load(), 2);
    const auto stored = p.getCurve();
    EXPECT_EQ (stored.y[1], 1.0f);
    EXPECT_EQ (stored.bend[0], 0.0f);
    EXPECT_EQ (p.apvts.state.getProperty ("drawnCurve").toString(),
               "0.00000 0.00000 0.0000|0.25000 1.00000 0.5000|1.00000 1.00000 0.0000");
}

TEST (CurveHandOver, ABusyLockKeepsThePreviousCurveForOneBlock)
{
    PreparedProcessor fixture;
    auto& p = fixture.processor;
    // Returns a copy, so each call shows what the latest block left.
    const auto shape = [&p] { return ProcessorTestAccess::sharedState (p).params.shape; };

    fixture.run (32);
    EXPECT_EQ (shape().numPoints, 2);

    p.setCurve (threePointCurve());

    {
        // an edit holding the lock while the block starts
        const juce::SpinLock::ScopedLockType editInProgress (ProcessorTestAccess::curveLock (p));
        // This thread holds the lock itself, so a block that waited for it would never return.
        fixture.run (32);
        EXPECT_EQ (shape().numPoints, 2);
    }

    fixture.run (32);
    EXPECT_EQ (shape().numPoints, 3);
    EXPECT_EQ (shape().y[1], 0.75f);
}
