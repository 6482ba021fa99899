#pragma once

#include <cmath>

namespace riser
{

    // How loud a riser is over its course, apart from the envelope: the swell that grows
    // with the progress and the swirl tremolo that speeds up towards the end. The voices
    // play them in single precision; the curve display draws them in double, since it sums
    // the tremolo's phase over a whole course at once; the voice bank's lanes play them
    // eight voices at a time. All take the formulas from here (the standard functions by
    // unqualified name, so that a vector type brings its own).

    /** Swell: the level grows from 1 - swell at progress 0 to 1 at the end. */
    template <typename Real, typename Progress>
    Real swellGain (Progress progress, Real swell) noexcept
    {
        using std::pow;
        return (Real) pow (progress, (Progress) 1.6f) * swell + ((Real) 1 - swell);
    }

    /** The swirl's rate in Hz at a progress: from 1.5 Hz at the start to 1.5 * 2^4.5
    (about 34 Hz) at the end. */
    template <typename Real>
    Real swirlRate (Real progress) noexcept
    {
        return (Real) 1.5 * std::exp2 ((Real) 4.5 * progress);
    }

    /** The tremolo's gain at a phase (in cycles): it dips the level to 1 - swirl once
    per cycle. */
    template <typename Real>
    Real tremoloGain (Real swirl, Real phase) noexcept
    {
        using std::cos;
        return swirl * (Real) -0.5 * ((Real) 1 - cos ((Real) 6.283185307179586476925286766559 * phase)) + (Real) 1;
    }

}   // namespace riser
