#pragma once

namespace riser
{

    /** One riser length: either quarter-note beats (bars 0) or whole bars (beats 0). */
    struct Division
    {
        const char* label;
        double beats;
        double bars;
    };

    constexpr int kNumDivisions = 21;

    /** The length note values, shortest first; the "length" choice index selects a row.
    "T" marks a triplet (two thirds), "." a dotted value (one and a half). */
    inline constexpr Division kDivisions[kNumDivisions] = {
        { "1/32", 0.125, 0.0 },
        { "1/16T", 1.0 / 6.0, 0.0 },
        { "1/16", 0.25, 0.0 },
        { "1/16.", 0.375, 0.0 },
        { "1/8T", 1.0 / 3.0, 0.0 },
        { "1/8", 0.5, 0.0 },
        { "1/8.", 0.75, 0.0 },
        { "1/4T", 2.0 / 3.0, 0.0 },
        { "1/4", 1.0, 0.0 },
        { "1/4.", 1.5, 0.0 },
        { "1/2T", 4.0 / 3.0, 0.0 },
        { "1/2", 2.0, 0.0 },
        { "1/2.", 3.0, 0.0 },
        { "1/1T", 8.0 / 3.0, 0.0 },
        { "1/1", 4.0, 0.0 },
        { "1/1.", 6.0, 0.0 },
        { "1 Takt", 0.0, 1.0 },
        { "2 Takte", 0.0, 2.0 },
        { "4 Takte", 0.0, 4.0 },
        { "8 Takte", 0.0, 8.0 },
        { "16 Takte", 0.0, 16.0 },
    };

    /** The riser length in seconds for a row, a tempo and a time signature.
    Bar rows follow the time signature (a numerator or denominator below 2 counts
    as 1); the tempo is clamped to 20..400 BPM. */
    double lengthInSeconds (int divisionIndex, double bpm, int numerator, int denominator) noexcept;

}   // namespace riser
