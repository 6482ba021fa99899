/*
 * Plays notes through a prepared processor and checks how its synthesiser hands out voices, what
 * those voices add to a buffer, how they answer MIDI, and what the processor publishes about the
 * sounding sweep. MIDI goes in block by block through run, and the tests then read the returned
 * samples, the voices behind synthOf or the published values; some drive the synthesiser directly
 * to leave the later stages out. Sample comparisons between two processors need equal parameters
 * and equal voice seeds before the first note. A released voice stays allocated until its fade
 * ends, so a long release keeps stopped notes findable and a short one frees them soon.
 */
#include "ProcessorFixture.h"
#include "FrequencyAnalysis.h"
#include "Voice.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
    constexpr auto kHoldMode = (float) riser::PlayMode::hold;   // the "play" choice index

    // The sample is an offset into the block that the buffer is later run with, so it must be
    // smaller than that block's length.
    juce::MidiBuffer noteOn (int note, int sample = 0, int channel = 1, float velocity = 1.0f)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, velocity), sample);
        return midi;
    }

    juce::MidiBuffer noteOff (int note, int sample = 0, int channel = 1)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOff (channel, note), sample);
        return midi;
    }

    // This is the processor's own synthesiser, not a copy: a setting changed through it, such as
    // note stealing, holds for the following run calls.
    juce::Synthesiser& synthOf (PreparedProcessor& f) { return ProcessorTestAccess::synth (f.processor); }

    // Voices in their release count too, which is why the stealing test still expects eight after
    // a note-off.
    int activeVoices (PreparedProcessor& f)
    {
        int count = 0;

        for (int i = 0; i < synthOf (f).getNumVoices(); ++i)
            count += synthOf (f).getVoice (i)->isVoiceActive() ? 1 : 0;

        return count;
    }

    // Both note and channel must match, as the same note can sound on two channels at once. A
    // fading voice still counts as playing until it lets go of its note.
    bool isPlaying (PreparedProcessor& f, int note, int channel = 1)
    {
        for (int i = 0; i < synthOf (f).getNumVoices(); ++i)
        {
            auto* v = synthOf (f).getVoice (i);

            if (v->getCurrentlyPlayingNote() == note && v->isPlayingChannel (channel))
                return true;
        }

        return false;
    }

    /** Renders a number of samples in blocks, appending channel 0. */
    std::vector<float> renderLeft (PreparedProcessor& f, int numSamples, int blockSize = 512)
    {
        std::vector<float> out;

        // The last block is cut to what is left, so exactly numSamples come back: 24000 samples in
        // blocks of 512 are 46 full blocks and one of 448. The block size must be above zero or
        // the loop makes no progress.
        while ((int) out.size() < numSamples)
        {
            const auto& buffer = f.run (std::min (blockSize, numSamples - (int) out.size()));
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
        }

        return out;
    }

    /** A riser that stays on its note, the resonator alone in the mix and no hall. */
    void useSteadyRinging (ZereRiserProcessor& p, int note)
    {
        setPlainValue (p, "play", kHoldMode);
        setPlainValue (p, "targetMode", 1.0f);
        // The target parameter counts from note 24, so note 69 gives 45, which is note 69 again.
        // Start and end of the sweep are then the same pitch, and a measured peak shows the tuning
        // alone.
        setPlainValue (p, "target", (float) (note - 24));
        setPlainValue (p, "tone", 1.0f);
        setPlainValue (p, "swell", 0.0f);
        setPlainValue (p, "swirl", 0.0f);
        setPlainValue (p, "hall", 0.0f);
        setPlainValue (p, "cutoff", 20000.0f);
    }
}

TEST (SynthVoice, EightVoicesAndOneSoundForEveryNoteAndChannel)
{
    PreparedProcessor f;
    auto& synth = synthOf (f);
    // These are assertions rather than expectations because the lines below index the sound and
    // all eight voices.
    ASSERT_EQ (synth.getNumVoices(), 8);
    ASSERT_EQ (synth.getNumSounds(), 1);

    auto* sound = synth.getSound (0).get();
    EXPECT_TRUE (sound->appliesToNote (0) && sound->appliesToNote (127));
    EXPECT_TRUE (sound->appliesToChannel (1) && sound->appliesToChannel (16));

    for (int i = 0; i < 8; ++i)
    {
        // The framework gives a note only to voices that accept its sound, so one refusing voice
        // would quietly shrink the polyphony.
        EXPECT_TRUE (synth.getVoice (i)->canPlaySound (sound));
        EXPECT_FALSE (synth.getVoice (i)->canPlaySound (nullptr));
    }
}

// With 60 to 67 held, 60 is the oldest but protected as the lowest, so 61 goes first. Releasing 65
// makes it the choice ahead of 61, and releasing 60 takes its protection away.
TEST (SynthVoice, TheNinthNoteStealsAVoice)
{
    // eight held notes 60..67; the lowest and the highest are protected
    struct StealCase
    {
        const char* what;
        // A negative number means that no key is released before the new note arrives.
        int releasedNote;
        int newNote;
        int expectStolen;
    };
    const StealCase cases[] = {
        { "the oldest voice that is not the lowest or highest", -1, 72, 61 },
        { "a released voice before a held one", 65, 72, 65 },
        { "a released lowest note is fair game", 60, 72, 60 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor f;
        setPlainValue (f.processor, "play", kHoldMode);
        setPlainValue (f.processor, "release", 6.0f);   // a released voice is still sounding

        // Rising order makes the age of the voices follow their pitch: 60 is the oldest and 67 the
        // newest.
        for (int note = 60; note < 68; ++note)
            f.run (64, noteOn (note));

        if (c.releasedNote >= 0)
            f.run (64, noteOff (c.releasedNote));

        EXPECT_EQ (activeVoices (f), 8);
        f.run (64, noteOn (c.newNote));

        EXPECT_EQ (activeVoices (f), 8);
        EXPECT_TRUE (isPlaying (f, c.newNote));

        // Checks the seven survivors as well as the stolen note, so taking the wrong voice or more
        // than one fails here.
        for (int note = 60; note < 68; ++note)
            EXPECT_EQ (isPlaying (f, note), note != c.expectStolen) << "note " << note;
    }
}

TEST (SynthVoice, AVoiceThatFallsSilentMidBlockIsFreeInThatBlock)
{
    // The block is long enough to hold both groups of notes, at samples 0 and 3000, so the voices
    // have to be freed and reused within a single run call.
    PreparedProcessor f (48000.0, 4096);
    // At 48 kHz the sweep takes 1500 samples and the release 480. Even one after the other they
    // end near sample 1980, well before the second group at 3000.
    setPlainValue (f.processor, "length", 0.0f);   // "1/32": 31.25 ms at 240 BPM
    setPlainValue (f.processor, "tempo", 240.0f);
    setPlainValue (f.processor, "release", 0.01f);
    setPlainValue (f.processor, "hall", 0.0f);

    // no stealing: the later notes find a voice only if the first ones let go in time
    synthOf (f).setNoteStealingEnabled (false);

    juce::MidiBuffer midi;

    for (int i = 0; i < 8; ++i)
    {
        // Eight notes at once occupy the whole pool, so each later note depends on one of these
        // voices having ended.
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + i, 1.0f), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 80 + i, 1.0f), 3000);   // after the first ones' release
    }

    const auto& out = f.run (4096, midi);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FALSE (isPlaying (f, 40 + i));
        EXPECT_TRUE (isPlaying (f, 80 + i)) << "note " << 80 + i;
    }

    // the first risers are silent before the second ones start, which then sound
    EXPECT_EQ (out.getSample (0, 2900), 0.0f);
    EXPECT_NE (out.getSample (0, 3100), 0.0f);
}

// Two processors that differ only in channel count play the same riser; the mono one must give
// (left + right) / 2 at each sample.
TEST (SynthVoice, AMonoBufferGetsTheAverageOfBothChannels)
{
    PreparedProcessor stereo (48000.0, 512, 2), mono (48000.0, 512, 1);

    for (auto* f : { &stereo, &mono })
    {
        setPlainValue (f->processor, "width", 1.0f);
        // No run call follows that could pick up the new width, as the synthesiser is rendered
        // directly below, so the processor is prepared again after the change.
        f->processor.prepareToPlay (48000.0, 512);
        // Equal seeds give both processors the same random course; otherwise the mono samples
        // could not be compared with the stereo ones.
        ProcessorTestAccess::setVoiceSeeds (f->processor, 12345u);
    }

    // the synthesiser alone, without reverb and output stage
    auto midi = noteOn (60);
    juce::AudioBuffer<float> two (2, 4096), one (1, 4096);
    // Voices add to what the buffer holds, and a new AudioBuffer is not zeroed, so both must be
    // cleared before rendering.
    two.clear();
    one.clear();
    synthOf (stereo).renderNextBlock (two, midi, 0, 4096);
    synthOf (mono).renderNextBlock (one, midi, 0, 4096);

    // Guards against a comparison that proves nothing, since two equal channels would pass with
    // any weighting that sums to one. A total above 1.0 over 4096 samples is a mean gap of more
    // than about 0.00024.
    double difference = 0.0;

    for (int i = 0; i < 4096; ++i)
    {
        const float average = (two.getSample (0, i) + two.getSample (1, i)) * 0.5f;
        EXPECT_NEAR (one.getSample (0, i), average, 1e-6f) << "sample " << i;
        difference += std::abs (two.getSample (0, i) - two.getSample (1, i));
    }

    EXPECT_GT (difference, 1.0) << "the channels must differ for the average to mean something";
}

// Voice by voice the samples are the engine's exactly; in the lanes the output stage's
// vector functions may differ from the standard ones in the last places.
TEST (SynthVoice, AddsTheRiserAtFiftyFivePercent)
{
    for (const auto path : { riser::VoiceBank::Path::Scalar, riser::VoiceBank::Path::Lanes })
        for (int channels : { 2, 1 })
        {
            SCOPED_TRACE (channels);
            SCOPED_TRACE (path == riser::VoiceBank::Path::Lanes ? "lanes" : "voice by voice");
            PreparedProcessor f (48000.0, 512, channels);
            f.processor.setVoicePath (path);
            ProcessorTestAccess::setVoiceSeeds (f.processor, 4711u);
            // The tolerance follows the path the processor reports, not the one asked for. With a
            // tolerance of zero, ASSERT_NEAR demands exact equality.
            const float tolerance = f.processor.voicePath() == riser::VoiceBank::Path::Lanes ? 1e-6f : 0.0f;

            // the same riser, played by the engine alone: the first free voice takes the note
            riser::Voice reference;
            reference.prepare (48000.0f);
            const auto& shared = ProcessorTestAccess::sharedState (f.processor);
            // Note, velocity, seed, parameters and length must all match what the synthesiser
            // gives its own voice. The parameters are therefore read from the processor's shared
            // state instead of being written out again here.
            reference.start (60, 1.0f, 4711u, shared.params, shared.lengthSeconds);

            juce::AudioBuffer<float> out (channels, 4096);
            out.clear();
            auto midi = noteOn (60);
            synthOf (f).renderNextBlock (out, midi, 0, 4096);

            for (int i = 0; i < 4096; ++i)
            {
                float l, r;
                reference.nextSample (l, r);

                if (channels == 2)
                {
                    // The factor applies to each channel separately: an engine sample of 0.4 must
                    // arrive as 0.22.
                    ASSERT_NEAR (out.getSample (0, i), 0.55f * l, tolerance) << "sample " << i;
                    ASSERT_NEAR (out.getSample (1, i), 0.55f * r, tolerance) << "sample " << i;
                }
                else
                {
                    // In mono the average is taken first and then scaled: 0.4 and 0.2 give 0.3,
                    // and 0.3 * 0.55 is 0.165.
                    ASSERT_NEAR (out.getSample (0, i), (l + r) * 0.5f * 0.55f, tolerance) << "sample " << i;
                }
            }
        }
}

TEST (SynthVoice, PitchWheelAtZeroSoundsTwoSemitonesLowerAndBendsLive)
{
    PreparedProcessor f (48000.0, 512);
    useSteadyRinging (f.processor, 69);

    juce::MidiBuffer midi;
    // The wheel moves ten samples before the note starts, so the synthesiser has to remember its
    // position for the channel and hand it to the voice at note-on.
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, 1.0f), 10);
    f.run (512, midi);
    // Half a second is rendered and dropped, so that the start of the note does not enter the
    // measurement.
    renderLeft (f, 24000);

    const auto low = spectrum::powerOf (renderLeft (f, 48000 * 4), 48000.0, 16384);
    const double bent = 440.0 * std::pow (2.0, -2.0 / 12.0);
    // The error is measured in cents, with 10 allowed. The expected pitch is about 392 Hz; a wheel
    // that was ignored would leave 440 Hz, 200 cents off, and the search range of 300 to 600 Hz
    // covers both.
    EXPECT_NEAR (1200.0 * std::log2 (low.peakHz (300.0, 600.0) / bent), 0.0, 10.0);

    // back to the centre while the riser sounds
    juce::MidiBuffer centre;
    // 8192 is the middle of the wheel's 14-bit range. The note is not struck again, so the bend
    // must reach a voice that is already sounding.
    centre.addEvent (juce::MidiMessage::pitchWheel (1, 8192), 0);
    f.run (512, centre);
    renderLeft (f, 24000);

    const auto middle = spectrum::powerOf (renderLeft (f, 48000 * 4), 48000.0, 16384);
    EXPECT_NEAR (1200.0 * std::log2 (middle.peakHz (300.0, 600.0) / 440.0), 0.0, 10.0);
}

// The controllers sent leave out 64, 120 and 123, which do act on notes, as the pedal tests below
// show. Values and positions vary by block: controller 1 in block 1 has value 37 + 1 = 38 at
// sample 13 + 1 = 14.
TEST (SynthVoice, ControllersAftertouchAndPressureChangeNothing)
{
    PreparedProcessor plain, busy;

    for (auto* f : { &plain, &busy })
        ProcessorTestAccess::setVoiceSeeds (f->processor, 777u);

    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer midi, withControllers;

        if (block == 0)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
            midi.addEvent (juce::MidiMessage::noteOn (2, 67, 0.5f), 100);
            withControllers = midi;
        }
        else
        {
            // in blocks of their own: the synthesiser moves a note that follows another
            // event within 32 samples, which is timing, not the controller's doing
            for (int controller : { 1, 2, 7, 10, 11, 71, 74, 91 })
                withControllers.addEvent (juce::MidiMessage::controllerEvent (1, controller, (block * 37 + controller) % 128),
                                          (block * 13 + controller) % 512);

            // Aftertouch goes to note 60 on channel 1 and pressure to channel 2, where 67 was
            // struck, so both are addressed to notes this test has started.
            withControllers.addEvent (juce::MidiMessage::aftertouchChange (1, 60, block % 128), 200);
            withControllers.addEvent (juce::MidiMessage::channelPressureChange (2, (block * 5) % 128), 300);
            withControllers.addEvent (juce::MidiMessage::programChange (1, block % 128), 400);
        }

        const auto& a = plain.run (512, midi);
        const auto& b = busy.run (512, withControllers);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "block " << block << " sample " << i;
    }
}

// No note-off is ever sent, so 2048 notes pass through eight voices, and each new one must be
// playing by the end of its own block.
TEST (SynthVoice, EveryChannelAndNoteNumberStartsARiser)
{
    PreparedProcessor f (44100.0, 32);

    for (int channel = 1; channel <= 16; ++channel)
    {
        for (int note = 0; note <= 127; ++note)
        {
            const auto& out = f.run (32, noteOn (note, 0, channel));
            ASSERT_TRUE (isPlaying (f, note, channel)) << "channel " << channel << " note " << note;

            // The comparison is written as "at most 1" because it is false for NaN as well, so a
            // broken sample fails like one that is too loud.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 32; ++i)
                    ASSERT_TRUE (std::abs (out.getSample (ch, i)) <= 1.0f);
        }
    }
}

TEST (SynthVoice, ANoteOffInOneShotChangesNothingAudible)
{
    PreparedProcessor held, released;

    for (auto* f : { &held, &released })
    {
        setPlainValue (f->processor, "length", 8.0f);   // "1/4": half a second
        ProcessorTestAccess::setVoiceSeeds (f->processor, 31337u);
        f->run (512, noteOn (64));
    }

    // The note-off reaches one processor only, in block 3 at sample 17. The 120 blocks are 61440
    // samples, 1.28 seconds at 48 kHz, which leaves the half-second riser room to end in both.
    for (int block = 0; block < 120; ++block)
    {
        const auto& a = held.run (512);
        const auto& b = released.run (512, block == 3 ? noteOff (64, 17) : juce::MidiBuffer {});

        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << "block " << block << " sample " << i;
    }

    EXPECT_EQ (activeVoices (held), 0) << "the one-shot riser ends by itself";
}

TEST (SynthVoice, VelocitiesOutsideTheRangeCountAsTheNearestEnd)
{
    struct VelocityCase
    {
        float velocity, sameAs;
    };
    // Too high counts as full velocity, while negative and NaN both count as zero.
    const VelocityCase cases[] = { { 5.0f, 1.0f }, { -3.0f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.velocity);
        PreparedProcessor odd, plain;

        for (auto* f : { &odd, &plain })
            ProcessorTestAccess::setVoiceSeeds (f->processor, 5u);

        // The synthesiser is called directly because a MIDI velocity byte cannot carry 5.0, -3.0
        // or NaN, and a MIDI note-on with velocity zero would be read as a note-off.
        synthOf (odd).noteOn (1, 60, c.velocity);
        synthOf (plain).noteOn (1, 60, c.sameAs);

        // Samples must be equal exactly. As NaN never equals itself, a velocity of NaN that leaked
        // into the sound would fail here too.
        for (int block = 0; block < 8; ++block)
        {
            const auto& a = odd.run (512);
            const auto& b = plain.run (512);

            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (a.getSample (0, i), b.getSample (0, i));
        }
    }
}

//==============================================================================
namespace
{
    juce::MidiBuffer controller (int channel, int number, int value)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), 0);
        return midi;
    }

    /** The voice playing the note on the channel, or null. */
    juce::SynthesiserVoice* voicePlaying (PreparedProcessor& f, int note, int channel)
    {
        // A fading voice is found as well, which lets the tests inspect a note after it was
        // stopped. If two voices play the same note and channel, the first in voice order is
        // returned.
        for (int i = 0; i < synthOf (f).getNumVoices(); ++i)
            if (auto* v = synthOf (f).getVoice (i); v->getCurrentlyPlayingNote() == note && v->isPlayingChannel (channel))
                return v;

        return nullptr;
    }

    /** Whether the voice's riser fades out (its key, or its pedal, let go). */
    bool isFading (const juce::SynthesiserVoice& voice)
    {
        // The cast is to a reference, so a voice of another class throws std::bad_cast instead of
        // passing as not fading.
        return dynamic_cast<const RiserSynthesiser::RiserVoice&> (voice).engineVoice().envState == riser::Voice::Release;
    }

    constexpr int kAllSoundOff = 120, kAllNotesOff = 123, kSustainPedal = 64;
}

TEST (SynthVoice, AllNotesOffOnOneChannelLeavesTheOtherChannelsPedalsDown)
{
    // channel 2's pedal goes down, then one of the messages arrives; a note struck on
    // channel 2 afterwards and let go is held by the pedal unless it was channel 2's own
    struct PanicCase
    {
        const char* what;
        int channel, number;
        // The expected outcome for both notes: 60, whose key is down when the message arrives, and
        // 64, struck and let go afterwards. On another channel both go on; on channel 2 the first
        // fades at once and the second at its note-off, because the pedal counts as up.
        bool noteHeld;
    };
    const PanicCase cases[] = {
        { "All Notes Off on another channel", 5, kAllNotesOff, true },
        { "All Sound Off on another channel", 16, kAllSoundOff, true },
        { "All Notes Off on the pedal's own channel", 2, kAllNotesOff, false },
        { "All Sound Off on the pedal's own channel", 2, kAllSoundOff, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor f;
        setPlainValue (f.processor, "play", kHoldMode);
        setPlainValue (f.processor, "release", 6.0f);

        f.run (64, controller (2, kSustainPedal, 127));
        f.run (64, noteOn (60, 0, 2));   // held through the message: it is stopped by it or not
        f.run (64, controller (c.channel, c.number, 0));

        // The note must still be found in each case: even All Sound Off leaves the voice fading
        // over the six-second release rather than freeing it at once.
        auto* before = voicePlaying (f, 60, 2);
        ASSERT_NE (before, nullptr);
        EXPECT_EQ (isFading (*before), ! c.noteHeld);
        EXPECT_EQ (before->isKeyDown(), c.noteHeld) << "a stopped voice's key counts as up";

        f.run (64, noteOn (64, 0, 2));
        f.run (64, noteOff (64, 0, 2));

        auto* struck = voicePlaying (f, 64, 2);
        ASSERT_NE (struck, nullptr);
        EXPECT_EQ (isFading (*struck), ! c.noteHeld);
        // The framework calls a voice released only when neither key nor pedal holds it, so a note
        // kept by the pedal gives false although its key is up.
        EXPECT_EQ (struck->isPlayingButReleased(), ! c.noteHeld);

        // the pedal going up lets the held notes go
        f.run (64, controller (2, kSustainPedal, 0));
        // This tells something new in the cases where the note was held; in the others it has been
        // fading since its note-off. The pointer stays good across blocks, as the synthesiser owns
        // its voices and reuses them.
        EXPECT_TRUE (isFading (*struck));
    }
}

TEST (SynthVoice, AHeldKeyKeepsInStepWithItsChannelsPedal)
{
    // Random notes, pedals and panic messages on three channels (few notes, so that
    // note-offs meet held keys). After every block each voice whose key is down must
    // carry its channel's pedal, as the framework's note-off expects of it.
    PreparedProcessor f (44100.0, 64);
    setPlainValue (f.processor, "play", kHoldMode);
    setPlainValue (f.processor, "release", 6.0f);

    // The fixed seed repeats the same session on each run with one standard library; another
    // library may turn the same engine output into different picks.
    std::mt19937 random (2718);
    const auto pick = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };

    // Seventeen entries let channels 1 to 16 index directly; entry 0 is unused.
    bool pedalDown[17] {};
    int heldWithPedal = 0, heldWithout = 0;

    for (int block = 0; block < 3000; ++block)
    {
        juce::MidiBuffer midi;

        for (int n = pick (0, 3); n > 0; --n)
        {
            const int channel = pick (1, 3);
            // Out of twenty kinds, eight are note-ons, eight note-offs, three pedal moves and one
            // a panic message, so pedals stay down long enough to meet held keys.
            const int kind = pick (0, 19);
            const int at = pick (0, 63);

            if (kind < 8)
                midi.addEvent (juce::MidiMessage::noteOn (channel, pick (60, 63), 0.8f), at);
            else if (kind < 16)
                midi.addEvent (juce::MidiMessage::noteOff (channel, pick (60, 63)), at);
            else if (kind < 19)
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, kSustainPedal, pick (0, 1) * 127), at);
            else
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, pick (0, 1) ? kAllNotesOff : kAllSoundOff, 0), at);
        }

        // The model reads the finished buffer, which is sorted by position, not the order of
        // drawing. If pedal down is drawn first for sample 50 and pedal up next for sample 10, the
        // pedal ends the block down; updating while drawing would record it as up.
        for (const auto event : midi)
        {
            const auto m = event.getMessage();

            if (m.isSustainPedalOn() || m.isSustainPedalOff())
                pedalDown[m.getChannel()] = m.isSustainPedalOn();
            else if (m.isAllNotesOff() || m.isAllSoundOff())
                pedalDown[m.getChannel()] = false;
        }

        f.run (64, midi);

        for (int i = 0; i < synthOf (f).getNumVoices(); ++i)
        {
            const auto* v = synthOf (f).getVoice (i);

            for (int channel = 1; channel <= 3; ++channel)
            {
                // Only keys still down are compared. A voice kept by the pedal alone, or already
                // fading, is skipped, as is one that plays on another channel or not at all.
                if (! v->isPlayingChannel (channel) || ! v->isKeyDown())
                    continue;

                ASSERT_EQ (v->isSustainPedalDown(), pedalDown[channel])
                    << "block " << block << ", channel " << channel << ", note " << v->getCurrentlyPlayingNote();
                // The counters show that the comparison was made in both pedal states; without
                // them a session with no held keys would pass.
                ++(pedalDown[channel] ? heldWithPedal : heldWithout);
            }
        }
    }

    // the session met both kinds of held key
    EXPECT_GT (heldWithPedal, 100);
    EXPECT_GT (heldWithout, 100);
}

//==============================================================================
TEST (PublishedVoice, FollowsTheNewestVoiceAndFallsBackToTheOlder)
{
    PreparedProcessor f;
    auto& p = f.processor;
    setPlainValue (p, "play", kHoldMode);
    setPlainValue (p, "release", 0.05f);

    f.run (512);
    // A position of -1 means that no voice is sounding. While a note is held, the position is its
    // progress and stays below 2.
    EXPECT_EQ (p.sweepPosition.load(), -1.0f);

    f.run (512, noteOn (50));
    EXPECT_EQ (p.sweepStartNote.load(), 50.0f);
    // The default sweep rises two octaves, so 50 leads to 74 and 70 to 94.
    EXPECT_EQ (p.sweepEndNote.load(), 74.0f);
    EXPECT_GT (p.sweepPosition.load(), 0.0f);
    EXPECT_LT (p.sweepPosition.load(), 1.0f);

    f.run (512, noteOn (70));
    EXPECT_EQ (p.sweepStartNote.load(), 70.0f);
    EXPECT_EQ (p.sweepEndNote.load(), 94.0f);

    // the newer note released: its fading is published as progress + 2
    f.run (512, noteOff (70));
    EXPECT_EQ (p.sweepStartNote.load(), 70.0f);
    EXPECT_GE (p.sweepPosition.load(), 2.0f);

    // Lets the release of 0.05 seconds run out, 2400 samples at 48 kHz against 5120 rendered. Only
    // then does the older note, still held, take over the published values.
    for (int i = 0; i < 10; ++i)
        f.run (512);

    EXPECT_EQ (p.sweepStartNote.load(), 50.0f);
    EXPECT_EQ (p.sweepEndNote.load(), 74.0f);
    EXPECT_LT (p.sweepPosition.load(), 2.0f);

    f.run (512, noteOff (50));

    for (int i = 0; i < 10; ++i)
        f.run (512);

    EXPECT_EQ (p.sweepPosition.load(), -1.0f);
    EXPECT_EQ (p.sweepStartNote.load(), 50.0f) << "the other values keep their last state";
}

TEST (PublishedVoice, EndNoteFollowsTargetDirectionAndOctaves)
{
    struct EndCase
    {
        const char* what;
        // The octaves index counts from zero, so 2 means three octaves: 60 - 36 = 24 going down
        // and 60 + 36 = 96 going up. The target index counts from note 24, so 60 gives 84. For up
        // and back the end note is the turning point, not the note it returns to.
        float targetMode, direction, octavesIndex, targetIndex;
        int note;
        float expectEnd;
    };
    const EndCase cases[] = {
        { "down three octaves from 60", 0.0f, 1.0f, 2.0f, 60.0f, 60, 24.0f },
        { "up and back three octaves from 60", 0.0f, 2.0f, 2.0f, 60.0f, 60, 96.0f },
        { "up six octaves from 30", 0.0f, 0.0f, 5.0f, 60.0f, 30, 102.0f },
        { "to the target C6 whatever direction", 1.0f, 1.0f, 2.0f, 60.0f, 60, 84.0f },
        { "to the lowest target", 1.0f, 0.0f, 2.0f, 0.0f, 60, 24.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor f;
        setPlainValue (f.processor, "targetMode", c.targetMode);
        setPlainValue (f.processor, "direction", c.direction);
        setPlainValue (f.processor, "octaves", c.octavesIndex);
        setPlainValue (f.processor, "target", c.targetIndex);

        f.run (512, noteOn (c.note));
        EXPECT_EQ (f.processor.sweepStartNote.load(), (float) c.note);
        EXPECT_EQ (f.processor.sweepEndNote.load(), c.expectEnd);
        // The flag follows the direction choice alone; the rows with a fixed target use directions
        // 0 and 1, so they expect false.
        EXPECT_EQ (f.processor.sweepUpAndBack.load(), c.direction == 2.0f);
    }
}

// In hold mode the way back begins when the key is let go: until then the sweep climbs and is not
// reported as returning.
TEST (PublishedVoice, UpAndBackReportsTheWayBack)
{
    PreparedProcessor f;
    auto& p = f.processor;
    setPlainValue (p, "play", kHoldMode);
    setPlainValue (p, "direction", 2.0f);

    f.run (512, noteOn (60));
    EXPECT_TRUE (p.sweepUpAndBack.load());
    EXPECT_FALSE (p.sweepReturning.load());

    for (int i = 0; i < 20; ++i)
        f.run (512);

    // The position just before the note-off, after 21 blocks of climbing, which need not be the
    // end of the sweep. A later value below it shows that the position runs backwards and does not
    // get the 2 added for a fading voice.
    const float top = p.sweepPosition.load();
    f.run (512, noteOff (60));
    EXPECT_TRUE (p.sweepReturning.load());
    f.run (512);
    EXPECT_LT (p.sweepPosition.load(), top);
}
