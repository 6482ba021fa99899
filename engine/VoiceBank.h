#pragma once

#include "Voice.h"

#include <cstdint>
#include <memory>

namespace riser
{

    namespace lanes
    {
        struct Chunk;
    }

    /** Renders the sounding voices together: their audio chains side by side in vector
    lanes (eight voices at a time, one per lane), while each voice keeps deciding for
    itself what only it decides (progress, note, envelope, coefficient schedule, key
    release, the end of its riser) and hands the lanes its per-sample values.

    In the lanes: noise, tilt, the resonators' delay reads (gathers) and loops, tone mix,
    normaliser, main and hiss filters, width, the resonator periods, tremolo steps and
    phase, swell, tremolo, envelope and saturation, and the audio coefficients every
    eighth sample: the voice chain's own formulas (VoiceChain.h, VoiceCoefficients.h)
    on eight lanes. Per voice: the course of the riser, its notes, and the calls of the
    standard functions whose results feed back into the voice (the curve's power, the
    note's and the tremolo rate's exp2): vector forms differ from the scalar ones in the
    last bits, so these keep the scalar functions (the coefficients' call them once per
    lane). Per lane: the delay writes (AVX2 has no scatter), and adding each voice to
    the mix in the order of the voices, as the voice-by-voice path adds them.

    A voice takes a lane when it first sounds with others, and its audio state (the
    memories of its chain and its coefficients) lives in the lane rows from then on,
    block after block: the voice knows its lane (Voice::laneBank, Voice::lane). It
    moves back into the voice only when the voice falls silent, renders by itself (the
    bank's voice-by-voice path, Voice::render()), or is started afresh, which leaves the
    lane's state behind. A bank must outlive the use of the voices it holds.

    The lanes leave every voice's state exactly as Voice::render() would; only the
    output stage, where nothing feeds back, uses vector forms of tanh, pow and cos
    (xsimd's), so the samples may differ from render()'s in the last places (well
    within 1e-6). Where the processor lacks AVX2 and FMA, and for a voice that sounds
    alone (one voice goes faster by itself than a bank of eight lanes), the bank renders
    voice by voice with Voice::render().

    Nothing here allocates after construction.
*/
    class VoiceBank
    {
    public:
        enum class Path
        {
            Scalar,   // voice by voice, Voice::render()
            Lanes   // side by side in AVX2 lanes
        };

        /** Whether this processor runs the lanes (AVX2 and FMA); checked once. */
        static bool processorHasLanes() noexcept;

        /** Takes the lanes when asked for and the processor has them (cpuHasLanes stands in
        for the check, so that a test can play a processor without them). Allocates. */
        explicit VoiceBank (Path wanted = Path::Lanes, bool cpuHasLanes = processorHasLanes());
        ~VoiceBank();

        /** As the constructor: the lanes only where they can run. */
        void setPath (Path wanted) noexcept;
        Path path() const noexcept { return current; }

        /** Where render() adds the voices: each sample times level, stereo into both
        channels, or with right null the mean of left and right into left. */
        struct Mix
        {
            float* left;
            float* right;
            float level;
        };

        /** Renders numSamples of every voice that is not idle and adds them to the mix in
        the order of the array; a voice that falls silent stops there. */
        void render (Voice* const* voices, int numVoices, const Mix& mix, int numSamples) noexcept;

        /** One voice by itself, voice by voice with Voice::render(), into the mix: what
        render() does for a voice that sounds alone; for a caller without a bank. */
        static void renderAlone (Voice&, const Mix& mix, int numSamples) noexcept;

        /** The same, each voice into its own arrays (numSamples long; what follows the
        sample in which a voice falls silent is left as it was); rendered[v] tells how
        many samples voice v made. */
        void renderEach (Voice* const* voices, int numVoices, float* const* left, float* const* right,
                         int numSamples, int* rendered) noexcept;

        /** Moves the voice's audio state out of its lane back into the voice, which
        leaves the lane. Nothing happens for a voice this bank does not hold. */
        void handBack (Voice&) noexcept;

        /** Copies the audio state of a voice this bank holds from its lane into another
        voice (Voice's copy). */
        void copyAudioState (const Voice& from, Voice& into) const noexcept;

        /** How often a voice's audio state moved between a voice and a lane (either way). */
        long statesMoved() const noexcept { return moves; }

    private:
        struct Work;

        template <typename Sink>
        static void renderVoice (Voice&, int index, int numSamples, Sink&, float* left, float* right) noexcept;

        template <typename Sink>
        void renderAll (Voice* const* voices, int numVoices, int numSamples, Sink&) noexcept;

        template <typename Sink>
        void renderLanes (Voice* const* voices, int numVoices, int numSamples, Sink&) noexcept;

        bool holds (const Voice&) const noexcept;
        void seat (int lane, Voice&) noexcept;
        void takeBlockValues (int lane, const Voice&, const Voice::BlockValues&) noexcept;
        void planLane (int lane, Voice&, const Voice::BlockValues&, int numSamples) noexcept;

        bool hasLanes;
        Path current = Path::Scalar;
        std::unique_ptr<Work> work;
        static constexpr int kLanes = 8;
        const Voice* seated[kLanes] = {};   // the voice whose state each lane holds (compared, never read)
        long moves = 0;
    };

}   // namespace riser
