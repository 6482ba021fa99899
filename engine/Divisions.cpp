/*
 * Converts a table row to seconds by way of quarter-note beats, which the clamped tempo then
 * scales.
 */
#include "Divisions.h"

#include <algorithm>

namespace riser
{

    double lengthInSeconds (int divisionIndex, double bpm, int numerator, int denominator) noexcept
    {
        const auto& row = kDivisions[std::clamp (divisionIndex, 0, kNumDivisions - 1)];

        double beats = row.beats;

        if (row.bars > 0.0)
        {
            const double num = numerator < 2 ? 1.0 : (double) numerator;
            const double den = denominator < 2 ? 1.0 : (double) denominator;
            // A bar holds num * 4 / den quarter notes: two bars of 6/8 make 6 beats, 3 s at 120
            // BPM.
            beats = row.bars * num * 4.0 / den;
        }

        // also keeps a NaN tempo from reaching the division
        const double tempo = bpm >= 20.0 ? std::min (bpm, 400.0) : 20.0;
        return beats * 60.0 / tempo;
    }

}   // namespace riser
