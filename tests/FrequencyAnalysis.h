/*
 * Cuts a signal into windowed segments, transforms each with fft and averages the squared
 * magnitudes into a Power, whose queries turn frequencies into bins through binOf. The powers are
 * not scaled for window or segment length, so compare them as ratios between spectra of equal
 * segmentSize. rms works on the samples directly, without a spectrum.
 */
#pragma once

// Measuring rendered audio: an averaged power spectrum and what the tests read off it.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace spectrum
{

    constexpr double kPi = 3.14159265358979323846;

    /** In-place radix-2 FFT; the size must be a power of two. */
    inline void fft (std::vector<std::complex<double>>& a)
    {
        const size_t n = a.size();

        // Reorders into bit-reversed positions: j counts upwards with its carry running from the
        // top bit down. For n = 8, i = 1, 2, 3, 4 gives j = 4, 2, 6, 1.
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;

            for (; j & bit; bit >>= 1)
                j ^= bit;

            j ^= bit;

            // Swapping only when i < j handles each pair once; a second swap would undo the first.
            if (i < j)
                std::swap (a[i], a[j]);
        }

        for (size_t len = 2; len <= n; len <<= 1)
        {
            const double angle = -2.0 * kPi / (double) len;
            const std::complex<double> wlen (std::cos (angle), std::sin (angle));

            for (size_t i = 0; i < n; i += len)
            {
                std::complex<double> w (1.0);

                for (size_t k = 0; k < len / 2; ++k)
                {
                    // Both inputs are read before either slot is overwritten, as the results
                    // replace them in place.
                    const auto u = a[i + k];
                    const auto v = a[i + k + len / 2] * w;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                    w *= wlen;
                }
            }
        }
    }

    /** The power spectrum of a signal, averaged over half-overlapping Hann-windowed
    segments (Welch). Bin i stands for i * sampleRate / segmentSize Hz. */
    struct Power
    {
        std::vector<double> bins;
        double sampleRate = 0.0;
        size_t segmentSize = 0;

        double hzPerBin() const { return sampleRate / (double) segmentSize; }
        size_t binOf (double hz) const
        {
            // Rounds to the nearest bin and clamps at the last: at 48000 Hz and 8192 samples a bin
            // is about 5.86 Hz wide, so 1000 Hz falls in bin 171. Needs filled bins and a
            // non-negative hz.
            return std::min (bins.size() - 1, (size_t) std::lround (hz / hzPerBin()));
        }

        /** The summed power of the bins from loHz to hiHz. */
        double band (double loHz, double hiHz) const
        {
            double sum = 0.0;

            // Both end bins count, so bands that share an edge both include its bin.
            for (size_t i = binOf (loHz); i <= binOf (hiHz); ++i)
                sum += bins[i];

            return sum;
        }

        /** The mean power per bin from loHz to hiHz. */
        double density (double loHz, double hiHz) const
        {
            return band (loHz, hiHz) / (double) (binOf (hiHz) - binOf (loHz) + 1);
        }

        /** The frequency of the strongest bin between loHz and hiHz, refined by a
        parabola through it and its neighbours. */
        double peakHz (double loHz, double hiHz) const
        {
            size_t best = binOf (loHz);

            for (size_t i = best; i <= binOf (hiHz); ++i)
                if (bins[i] > bins[best])
                    best = i;

            // Offset in bins from the strongest one: log powers of -2, 0 and -1 give 0.5 * -1 /
            // -3, about 0.17 towards the louder neighbour.
            double offset = 0.0;

            if (best > 0 && best + 1 < bins.size())
            {
                const double a = std::log (bins[best - 1] + 1e-300);
                const double b = std::log (bins[best] + 1e-300);
                const double c = std::log (bins[best + 1] + 1e-300);
                const double denominator = a - 2.0 * b + c;

                // Three equal bins make the denominator zero; the bin's own frequency then stands.
                if (denominator < 0.0)
                    offset = 0.5 * (a - c) / denominator;
            }

            return ((double) best + offset) * hzPerBin();
        }
    };

    // Segments start half a segment apart and a shorter rest is dropped: 20000 samples give three
    // of 8192. A signal shorter than one segment yields all-zero bins. The segmentSize must be a
    // power of two, at least 2.
    template <typename Sample>
    Power powerOf (const std::vector<Sample>& signal, double sampleRate, size_t segmentSize = 8192)
    {
        Power p;
        p.sampleRate = sampleRate;
        p.segmentSize = segmentSize;
        // Real input mirrors the upper half of the transform, so bins from zero up to half the
        // sample rate suffice.
        p.bins.assign (segmentSize / 2 + 1, 0.0);

        std::vector<double> window (segmentSize);

        // Dividing by segmentSize, not one less, makes windows half a segment apart sum to one.
        for (size_t i = 0; i < segmentSize; ++i)
            window[i] = 0.5 - 0.5 * std::cos (2.0 * kPi * (double) i / (double) segmentSize);

        std::vector<std::complex<double>> buffer (segmentSize);
        int segments = 0;

        for (size_t start = 0; start + segmentSize <= signal.size(); start += segmentSize / 2)
        {
            for (size_t i = 0; i < segmentSize; ++i)
                buffer[i] = (double) signal[start + i] * window[i];

            fft (buffer);

            for (size_t i = 0; i < p.bins.size(); ++i)
                p.bins[i] += std::norm (buffer[i]);

            ++segments;
        }

        for (auto& b : p.bins)
            b /= std::max (1, segments);

        return p;
    }

    template <typename Sample>
    double rms (const std::vector<Sample>& signal, size_t from = 0, size_t to = (size_t) -1)
    {
        to = std::min (to, signal.size());
        double sum = 0.0;

        for (size_t i = from; i < to; ++i)
            sum += (double) signal[i] * (double) signal[i];

        // An empty or reversed range gives 0, and the unsigned difference is never taken when it
        // would wrap.
        return to > from ? std::sqrt (sum / (double) (to - from)) : 0.0;
    }

    // Takes a power ratio, so 100 gives 20 dB; square a ratio of rms values first.
    inline double decibels (double powerRatio)
    {
        return 10.0 * std::log10 (powerRatio);
    }

}   // namespace spectrum
