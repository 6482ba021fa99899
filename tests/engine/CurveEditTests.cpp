/*
 * Applies the curve edits to a fixed four-point curve and compares the resulting points with ones
 * written out by hand. A table covers inserting, removing, moving, bending and straightening,
 * mostly at the limits where an edit clamps or refuses. Further tests check the point limit, the
 * match between a handle's height and the evaluated curve, and which curves count as the plain
 * line. The edits return a new curve, so the cases can share one input.
 */
#include "CurveEdits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using riser::CurveShape;

namespace
{
    using Point = std::array<float, 3>;   // x, y, bend

    // a rising curve of three segments with different bends
    const CurveShape kCurve = CurveShape::fromPoints ({ { 0.0f, 0.0f, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1.0f, 1.0f, 0.0f } });

    // Copies only the points in use; slots from numPoints on are left out, so leftovers there
    // cannot make two equal curves differ.
    std::vector<Point> pointsOf (const CurveShape& c)
    {
        std::vector<Point> points;

        for (int i = 0; i < c.numPoints; ++i)
            points.push_back ({ c.x[i], c.y[i], c.bend[i] });

        return points;
    }

    // Spreads the highest allowed number of points evenly along the diagonal, so x rises strictly
    // from exactly 0 to exactly 1 and y equals x. The bends stay at their defaults.
    CurveShape fullCurve()
    {
        CurveShape c;
        c.numPoints = CurveShape::kMaxPoints;

        for (int i = 0; i < c.numPoints; ++i)
        {
            c.x[i] = (float) i / (float) (c.numPoints - 1);
            c.y[i] = c.x[i];
        }

        return c;
    }

    // One row of the table: an edit applied to kCurve and the complete list of points it should
    // give, so a point that changed by mistake fails too.
    struct EditCase
    {
        const char* what;
        std::function<CurveShape (const CurveShape&)> edit;
        std::vector<Point> expect;
    };
}

TEST (CurveEdits, EachEditGivesTheCurveItPromises)
{
    // Two distances recur in the expected values. An inserted point stays 0.0005 away from the
    // curve's ends, as in 0.0005 and 0.9995, while a moved one stays 0.001 away from its
    // neighbours: pulled to 0.9 with the neighbour at 0.6 it stops at 0.599. Heights are clamped
    // to 0..1. A handle is read as a fraction of the segment's rise or fall: 0.25 on a rise of 0.5
    // is one half, which is straight, and so is 0.35 on the fall from 0.5 to 0.2.
    const EditCase cases[] = {
        { "insert splits the segment it lands in; both halves keep its bend",
          [] (const CurveShape& c) { return riser::withPointInserted (c, 0.45f, 0.9f); },
          { { 0, 0, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.45f, 0.9f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "insert at an inner point's time goes before it",
          [] (const CurveShape& c) { return riser::withPointInserted (c, 0.3f, 0.1f); },
          { { 0, 0, 0.4f }, { 0.3f, 0.1f, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "insert at the left edge lands just after the start",
          [] (const CurveShape& c) { return riser::withPointInserted (c, -0.3f, 1.7f); },
          { { 0, 0, 0.4f }, { 0.0005f, 1, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "insert at the right edge lands just before the end",
          [] (const CurveShape& c) { return riser::withPointInserted (c, 1.2f, -0.5f); },
          { { 0, 0, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 0.9995f, 0, 0.7f }, { 1, 1, 0 } } },
        { "remove an inner point: the merged segment keeps the bend before it",
          [] (const CurveShape& c) { return riser::withPointRemoved (c, 2); },
          { { 0, 0, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 1, 1, 0 } } },
        { "the first point cannot be removed",
          [] (const CurveShape& c) { return riser::withPointRemoved (c, 0); }, pointsOf (kCurve) },
        { "the last point cannot be removed",
          [] (const CurveShape& c) { return riser::withPointRemoved (c, 3); }, pointsOf (kCurve) },
        { "an inner point moves freely between its neighbours",
          [] (const CurveShape& c) { return riser::withPointMoved (c, 1, 0.4f, 0.25f); },
          { { 0, 0, 0.4f }, { 0.4f, 0.25f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "an inner point stops short of its right neighbour",
          [] (const CurveShape& c) { return riser::withPointMoved (c, 1, 0.9f, 2.0f); },
          { { 0, 0, 0.4f }, { 0.599f, 1, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "an inner point stops short of its left neighbour",
          [] (const CurveShape& c) { return riser::withPointMoved (c, 2, 0.1f, -1.0f); },
          { { 0, 0, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.301f, 0, 0.7f }, { 1, 1, 0 } } },
        { "the first point moves in pitch only",
          [] (const CurveShape& c) { return riser::withPointMoved (c, 0, 0.5f, 0.3f); },
          { { 0, 0.3f, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "the last point moves in pitch only",
          [] (const CurveShape& c) { return riser::withPointMoved (c, 3, 0.5f, 0.6f); },
          { { 0, 0, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 0.6f, 0 } } },
        { "a handle at the middle of the rise makes the segment straight",
          [] (const CurveShape& c) { return riser::withSegmentBentThrough (c, 0, 0.25f); },
          { { 0, 0, 0 }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "a handle near the segment's end bends fully early",
          [] (const CurveShape& c) { return riser::withSegmentBentThrough (c, 0, 0.46f); },
          { { 0, 0, -1 }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "a handle at the segment's start stops at the steepest late bend",
          [] (const CurveShape& c) { return riser::withSegmentBentThrough (c, 0, 0.0f); },
          { { 0, 0, riser::kSteepestBend }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "a falling segment bends by the fraction of its fall",
          [] (const CurveShape& c) { return riser::withSegmentBentThrough (c, 1, 0.35f); },
          { { 0, 0, 0.4f }, { 0.3f, 0.5f, 0 }, { 0.6f, 0.2f, 0.7f }, { 1, 1, 0 } } },
        { "straightening sets the bend to 0",
          [] (const CurveShape& c) { return riser::withSegmentStraightened (c, 2); },
          { { 0, 0, 0.4f }, { 0.3f, 0.5f, -0.2f }, { 0.6f, 0.2f, 0 }, { 1, 1, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Taken before the edit runs, so the comparison below would notice an edit that writes to
        // its input.
        const auto before = pointsOf (kCurve);
        const auto after = pointsOf (c.edit (kCurve));

        EXPECT_EQ (pointsOf (kCurve), before) << "the edit left its input alone";
        // Fatal on a mismatch, because the loop below indexes both lists by the size of the first.
        ASSERT_EQ (after.size(), c.expect.size());

        // A tolerance is needed as limits such as 0.6 - 0.001 are computed in floats and need not
        // equal the literal 0.599f bit for bit.
        for (size_t i = 0; i < after.size(); ++i)
            for (size_t k = 0; k < 3; ++k)
                EXPECT_NEAR (after[i][k], c.expect[i][k], 1e-6f) << "point " << i << ", field " << k;
    }
}

TEST (CurveEdits, AFullCurveTakesNoFurtherPoint)
{
    // Dropping the last point leaves room for exactly one more, but the new last point then sits
    // short of 1, so its x is moved there to make a proper curve again.
    auto c = fullCurve();
    c.numPoints = CurveShape::kMaxPoints - 1;
    c.x[c.numPoints - 1] = 1.0f;

    // The first insertion fills the curve to its limit; the second finds it full and must hand it
    // back unchanged, not drop or overwrite a point.
    const auto grown = riser::withPointInserted (c, 0.5f, 0.5f);
    EXPECT_EQ (grown.numPoints, CurveShape::kMaxPoints);
    EXPECT_EQ (pointsOf (riser::withPointInserted (grown, 0.5f, 0.5f)), pointsOf (grown));
}

TEST (CurveEdits, TheBendFromAHandleHeightPutsTheCurvesMiddleThere)
{
    // whatever height the handle is pulled to (within reach), the evaluated curve passes
    // through it at the middle of the segment's time, and the handle is drawn there
    for (float fraction : { 0.05f, 0.2f, 0.5f, 0.7f, 0.9f })
    {
        SCOPED_TRACE (fraction);
        // Segment 0 rises from 0 to 0.5, so fraction * 0.5 is the handle's height. For 0.2 that is
        // 0.1, and the exponent has to satisfy 0.5^e = 0.2, which gives e of about 2.32 and a bend
        // of about 0.40. All five fractions need a bend inside -1..1, so no clamping disturbs the
        // comparison.
        const auto bent = riser::withSegmentBentThrough (kCurve, 0, fraction * 0.5f);
        const float middleTime = 0.5f * (bent.x[0] + bent.x[1]);

        EXPECT_NEAR (bent.valueAt (middleTime), fraction * 0.5f, 1e-5f);
        EXPECT_NEAR (riser::segmentMiddleSweep (bent, 0), fraction * 0.5f, 1e-5f);
    }
}

TEST (CurveEdits, OnlyTheDefaultLineIsPlain)
{
    EXPECT_TRUE (riser::isPlainLine (CurveShape {}));
    EXPECT_FALSE (riser::isPlainLine (kCurve));
    // On the default line's rise of 1, a handle at 0.3 is off the middle, so the segment gets a
    // bend while both end points stay put. Bends have to count, not just positions.
    EXPECT_FALSE (riser::isPlainLine (riser::withSegmentBentThrough (CurveShape {}, 0, 0.3f)));
    // Here the bends stay 0 and only the end's height drops from 1 to 0.9.
    EXPECT_FALSE (riser::isPlainLine (riser::withPointMoved (CurveShape {}, 1, 1.0f, 0.9f)));
}
