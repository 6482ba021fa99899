#pragma once

#include <array>
#include <cmath>

namespace zirod
{

    /** Says when the hall may stop: no voice has sounded and the tail has died away, so
    that nothing is left to hear. From then on the processor skips the hall and the
    output stage and leaves its cleared buffers as they are, exact zeros, until a voice
    sounds again; the hall is cleared when it stops, so it wakes as from a fresh start.

    The tail has died away when a tenth of a second (longer than any of the hall's loops,
    so nothing hides inside them) stays below -120 dBFS RMS, or stays below -100 dBFS
    and no longer falls. The second case is the hall's own floor: the framework's reverb
    rounds its loops' memories, and what is left circles at a level of its own for ever
    (-128 dBFS RMS at the default settings, -111 dBFS with the hall and the gain at their
    maximum), while a real tail falls by 17 dB a second. Stopping there leaves a step of
    that floor's size, far below anything audible, and a woken hall starts from silence
    as the voice does.

    The hall glides to new settings over 10 ms. A sleeping hall still runs (on its
    silence, which stays exact zeros) for as long as such a glide lasts, so that it wakes
    with its settings where a hall that never slept would have them. */
    class HallTail
    {
    public:
        static constexpr float kInaudible = 1.0e-6f;   // -120 dBFS RMS
        static constexpr float kFloorCeiling = 1.0e-5f;   // -100 dBFS RMS: a level that stops falling here is the floor
        static constexpr float kStillFalling = 0.7f;   // 3 dB in half a second; a tail falls by 8.5
        static constexpr double kWindowSeconds = 0.1;   // longer than any of the hall's loops
        static constexpr int kWindowsCompared = 5;   // half a second back
        static constexpr double kGlideSeconds = 0.01;   // the framework reverb's smoothing time

        void prepare (double sampleRate) noexcept
        {
            windowLength = (long) std::ceil (kWindowSeconds * sampleRate);
            glideLength = (long) std::ceil (kGlideSeconds * sampleRate);
            stop();
        }

        /** The hall is cleared (as after a prepare): nothing of it is left to hear. */
        void stop() noexcept
        {
            asleep = true;
            forgetWindows();
        }

        bool isAsleep() const noexcept { return asleep; }

        /** A voice sounds: the hall runs again. */
        void wake() noexcept
        {
            asleep = false;
            forgetWindows();
        }

        /** The hall's settings changed: it glides to them. */
        void settingsChanged() noexcept { glideLeft = glideLength; }

        /** Whether a sleeping hall must still run through this block to finish a glide. */
        bool gliding (int numSamples) noexcept
        {
            if (glideLeft <= 0)
                return false;

            glideLeft -= numSamples;
            return true;
        }

        /** Listens to a block that went through the hall and the output stage. True when the
        tail has just ended: the caller clears the hall and it is asleep from now on. */
        bool heard (bool voicesSounded, const float* const* channels, int numChannels, int numSamples) noexcept
        {
            if (voicesSounded || numChannels <= 0)
            {
                forgetWindows();
                return false;
            }

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < numSamples; ++i)
                    sumOfSquares += (double) channels[ch][i] * channels[ch][i];

            windowSamples += (long) numSamples * numChannels;
            windowFrames += numSamples;

            if (windowFrames < windowLength)
                return false;

            const auto level = (float) std::sqrt (sumOfSquares / (double) windowSamples);
            const auto halfASecondAgo = levels[(size_t) (windowsHeard % kWindowsCompared)];
            levels[(size_t) (windowsHeard % kWindowsCompared)] = level;
            ++windowsHeard;
            sumOfSquares = 0.0;
            windowSamples = windowFrames = 0;

            const bool silent = level < kInaudible;
            const bool onTheFloor = level < kFloorCeiling && windowsHeard > kWindowsCompared
                && level > kStillFalling * halfASecondAgo;

            // a NaN never counts as silence
            if (! (silent || onTheFloor))
                return false;

            stop();
            return true;
        }

    private:
        void forgetWindows() noexcept
        {
            sumOfSquares = 0.0;
            windowSamples = windowFrames = 0;
            windowsHeard = 0;
        }

        bool asleep = true;   // a fresh hall holds nothing
        long windowLength = 4800, glideLength = 480, glideLeft = 0;

        double sumOfSquares = 0.0;
        long windowSamples = 0, windowFrames = 0, windowsHeard = 0;
        std::array<float, kWindowsCompared> levels {};
    };

}   // namespace zirod
