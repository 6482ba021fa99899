#pragma once

namespace zirod
{

    /** What the newest riser is doing, as the processor publishes it for the editor in one
    float, so that one atomic load gives the stage and the progress together: -1 when
    no riser sounds, the progress 0..1 while it sweeps, 2 + the progress in its release.
    encode() is the audio thread's side, decode() the editor's; nothing else reads the
    number. */
    struct PublishedSweep
    {
        enum class Stage
        {
            silent,   // no riser sounds
            sweeping,   // climbing, holding or coming back
            releasing   // fading out
        };

        Stage stage = Stage::silent;
        float progress = 0.0f;   // the elapsed fraction of the riser; 0 when silent

        bool isSounding() const noexcept { return stage != Stage::silent; }

        static float encode (Stage stage, float progress) noexcept
        {
            switch (stage)
            {
                case Stage::sweeping: return progress;
                case Stage::releasing: return (progress > 0.0f ? progress : 0.0f) + 2.0f;
                case Stage::silent:
                default: return -1.0f;
            }
        }

        static PublishedSweep decode (float published) noexcept
        {
            // a NaN counts as silence
            if (! (published >= 0.0f))
                return {};

            if (published >= 2.0f)
                return { Stage::releasing, published - 2.0f };

            return { Stage::sweeping, published };
        }
    };

}   // namespace zirod
