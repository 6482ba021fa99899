#include "VoiceBank.h"

#include "VoiceLanes.h"

#include <algorithm>
#include <type_traits>

#if ! ZIROD_ENGINE_HAS_LANES
// a build without the vector code (not for x86-64): the processor never has lanes
// there (processorHasLanes), so these are never called
namespace riser::lanes
{
    void periodsAvx2 (Chunk&, int) noexcept {}
    void coefficientsAvx2 (Chunk&, int) noexcept {}
    void transposeAvx2 (const float* const*, float (*)[kLanes], int) noexcept {}
    void transposeAvx2 (const float (*)[kLanes], float* const*, int) noexcept {}
    void mixAvx2 (Chunk&, int, int, uint32_t) noexcept {}
    void finishAvx2 (Chunk&, int) noexcept {}
}
#endif

namespace riser
{

    static_assert (lanes::kChunkSamples == Voice::kChunkSamples, "the lanes work through the voices' chunks");

    struct VoiceBank::Work
    {
        lanes::Chunk chunk;
        Voice::ChunkPlan plans[lanes::kLanes];   // each lane's voice's plan on its way into the lanes
        float silent[Voice::kChunkSamples];   // what a lane without a voice takes
        float voiceLeft[lanes::kLanes][Voice::kChunkSamples];   // each lane's samples, on their way to the mix
        float voiceRight[lanes::kLanes][Voice::kChunkSamples];
        Voice::BlockValues values[lanes::kLanes];
        int laneSamples[lanes::kLanes];
        float left[Voice::kChunkSamples], right[Voice::kChunkSamples];   // the scalar path's chunk
    };

    namespace
    {
        /** Adds each voice's samples to the output, in the order of the voices. */
        struct MixSink
        {
            VoiceBank::Mix mix;

            void add (int, int offset, const float* l, const float* r, int count) const noexcept
            {
                float* outLeft = mix.left + offset;

                if (mix.right != nullptr)
                {
                    float* outRight = mix.right + offset;

                    for (int i = 0; i < count; ++i)
                    {
                        outLeft[i] += mix.level * l[i];
                        outRight[i] += mix.level * r[i];
                    }
                }
                else
                {
                    for (int i = 0; i < count; ++i)
                        outLeft[i] += (l[i] + r[i]) * 0.5f * mix.level;
                }
            }
        };

        /** Copies each voice's samples into its own arrays. */
        struct EachSink
        {
            float* const* left;
            float* const* right;
            int* rendered;

            void add (int voice, int offset, const float* l, const float* r, int count) const noexcept
            {
                for (int i = 0; i < count; ++i)
                {
                    left[voice][offset + i] = l[i];
                    right[voice][offset + i] = r[i];
                }

                rendered[voice] += count;
            }
        };

        uint32_t bit (int lane) noexcept { return 1u << lane; }

        int soundingVoices (Voice* const* voices, int numVoices) noexcept
        {
            int count = 0;

            for (int v = 0; v < numVoices; ++v)
                count += voices[v]->envState != Voice::Idle ? 1 : 0;

            return count;
        }
    }

    //==============================================================================
    bool VoiceBank::processorHasLanes() noexcept
    {
#if defined(__x86_64__) && ZIROD_ENGINE_HAS_LANES
        static const bool has = [] {
            __builtin_cpu_init();
            return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        }();
        return has;
#else
        return false;
#endif
    }

    VoiceBank::VoiceBank (Path wanted, bool cpuHasLanes)
        : hasLanes (cpuHasLanes), work (std::make_unique<Work>())
    {
        static_assert (lanes::kLanes == kLanes);
        setPath (wanted);
    }

    VoiceBank::~VoiceBank() = default;

    void VoiceBank::setPath (Path wanted) noexcept
    {
        current = wanted == Path::Lanes && hasLanes ? Path::Lanes : Path::Scalar;
    }

    void VoiceBank::render (Voice* const* voices, int numVoices, const Mix& mix, int numSamples) noexcept
    {
        MixSink sink { mix };
        renderAll (voices, numVoices, numSamples, sink);
    }

    void VoiceBank::renderAlone (Voice& voice, const Mix& mix, int numSamples) noexcept
    {
        MixSink sink { mix };
        float left[Voice::kChunkSamples], right[Voice::kChunkSamples];
        renderVoice (voice, 0, numSamples, sink, left, right);
    }

    void VoiceBank::renderEach (Voice* const* voices, int numVoices, float* const* left, float* const* right,
                                int numSamples, int* rendered) noexcept
    {
        std::fill (rendered, rendered + numVoices, 0);
        EachSink sink { left, right, rendered };
        renderAll (voices, numVoices, numSamples, sink);
    }

    //==============================================================================
    template <typename Sink>
    void VoiceBank::renderAll (Voice* const* voices, int numVoices, int numSamples, Sink& sink) noexcept
    {
        // a voice that no longer sounds takes its state back from its lane
        for (int v = 0; v < numVoices; ++v)
            if (voices[v]->envState == Voice::Idle)
                handBack (*voices[v]);

#if defined(__x86_64__)
        // a voice alone goes faster by itself than in a bank of eight lanes
        if (current == Path::Lanes && soundingVoices (voices, numVoices) > 1)
        {
            renderLanes (voices, numVoices, numSamples, sink);
            return;
        }
#endif

        // (Voice::render() takes a voice's state back from its lane)
        for (int v = 0; v < numVoices; ++v)
            renderVoice (*voices[v], v, numSamples, sink, work->left, work->right);
    }

    // One voice with Voice::render(), a chunk at a time through the scratch arrays, until
    // the stretch is done or the voice falls silent.
    template <typename Sink>
    void VoiceBank::renderVoice (Voice& voice, int index, int numSamples, Sink& sink, float* left, float* right) noexcept
    {
        for (int done = 0; done < numSamples && voice.envState != Voice::Idle;)
        {
            const int wanted = std::min (Voice::kChunkSamples, numSamples - done);
            const int rendered = voice.render (left, right, wanted);
            sink.add (index, done, left, right, rendered);
            done += rendered;
        }
    }

    // The sounding voices side by side, one per lane; chunk by chunk, each voice first plans
    // its sweep and envelope, then the lanes run the audio chains of all of them together.
    // A voice keeps its lane from block to block; one that has none takes a free one.
    template <typename Sink>
    void VoiceBank::renderLanes (Voice* const* voices, int numVoices, int numSamples, Sink& sink) noexcept
    {
        auto& c = work->chunk;
        uint32_t taken = 0;

        for (int v = 0; v < numVoices; ++v)
            if (voices[v]->envState != Voice::Idle && holds (*voices[v]))
                taken |= bit (voices[v]->lane);

        // a voice without a lane takes one nobody holds, else one whose voice is not here
        // (a voice restarted since, or one the caller no longer renders)
        uint32_t empty = 0;

        for (int l = 0; l < lanes::kLanes; ++l)
            empty |= seated[l] == nullptr ? bit (l) : 0u;

        for (int v = 0; v < numVoices; ++v)
        {
            const uint32_t free = ~taken & ((1u << lanes::kLanes) - 1u);

            if (voices[v]->envState != Voice::Idle && ! holds (*voices[v]) && free != 0)
            {
                const int l = __builtin_ctz ((free & empty) != 0 ? free & empty : free);
                seat (l, *voices[v]);
                taken |= bit (l);
            }
        }

        // the lanes in the order of their voices, which is the order they join the mix in
        int order[lanes::kLanes];
        int voiceOf[lanes::kLanes];
        int count = 0;

        for (int v = 0; v < numVoices; ++v)
        {
            if (voices[v]->envState != Voice::Idle && holds (*voices[v]))
            {
                const int l = voices[v]->lane;
                order[count++] = l;
                voiceOf[l] = v;
                work->values[l] = voices[v]->blockValues();
                takeBlockValues (l, *voices[v], work->values[l]);
            }
        }

        for (int done = 0; done < numSamples && count > 0;)
        {
            const int wanted = std::min (lanes::kChunkSamples, numSamples - done);
            std::fill (c.updateLanes, c.updateLanes + wanted, 0u);
            std::fill (c.updatingLanes, c.updatingLanes + lanes::kCoefficientGroups, 0u);

            uint32_t live = 0;
            int longest = 0;

            for (int k = 0; k < count; ++k)
            {
                const int l = order[k];
                Voice& voice = *voices[voiceOf[l]];

                if (voice.envState == Voice::Idle)
                    continue;

                live |= bit (l);
                planLane (l, voice, work->values[l], wanted);
                longest = std::max (longest, work->laneSamples[l]);
            }

            if (live == 0)
                break;

            // the voices' plans, column by column, into the lanes' rows
            const auto rowsOf = [&] (float (*rows)[lanes::kLanes], auto column) {
                const float* columns[lanes::kLanes];

                for (int l = 0; l < lanes::kLanes; ++l)
                    columns[l] = (live & bit (l)) != 0 ? work->plans[l].*column : work->silent;

                lanes::transposeAvx2 (columns, rows, longest);
            };

            rowsOf (c.p0, &Voice::ChunkPlan::p0);
            rowsOf (c.noteRatio, &Voice::ChunkPlan::noteRatio);
            rowsOf (c.swirlRate, &Voice::ChunkPlan::swirlRate);
            rowsOf (c.level, &Voice::ChunkPlan::level);

            lanes::periodsAvx2 (c, longest);
            lanes::coefficientsAvx2 (c, (longest + 7) / 8);

            // stretches in which the same lanes sound: a voice that falls silent takes its
            // state back as it stands after its last sample
            uint32_t running = live;

            for (int from = 0; running != 0;)
            {
                int to = wanted;

                for (uint32_t m = running; m != 0; m &= m - 1)
                    to = std::min (to, work->laneSamples[__builtin_ctz (m)]);

                lanes::mixAvx2 (c, from, to, running);

                for (uint32_t m = running; m != 0; m &= m - 1)
                {
                    const int l = __builtin_ctz (m);

                    if (work->laneSamples[l] == to)
                    {
                        if (voices[voiceOf[l]]->envState == Voice::Idle)
                            handBack (*voices[voiceOf[l]]);

                        running &= ~bit (l);
                    }
                }

                from = to;
            }

            lanes::finishAvx2 (c, longest);

            // each voice's samples in a row of their own, so that adding them to the mix
            // runs over neighbouring samples
            float* lefts[lanes::kLanes];
            float* rights[lanes::kLanes];

            for (int l = 0; l < lanes::kLanes; ++l)
            {
                lefts[l] = work->voiceLeft[l];
                rights[l] = work->voiceRight[l];
            }

            lanes::transposeAvx2 (c.left, lefts, longest);
            lanes::transposeAvx2 (c.right, rights, longest);

            for (int k = 0; k < count; ++k)
            {
                const int l = order[k];

                if ((live & bit (l)) != 0)
                {
                    const int n = work->laneSamples[l];
                    voices[voiceOf[l]]->swirlPhase = c.swirlPhase[n - 1][l];
                    c.swirlStart[l] = c.swirlPhase[n - 1][l];
                    sink.add (voiceOf[l], done, lefts[l], rights[l], n);
                }
            }

            done += wanted;
        }

        // more sounding voices than lanes: the rest by themselves
        for (int v = 0; v < numVoices; ++v)
            if (voices[v]->envState != Voice::Idle && ! holds (*voices[v]))
                renderVoice (*voices[v], v, numSamples, sink, work->left, work->right);
    }

    //==============================================================================
    namespace
    {
        // The voice's audio state and its rows in the lanes, field by field, in one list for
        // both directions: copy (row, field) for each.

        template <typename Copy>
        void eachField (lanes::NoiseRows& rows, NoiseSource& n, Copy&& copy) noexcept
        {
            copy (rows.state, n.state);
            copy (rows.b0, n.b0);
            copy (rows.b1, n.b1);
            copy (rows.b2, n.b2);
            copy (rows.b3, n.b3);
            copy (rows.b4, n.b4);
            copy (rows.b5, n.b5);
            copy (rows.b6, n.b6);
            copy (rows.brown, n.brown);
            copy (rows.prevPink, n.prevPink);
            copy (rows.prevWhite, n.prevWhite);
        }

        template <typename Copy>
        void eachField (lanes::FilterRows& rows, Svf& f, Copy&& copy) noexcept
        {
            copy (rows.ic1eq, f.ic1eq);
            copy (rows.ic2eq, f.ic2eq);
        }

        template <typename Copy>
        void eachField (lanes::DelayRows& rows, DelayLine& d, Copy&& copy) noexcept
        {
            copy (rows.writeIndex, d.writeIndex);
            copy (rows.lowpass, d.lowpass);
            copy (rows.dcLevel, d.dcLevel);
            eachField (rows.floor1, d.floorHigh1, copy);
            eachField (rows.floor2, d.floorHigh2, copy);
        }

        /** The audio state: memories only (the coefficients travel as Voice::Coefficients). */
        template <typename Copy>
        void eachAudioField (lanes::Chunk& c, Voice& voice, Copy&& copy) noexcept
        {
            eachField (c.noiseL, voice.noiseL, copy);
            eachField (c.noiseR, voice.noiseR, copy);
            copy (c.hissState, voice.noiseHiss.state);   // the hiss band draws white values only
            copy (c.roughLowL, voice.roughLowL);
            copy (c.roughLowR, voice.roughLowR);
            eachField (c.delayL, voice.delayL, copy);
            eachField (c.delayR, voice.delayR, copy);
            eachField (c.filterL, voice.filterL, copy);
            eachField (c.filterR, voice.filterR, copy);
            eachField (c.hiss1, voice.hissFilter1, copy);
            eachField (c.hiss2, voice.hissFilter2, copy);
            copy (c.levelPower, voice.levelPower);
            copy (c.sparkLevel, voice.sparkLevel);
        }

        template <typename Copy>
        void eachCoefficient (float (*rows)[lanes::kLanes], Voice::Coefficients& k, Copy&& copy) noexcept
        {
            copy (rows[lanes::RoughLowCoeff], k.roughLowCoeff);
            copy (rows[lanes::DampCoeff], k.dampCoeff);
            copy (rows[lanes::Feedback], k.feedback);
            copy (rows[lanes::InputGain], k.inputGain);
            copy (rows[lanes::PhaseDelay], k.phaseDelay);
            copy (rows[lanes::DcCoeff], k.dcCoeff);
            copy (rows[lanes::FilterA1], k.filterA1);
            copy (rows[lanes::FilterA2], k.filterA2);
            copy (rows[lanes::FilterA3], k.filterA3);
            copy (rows[lanes::FilterK], k.filterK);
            copy (rows[lanes::HissA1], k.hissA1);
            copy (rows[lanes::HissA2], k.hissA2);
            copy (rows[lanes::HissA3], k.hissA3);
            copy (rows[lanes::HissK], k.hissK);
        }

        /** Into lane l of the rows, and back out of it. */
        auto intoLane (int l) noexcept
        {
            return [l] (auto& row, const auto& field) { row[l] = static_cast<std::decay_t<decltype (row[l])>> (field); };
        }

        auto outOfLane (int l) noexcept
        {
            return [l] (const auto& row, auto& field) { field = static_cast<std::decay_t<decltype (field)>> (row[l]); };
        }
    }

    bool VoiceBank::holds (const Voice& voice) const noexcept
    {
        return voice.laneBank == this && voice.lane >= 0 && voice.lane < lanes::kLanes && seated[voice.lane] == &voice;
    }

    // The voice's audio state moves into lane l, with what stays the same while it is there
    // (the rate's values, the velocity, the delay buffers and their 20 Hz floor's tuning).
    void VoiceBank::seat (int l, Voice& voice) noexcept
    {
        if (voice.laneBank != nullptr && voice.laneBank != this)
            voice.laneBank->handBack (voice);

        auto& c = work->chunk;

        c.velocityGain[l] = voice.velocityGain;
        c.levelCoeff[l] = voice.levelCoeff;
        c.sampleRate[l] = voice.sampleRate;
        c.velvetDensity[l] = NoiseSource::velvetDensity (voice.sampleRate);
        c.velvetMagnitude[l] = NoiseSource::velvetMagnitude (c.velvetDensity[l]);
        c.swirlStart[l] = voice.swirlPhase;

        // both delay lines of a voice are sized alike (Voice::prepare)
        c.delayMask[l] = (int32_t) voice.delayL.mask;
        c.delaySize[l] = (float) voice.delayL.buffer.size();
        c.delayBound[l] = (float) voice.delayL.mask - 2.0f;

        const auto constants = [l] (lanes::DelayRows& rows, DelayLine& d) {
            rows.buffer[l] = d.buffer.data();
            const auto tuning = [l] (lanes::TuningRows& t, const Svf& f) {
                t.a1[l] = f.a1;
                t.a2[l] = f.a2;
                t.a3[l] = f.a3;
                t.k[l] = f.k;
            };
            tuning (rows.floor1Tuning, d.floorHigh1);
            tuning (rows.floor2Tuning, d.floorHigh2);
        };

        constants (c.delayL, voice.delayL);
        constants (c.delayR, voice.delayR);

        eachAudioField (c, voice, intoLane (l));

        auto now = voice.coefficients();
        eachCoefficient (c.coefficients, now, intoLane (l));

        seated[l] = &voice;
        voice.laneBank = this;
        voice.lane = l;
        ++moves;
    }

    void VoiceBank::handBack (Voice& voice) noexcept
    {
        if (voice.laneBank != this)
            return;

        if (holds (voice))
        {
            copyAudioState (voice, voice);
            seated[voice.lane] = nullptr;
            ++moves;
        }

        voice.laneBank = nullptr;
        voice.lane = -1;
    }

    void VoiceBank::copyAudioState (const Voice& from, Voice& into) const noexcept
    {
        if (! holds (from))
            return;

        auto& c = work->chunk;
        eachAudioField (c, into, outOfLane (from.lane));

        Voice::Coefficients now;
        eachCoefficient (c.coefficients, now, outOfLane (from.lane));
        into.applyCoefficients (now);
    }

    // What the voice's parameters make of this block.
    void VoiceBank::takeBlockValues (int l, const Voice& voice, const Voice::BlockValues& b) noexcept
    {
        auto& c = work->chunk;
        const auto& p = voice.params;

        c.colour[l] = p.noise;
        c.filterType[l] = static_cast<int32_t> (p.filter);   // the lanes compare riser::FilterType's indices
        c.tone[l] = p.tone;
        c.rough[l] = p.rough;
        c.width[l] = p.width;
        c.swell[l] = p.swell;
        c.swirl[l] = p.swirl;
        c.hissLevel[l] = b.hissLevel;
        c.drive[l] = b.drive;
        c.makeup[l] = b.makeup;

        const auto in = voice.coefficientInputs (b);
        c.startNote[l] = in.startNote;
        c.tiltCoeff[l] = in.roughLowCoeff;
        c.dampScale[l] = in.dampScale;
        c.loopGain[l] = in.fb;
        c.inputGain[l] = in.inputGain;
        c.cutoff[l] = in.cutoff;
        c.tracking[l] = in.tracking;
        c.filterDamping[l] = in.filterDamping;
    }

    void VoiceBank::planLane (int l, Voice& voice, const Voice::BlockValues& b, int numSamples) noexcept
    {
        auto& c = work->chunk;
        auto& plan = work->plans[l];
        const int n = voice.planChunk (plan, numSamples, b);

        for (int i = 0; i < n; ++i)
        {
            if (plan.updateAt[i] < 0)
                continue;

            // a voice updates every eighth sample: once in each group of eight
            c.updateLanes[i] |= bit (l);
            c.updatingLanes[i / 8] |= bit (l);
            c.updateNote[i / 8][l] = plan.updateNote[plan.updateAt[i]];
        }

        work->laneSamples[l] = n;
    }

}   // namespace riser
