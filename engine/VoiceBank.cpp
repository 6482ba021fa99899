#include "VoiceBank.h"

#include "VoiceLanes.h"

#include <algorithm>

#if ! ZIROD_ENGINE_HAS_LANES
// a build without the vector code (not for x86-64): the processor never has lanes
// there (processorHasLanes), so these are never called
namespace riser::lanes
{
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
    Voice::ChunkPlan plan;                    // one voice's plan on its way into the lanes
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

        void add (int, int offset, const float* l, const float* r, int count, int stride) const noexcept
        {
            float* outLeft = mix.left + offset;

            if (mix.right != nullptr)
            {
                float* outRight = mix.right + offset;

                for (int i = 0; i < count; ++i)
                {
                    outLeft[i] += mix.level * l[i * stride];
                    outRight[i] += mix.level * r[i * stride];
                }
            }
            else
            {
                for (int i = 0; i < count; ++i)
                    outLeft[i] += (l[i * stride] + r[i * stride]) * 0.5f * mix.level;
            }
        }
    };

    /** Copies each voice's samples into its own arrays. */
    struct EachSink
    {
        float* const* left;
        float* const* right;
        int* rendered;

        void add (int voice, int offset, const float* l, const float* r, int count, int stride) const noexcept
        {
            for (int i = 0; i < count; ++i)
            {
                left[voice][offset + i] = l[i * stride];
                right[voice][offset + i] = r[i * stride];
            }

            rendered[voice] += count;
        }
    };

    uint32_t bit (int lane) noexcept   { return 1u << lane; }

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
#if defined (__x86_64__) && ZIROD_ENGINE_HAS_LANES
    static const bool has = []
    {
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
#if defined (__x86_64__)
    // a voice alone goes faster by itself than in a bank of eight lanes
    if (current == Path::Lanes && soundingVoices (voices, numVoices) > 1)
    {
        renderLanes (voices, numVoices, numSamples, sink);
        return;
    }
#endif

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
        sink.add (index, done, left, right, rendered, 1);
        done += rendered;
    }
}

// Eight sounding voices at a time, one per lane; chunk by chunk, each voice first plans
// its sweep and envelope, then the lanes run the audio chains of all of them together.
template <typename Sink>
void VoiceBank::renderLanes (Voice* const* voices, int numVoices, int numSamples, Sink& sink) noexcept
{
    auto& c = work->chunk;
    int next = 0;

    while (next < numVoices)
    {
        int group[lanes::kLanes];
        int count = 0;

        for (; next < numVoices && count < lanes::kLanes; ++next)
            if (voices[next]->envState != Voice::Idle)
                group[count++] = next;

        for (int l = 0; l < count; ++l)
            work->values[l] = voices[group[l]]->blockValues();

        for (int done = 0; done < numSamples;)
        {
            const int wanted = std::min (lanes::kChunkSamples, numSamples - done);
            std::fill (c.updateLanes, c.updateLanes + wanted, 0u);

            uint32_t live = 0;
            int longest = 0;

            for (int l = 0; l < count; ++l)
            {
                Voice& voice = *voices[group[l]];

                if (voice.envState == Voice::Idle)
                    continue;

                live |= bit (l);

                // the lanes keep a voice's audio state from chunk to chunk of the block
                if (done == 0)
                    loadLane (l, voice, work->values[l]);

                planLane (l, voice, work->values[l], wanted);
                longest = std::max (longest, work->laneSamples[l]);
            }

            if (live == 0)
                break;

            // stretches in which the same lanes sound: a voice that falls silent leaves
            // the lanes with its state as it stands after its last sample
            uint32_t running = live;

            for (int from = 0; running != 0;)
            {
                int to = wanted;

                for (int l = 0; l < count; ++l)
                    if ((running & bit (l)) != 0)
                        to = std::min (to, work->laneSamples[l]);

                lanes::mixAvx2 (c, from, to, running);

                for (int l = 0; l < count; ++l)
                {
                    if ((running & bit (l)) != 0 && work->laneSamples[l] == to)
                    {
                        // back to the voice when it falls silent or the block ends
                        if (voices[group[l]]->envState == Voice::Idle || done + wanted >= numSamples)
                            storeLane (l, *voices[group[l]]);

                        running &= ~bit (l);
                    }
                }

                from = to;
            }

            lanes::finishAvx2 (c, longest);

            for (int l = 0; l < count; ++l)
            {
                if ((live & bit (l)) != 0)
                {
                    const int n = work->laneSamples[l];
                    voices[group[l]]->swirlPhase = c.swirlPhase[n - 1][l];
                    c.swirlStart[l] = c.swirlPhase[n - 1][l];
                    sink.add (group[l], done, &c.left[0][l], &c.right[0][l], n, lanes::kLanes);
                }
            }

            done += wanted;
        }
    }
}

//==============================================================================
void VoiceBank::loadLane (int l, const Voice& voice, const Voice::BlockValues& b) noexcept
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
    c.velocityGain[l] = voice.velocityGain;
    c.levelCoeff[l] = voice.levelCoeff;
    c.velvetDensity[l] = NoiseSource::velvetDensity (voice.sampleRate);
    c.velvetMagnitude[l] = NoiseSource::velvetMagnitude (c.velvetDensity[l]);

    // both delay lines of a voice are sized alike (Voice::prepare)
    c.delayMask[l] = (int32_t) voice.delayL.mask;
    c.delaySize[l] = (float) voice.delayL.buffer.size();
    c.delayBound[l] = (float) voice.delayL.mask - 2.0f;

    const auto loadNoise = [l] (lanes::NoiseRows& rows, const NoiseSource& n)
    {
        rows.state[l] = n.state;
        rows.b0[l] = n.b0;
        rows.b1[l] = n.b1;
        rows.b2[l] = n.b2;
        rows.b3[l] = n.b3;
        rows.b4[l] = n.b4;
        rows.b5[l] = n.b5;
        rows.b6[l] = n.b6;
        rows.brown[l] = n.brown;
        rows.prevPink[l] = n.prevPink;
        rows.prevWhite[l] = n.prevWhite;
    };

    loadNoise (c.noiseL, voice.noiseL);
    loadNoise (c.noiseR, voice.noiseR);
    c.hissState[l] = voice.noiseHiss.state;   // the hiss band draws white values only
    c.roughLowL[l] = voice.roughLowL;
    c.roughLowR[l] = voice.roughLowR;

    const auto loadFilter = [l] (lanes::FilterRows& rows, const Svf& f)
    {
        rows.ic1eq[l] = f.ic1eq;
        rows.ic2eq[l] = f.ic2eq;
    };

    const auto loadTuning = [l] (lanes::TuningRows& rows, const Svf& f)
    {
        rows.a1[l] = f.a1;
        rows.a2[l] = f.a2;
        rows.a3[l] = f.a3;
        rows.k[l] = f.k;
    };

    const auto loadDelay = [&] (lanes::DelayRows& rows, const DelayLine& d)
    {
        rows.buffer[l] = const_cast<float*> (d.buffer.data());
        rows.writeIndex[l] = (int32_t) d.writeIndex;
        rows.lowpass[l] = d.lowpass;
        rows.dcLevel[l] = d.dcLevel;
        loadFilter (rows.floor1, d.floorHigh1);
        loadFilter (rows.floor2, d.floorHigh2);
        loadTuning (rows.floor1Tuning, d.floorHigh1);
        loadTuning (rows.floor2Tuning, d.floorHigh2);
    };

    loadDelay (c.delayL, voice.delayL);
    loadDelay (c.delayR, voice.delayR);

    loadFilter (c.filterL, voice.filterL);
    loadFilter (c.filterR, voice.filterR);
    loadFilter (c.hiss1, voice.hissFilter1);
    loadFilter (c.hiss2, voice.hissFilter2);

    c.levelPower[l] = voice.levelPower;
    c.sparkLevel[l] = voice.sparkLevel;
    c.swirlStart[l] = voice.swirlPhase;

    // both main filters, and both hiss filters, always share their tuning (applyCoefficients)
    auto* k = c.coefficients;
    k[lanes::RoughLowCoeff][l] = voice.roughLowCoeff;
    k[lanes::DampCoeff][l] = voice.dampCoeff;
    k[lanes::Feedback][l] = voice.feedback;
    k[lanes::InputGain][l] = voice.inputGain;
    k[lanes::PhaseDelay][l] = voice.phaseDelay;
    k[lanes::DcCoeff][l] = voice.dcCoeff;
    k[lanes::FilterA1][l] = voice.filterL.a1;
    k[lanes::FilterA2][l] = voice.filterL.a2;
    k[lanes::FilterA3][l] = voice.filterL.a3;
    k[lanes::FilterK][l] = voice.filterL.k;
    k[lanes::HissA1][l] = voice.hissFilter1.a1;
    k[lanes::HissA2][l] = voice.hissFilter1.a2;
    k[lanes::HissA3][l] = voice.hissFilter1.a3;
    k[lanes::HissK][l] = voice.hissFilter1.k;
}

void VoiceBank::planLane (int l, Voice& voice, const Voice::BlockValues& b, int numSamples) noexcept
{
    auto& c = work->chunk;
    auto& plan = work->plan;
    const int n = voice.planChunk (plan, numSamples, b);

    for (int i = 0; i < n; ++i)
    {
        c.p0[i][l] = plan.p0[i];
        c.period[i][l] = plan.period[i];
        c.level[i][l] = plan.level[i];
        c.swirlStep[i][l] = plan.swirlStep[i];

        if (plan.updateAt[i] < 0)
            continue;

        // a voice updates every eighth sample: once in each group of eight
        const auto& u = plan.updates[plan.updateAt[i]];
        auto* k = c.updates[i / 8];
        c.updateLanes[i] |= bit (l);
        k[lanes::RoughLowCoeff][l] = u.roughLowCoeff;
        k[lanes::DampCoeff][l] = u.dampCoeff;
        k[lanes::Feedback][l] = u.feedback;
        k[lanes::InputGain][l] = u.inputGain;
        k[lanes::PhaseDelay][l] = u.phaseDelay;
        k[lanes::DcCoeff][l] = u.dcCoeff;
        k[lanes::FilterA1][l] = u.filterA1;
        k[lanes::FilterA2][l] = u.filterA2;
        k[lanes::FilterA3][l] = u.filterA3;
        k[lanes::FilterK][l] = u.filterK;
        k[lanes::HissA1][l] = u.hissA1;
        k[lanes::HissA2][l] = u.hissA2;
        k[lanes::HissA3][l] = u.hissA3;
        k[lanes::HissK][l] = u.hissK;
    }

    work->laneSamples[l] = n;
}

void VoiceBank::storeLane (int l, Voice& voice) const noexcept
{
    const auto& c = work->chunk;

    const auto storeNoise = [l] (const lanes::NoiseRows& rows, NoiseSource& n)
    {
        n.state = rows.state[l];
        n.b0 = rows.b0[l];
        n.b1 = rows.b1[l];
        n.b2 = rows.b2[l];
        n.b3 = rows.b3[l];
        n.b4 = rows.b4[l];
        n.b5 = rows.b5[l];
        n.b6 = rows.b6[l];
        n.brown = rows.brown[l];
        n.prevPink = rows.prevPink[l];
        n.prevWhite = rows.prevWhite[l];
    };

    storeNoise (c.noiseL, voice.noiseL);
    storeNoise (c.noiseR, voice.noiseR);
    voice.noiseHiss.state = c.hissState[l];
    voice.roughLowL = c.roughLowL[l];
    voice.roughLowR = c.roughLowR[l];

    const auto storeFilter = [l] (const lanes::FilterRows& rows, Svf& f)
    {
        f.ic1eq = rows.ic1eq[l];
        f.ic2eq = rows.ic2eq[l];
    };

    const auto storeDelay = [&] (const lanes::DelayRows& rows, DelayLine& d)
    {
        d.writeIndex = (uint64_t) rows.writeIndex[l];
        d.lowpass = rows.lowpass[l];
        d.dcLevel = rows.dcLevel[l];
        storeFilter (rows.floor1, d.floorHigh1);
        storeFilter (rows.floor2, d.floorHigh2);
    };

    storeDelay (c.delayL, voice.delayL);
    storeDelay (c.delayR, voice.delayR);

    storeFilter (c.filterL, voice.filterL);
    storeFilter (c.filterR, voice.filterR);
    storeFilter (c.hiss1, voice.hissFilter1);
    storeFilter (c.hiss2, voice.hissFilter2);

    voice.levelPower = c.levelPower[l];
    voice.sparkLevel = c.sparkLevel[l];

    const auto* k = c.coefficients;
    Voice::Coefficients now;
    now.roughLowCoeff = k[lanes::RoughLowCoeff][l];
    now.dampCoeff = k[lanes::DampCoeff][l];
    now.feedback = k[lanes::Feedback][l];
    now.inputGain = k[lanes::InputGain][l];
    now.phaseDelay = k[lanes::PhaseDelay][l];
    now.dcCoeff = k[lanes::DcCoeff][l];
    now.filterA1 = k[lanes::FilterA1][l];
    now.filterA2 = k[lanes::FilterA2][l];
    now.filterA3 = k[lanes::FilterA3][l];
    now.filterK = k[lanes::FilterK][l];
    now.hissA1 = k[lanes::HissA1][l];
    now.hissA2 = k[lanes::HissA2][l];
    now.hissA3 = k[lanes::HissA3][l];
    now.hissK = k[lanes::HissK][l];
    voice.applyCoefficients (now);
}

} // namespace riser
