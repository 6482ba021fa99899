#include "Divisions.h"

#include <gtest/gtest.h>

#include <string>

TEST (Divisions, TableRowsAreEitherBeatsOrBars)
{
    EXPECT_EQ (std::string (riser::kDivisions[0].label), "1/32");
    EXPECT_EQ (riser::kDivisions[1].beats, 0.16666666666666666);
    EXPECT_EQ (std::string (riser::kDivisions[16].label), "1 Takt");
    EXPECT_EQ (std::string (riser::kDivisions[20].label), "16 Takte");

    for (const auto& row : riser::kDivisions)
        EXPECT_TRUE ((row.beats > 0.0) != (row.bars > 0.0)) << row.label;
}

TEST (Divisions, LengthInSeconds)
{
    struct Case
    {
        int index;
        double bpm;
        int num, den;
        double seconds;
    };

    const Case cases[] = {
        { 16, 120, 4, 4, 2.0 },   // 1 bar
        { 8, 120, 4, 4, 0.5 },   // a quarter
        { 16, 120, 6, 8, 1.5 },   // 1 bar of 6/8: three quarters
        { 16, 90, 3, 4, 2.0 },
        { 1, 240, 4, 4, 1.0 / 24.0 },
        { 20, 20, 4, 4, 192.0 },
        { 20, 10, 4, 4, 192.0 },   // tempo clamped to 20
        { 16, 1000, 4, 4, 0.6 },   // and to 400
        { 16, 120, 1, 1, 2.0 },   // one whole note per bar
        { 16, 120, 0, 0, 2.0 },   // below 2 counts as 1
        { -5, 120, 4, 4, 0.0625 },   // clamped to the first row
        { 99, 120, 4, 4, 32.0 },   // and to the last
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (riser::lengthInSeconds (c.index, c.bpm, c.num, c.den), c.seconds)
            << "row " << c.index << " at " << c.bpm << " BPM " << c.num << "/" << c.den;
}
