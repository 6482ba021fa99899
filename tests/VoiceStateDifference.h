#pragma once

#include "Voice.h"

#include <cstring>
#include <string>

namespace zirod::test
{

    /** The first field in which two voices' states differ, bit for bit (the parameter
    snapshot aside); empty when none does. Compares copies: a copy holds the voice's
    state as it stands, from a voice bank's lane where one holds it. */
    inline std::string firstDifference (const riser::Voice& heldA, const riser::Voice& heldB)
    {
        const riser::Voice a = heldA, b = heldB;
        const auto same = [] (const auto& x, const auto& y) { return std::memcmp (&x, &y, sizeof (x)) == 0; };

        // a list of fields, one per macro, laid out by hand
        // clang-format off
#define ZIROD_SAME(field) if (! same (a.field, b.field)) return #field;
#define ZIROD_SAME_NOISE(n) ZIROD_SAME (n.state) ZIROD_SAME (n.b0) ZIROD_SAME (n.b1) ZIROD_SAME (n.b2) \
    ZIROD_SAME (n.b3) ZIROD_SAME (n.b4) ZIROD_SAME (n.b5) ZIROD_SAME (n.b6) ZIROD_SAME (n.brown) \
    ZIROD_SAME (n.prevPink) ZIROD_SAME (n.prevWhite)
#define ZIROD_SAME_FILTER(f) ZIROD_SAME (f.ic1eq) ZIROD_SAME (f.ic2eq) ZIROD_SAME (f.a1) ZIROD_SAME (f.a2) \
    ZIROD_SAME (f.a3) ZIROD_SAME (f.k)
#define ZIROD_SAME_DELAY(d) ZIROD_SAME (d.mask) ZIROD_SAME (d.writeIndex) ZIROD_SAME (d.lowpass) \
    ZIROD_SAME (d.dcLevel) ZIROD_SAME_FILTER (d.floorHigh1) ZIROD_SAME_FILTER (d.floorHigh2) \
    if (a.d.buffer.size() != b.d.buffer.size() \
        || std::memcmp (a.d.buffer.data(), b.d.buffer.data(), a.d.buffer.size() * sizeof (float)) != 0) \
        return #d ".buffer";

    ZIROD_SAME (sampleRate)
    ZIROD_SAME_NOISE (noiseL)
    ZIROD_SAME_NOISE (noiseR)
    ZIROD_SAME_NOISE (noiseHiss)
    ZIROD_SAME_DELAY (delayL)
    ZIROD_SAME_DELAY (delayR)
    ZIROD_SAME_FILTER (filterL)
    ZIROD_SAME_FILTER (filterR)
    ZIROD_SAME_FILTER (hissFilter1)
    ZIROD_SAME_FILTER (hissFilter2)
    ZIROD_SAME (roughLowL) ZIROD_SAME (roughLowR)
    ZIROD_SAME (startNote) ZIROD_SAME (riseSeconds) ZIROD_SAME (progress) ZIROD_SAME (progressCarry)
    ZIROD_SAME (pitchBend)
    ZIROD_SAME (velocityGain) ZIROD_SAME (envLevel) ZIROD_SAME (releaseCoeff) ZIROD_SAME (swirlPhase)
    ZIROD_SAME (sparkLevel) ZIROD_SAME (roughLowCoeff) ZIROD_SAME (dampCoeff) ZIROD_SAME (feedback)
    ZIROD_SAME (inputGain) ZIROD_SAME (phaseDelay) ZIROD_SAME (dcCoeff) ZIROD_SAME (levelPower) ZIROD_SAME (levelCoeff)
    ZIROD_SAME (keyDown) ZIROD_SAME (oneShot) ZIROD_SAME (upAndBack) ZIROD_SAME (returning)
    ZIROD_SAME (sampleCounter) ZIROD_SAME (envState)
    return {};

#undef ZIROD_SAME_DELAY
#undef ZIROD_SAME_FILTER
#undef ZIROD_SAME_NOISE
#undef ZIROD_SAME
        // clang-format on
    }

}   // namespace zirod::test
