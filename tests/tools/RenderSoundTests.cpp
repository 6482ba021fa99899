/*
 * Renders risers and measures the resulting audio: where the sound ends, which pitch it ends on,
 * and whether two renders match. Most tests build an argument list, send it through runCommand,
 * and read the WAV file back with readWav or as raw bytes. The last two drive a processor directly
 * through the render functions, which gives them the take and its figures without a file. Tests
 * that write files keep them in a TempFolder of their own, which has to live until the last read.
 */
#include "Render.h"

#include "PluginProcessor.h"
#include "FrequencyAnalysis.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <sstream>

namespace
{
    struct TempFolder
    {
        // createTempFile merely picks an unused name, so the directory has to be made here before
        // a file can go in it. The destructor also runs when an ASSERT leaves the test early, so
        // the files go either way.
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }

        juce::File file (const char* name) const { return folder.getChildFile (name); }

        juce::File folder = juce::File::createTempFile ("zirod-render-sound");
    };

    // A nonzero exit code is recorded as a non-fatal failure together with the command's error
    // text. The test then carries on, so a caller that ignores the return value still goes on to
    // read the output file.
    int runCommand (const juce::StringArray& args)
    {
        std::ostringstream out, err;
        const int code = zirod::runRenderCommand (args, out, err, false);
        EXPECT_EQ (code, 0) << err.str();
        return code;
    }

    // On failure the returned buffer is empty and sampleRate keeps the caller's value. An empty
    // buffer makes lastSoundSeconds return 0.0, which expectEndsAfter rejects.
    juce::AudioBuffer<float> readWav (const juce::File& file, double& sampleRate)
    {
        juce::WavAudioFormat wav;
        // The stream is released because the reader takes ownership of it; the final true has the
        // format delete the stream if no reader can be made.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
        juce::AudioBuffer<float> audio;

        if (reader == nullptr)
        {
            ADD_FAILURE() << "cannot read " << file.getFullPathName();
            return audio;
        }

        sampleRate = reader->sampleRate;
        audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    /** When the sound ends: the time of the last sample above -80 dBFS. */
    double lastSoundSeconds (const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        // The decrement sits in the condition, so the search starts at the last sample and an
        // empty buffer skips the loop. The first hit from the back in either channel decides. The
        // threshold follows from 10^(-80/20) = 1e-4, and a silent take gives 0.0.
        for (int i = audio.getNumSamples(); --i >= 0;)
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                if (std::abs (audio.getSample (ch, i)) > 1e-4f)
                    return (double) i / sampleRate;

        return 0.0;
    }

    /** The sound ends in the short release right after the sweep. */
    void expectEndsAfter (double lastSound, double sweepSeconds)
    {
        // The sound has to outlast the sweep, but by less than 25 ms: 10 ms of release plus 15 ms
        // of margin. For a 2.0 s sweep the last audible sample must lie between 2.0 and 2.025 s.
        EXPECT_GT (lastSound, sweepSeconds);
        EXPECT_LT (lastSound, sweepSeconds + 0.025);
    }

    // a dry one-shot riser that stops 10 ms after its sweep: its sound shows its length
    const juce::StringArray kDryOneShot { "--set", "play=Einmalig", "--set", "hall=0", "--set", "release=0.01",
                                          "--seed", "1", "-q" };
}

TEST (RenderSound, TheRiserLastsItsLengthAtTheGivenTempo)
{
    TempFolder temp;

    struct Case
    {
        const char* length;
        const char* tempo;
        const char* signature;
        double sweepSeconds;
    };

    // The tempo counts quarter notes in each signature. One 4/4 bar at 120 is 4 x 0.5 s = 2.0 s,
    // and one 3/4 bar at 90 is 3 x 0.667 s = 2.0 s. A 6/8 bar holds three quarters, so two bars at
    // 150 are 6 x 0.4 s = 2.4 s.
    const Case cases[] = {
        { "1 Takt", "120", "4/4", 2.0 },
        { "1 Takt", "90", "3/4", 2.0 },
        { "2 Takte", "150", "6/8", 2.4 },
        { "1/4", "60", "4/4", 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.length) + " at " + c.tempo + " in " + c.signature);
        // The cases share one file name. A failed run could leave the previous case's take in
        // place to be measured, and then the exit code check in runCommand is what shows it.
        const auto wav = temp.file ("length.wav");

        // A copy, since kDryOneShot is shared by the cases and must not collect their arguments.
        auto args = kDryOneShot;
        args.addArray ({ "--set", juce::String ("length=") + c.length, "--tempo", c.tempo,
                         "--time-signature", c.signature, "-o", wav.getFullPathName() });
        runCommand (args);

        double rate = 0.0;
        const auto audio = readWav (wav, rate);
        // No rate is passed, so this also pins the command's default.
        EXPECT_EQ (rate, 48000.0);

        // the sweep, then 10 ms of release
        expectEndsAfter (lastSoundSeconds (audio, rate), c.sweepSeconds);
    }
}

TEST (RenderSound, TheSpectrumEndsOnTheEndNote)
{
    TempFolder temp;
    const auto wav = temp.file ("pitch.wav");

    // A3 one octave up to A4, held on the end note from 2 s until the key is up at 4 s
    runCommand ({ "--set", "tone=1", "--set", "rough=0", "--set", "play=Halten", "--set", "octaves=0",
                  "--set", "hall=0", "--set", "swirl=0", "--set", "filter=Tiefpass", "--set", "cutoff=2000",
                  "--note", "A3", "--hold", "4", "--tempo", "120", "--seed", "9", "-q",
                  "-o", wav.getFullPathName() });

    double rate = 0.0;
    const auto audio = readWav (wav, rate);
    // The slice starts half a second after the sweep has arrived and stops 0.1 s before the key
    // goes up, so neither the glide nor the release blurs the spectrum. At 48000 Hz it covers
    // samples 120000 to 187200 of the first channel.
    std::vector<float> held (audio.getReadPointer (0) + (int) (2.5 * rate), audio.getReadPointer (0) + (int) (3.9 * rate));
    const auto power = spectrum::powerOf (held, rate);

    // The search band takes in A4 at 440 Hz but leaves out the start note at 220 Hz, so a riser
    // stuck on its start cannot supply the peak. The density check below compares two bands of
    // equal width, 20 Hz around each note.
    EXPECT_NEAR (power.peakHz (300.0, 640.0), 440.0, 5.0);
    // and it is no longer on the start note
    EXPECT_GT (power.density (430.0, 450.0), 10.0 * power.density (210.0, 230.0));
}

TEST (RenderSound, TheSameSeedGivesTheSameFileAndAnotherSeedAnother)
{
    TempFolder temp;
    // Returns the whole file, header included, so the comparisons cover the format as well as the
    // samples. Each call needs its own name to keep the renders apart.
    const auto render = [&temp] (const char* name, const char* seed) {
        const auto wav = temp.file (name);
        runCommand ({ "--set", "length=1/4", "--note", "C5", "--seed", seed, "--bits", "32", "-q", "-o", wav.getFullPathName() });
        juce::MemoryBlock bytes;
        wav.loadFileAsData (bytes);
        return bytes;
    };

    const auto first = render ("a.wav", "42");
    const auto again = render ("b.wav", "42");
    const auto other = render ("c.wav", "43");

    // Two files that could not be read would both give empty blocks and compare equal. Asking for
    // more than the 44 bytes of a plain WAV header rules that out.
    ASSERT_GT (first.getSize(), 44u);
    EXPECT_TRUE (first == again);
    EXPECT_FALSE (first == other);
}

TEST (RenderSound, ASavedStateRendersWithItsParameters)
{
    TempFolder temp;

    // what the standalone's "Zustand speichern …" writes: the processor's state block
    {
        ZereRiserProcessor saved;
        // The list holds plain values, while setValueNotifyingHost expects 0 to 1, so each goes
        // through its parameter's own range. A choice is given by its index, as with 17 for the
        // length. The first pair is spelled out so that the list's type can be deduced from it.
        for (const auto& [id, value] : { std::pair<const char*, float> { "length", 17.0f },   // "2 Takte"
                                         { "play", 1.0f },
                                         { "hall", 0.0f },
                                         { "release", 0.01f } })
            saved.apvts.getParameter (id)->setValueNotifyingHost (saved.apvts.getParameterRange (id).convertTo0to1 (value));

        juce::MemoryBlock block;
        saved.getStateInformation (block);
        ASSERT_TRUE (temp.file ("riser.state").replaceWithData (block.getData(), block.getSize()));
    }

    const auto wav = temp.file ("state.wav");
    // Neither length nor release is passed here, so the sound can end in the expected window just
    // after 4 s only if both come from the state file.
    runCommand ({ "--state", temp.file ("riser.state").getFullPathName(), "--tempo", "120", "--seed", "2", "-q",
                  "-o", wav.getFullPathName() });

    double rate = 0.0;
    const auto audio = readWav (wav, rate);
    expectEndsAfter (lastSoundSeconds (audio, rate), 4.0);   // 2 bars at 120 BPM
}

TEST (RenderSound, EightVoicesSideBySideSoundAsVoiceByVoice)
{
    TempFolder temp;

    // eight notes, struck one after another and held for two seconds
    juce::MidiMessageSequence notes;

    // Notes 36, 41 and so on up to 71, with velocities from 0.6 to 0.95. At 120 BPM the 40 ticks
    // between starts are about 42 ms and 1920 ticks are 2 s. The keys go up 20 ticks apart, so the
    // voices overlap but neither start nor end together.
    for (int v = 0; v < 8; ++v)
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, 36 + 5 * v, 0.6f + 0.05f * (float) v), 40.0 * v);
        notes.addEvent (juce::MidiMessage::noteOff (1, 36 + 5 * v), 1920.0 + 20.0 * v);
    }

    juce::MidiFile midi;
    // The event times above are ticks, and this value gives them their length: 480 to a quarter
    // note.
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (notes);
    const auto midiFile = temp.file ("chord.mid");
    {
        // The inner scope closes the stream, which flushes it, before the command opens the file.
        juce::FileOutputStream out (midiFile);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (midi.writeTo (out));
    }

    const auto render = [&] (const char* name, bool voiceByVoice) {
        const auto wav = temp.file (name);
        // Both renders share these arguments, seed included, so the voice mode is the one
        // difference. The 32-bit depth matters: one step of a 16-bit file is about 3e-5, coarser
        // than the 8e-6 allowed below.
        juce::StringArray args { "--midi", midiFile.getFullPathName(), "--set", "noise=Samt", "--set", "rough=0.4",
                                 "--seed", "5", "--bits", "32", "--max-seconds", "3", "-q", "-o", wav.getFullPathName() };

        if (voiceByVoice)
            args.add ("--voice-by-voice");

        runCommand (args);
        double rate = 0.0;
        return readWav (wav, rate);
    };

    const auto lanes = render ("lanes.wav", false);
    const auto alone = render ("alone.wav", true);
    // The loop below indexes both buffers by the length of one, so the lengths must agree first.
    // The level check after it keeps two silent renders from passing as equal.
    ASSERT_EQ (lanes.getNumSamples(), alone.getNumSamples());
    ASSERT_GT (alone.getMagnitude (0, alone.getNumSamples()), 0.1f);

    // each voice within 1e-6 of its own render, eight of them in the mix
    float largest = 0.0f;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < alone.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (lanes.getSample (ch, i) - alone.getSample (ch, i)));

    EXPECT_LE (largest, 8e-6f);
    std::ostringstream text;
    // Scientific notation keeps small values readable; std::to_string prints six decimals and
    // would turn 4e-7 into 0.000000.
    text << std::scientific << largest;
    RecordProperty ("largest_difference", text.str());
}

TEST (RenderSound, NotesFarBeyondTheEndNeitherWrapRoundNorSoundAtOnce)
{
    // times whose sample numbers do not fit 32 bits: a held key stays down to the end,
    // a note that starts there never sounds within it
    struct Case
    {
        const char* name;
        double noteOn, noteOff;
        bool soundsAtTheEnd;
    };

    // At 48000 Hz, 50000 s is sample 2.4e9, beyond the largest signed 32-bit number of about
    // 2.147e9, and 4.5e9 s is far beyond that. The third note needs no large number: it starts
    // half a second after the 2 s limit.
    const Case cases[] = {
        { "a key held for 50000 s", 0.0, 50000.0, true },
        { "a note at 4.5e9 s", 4.5e9, 4.5e9 + 1.0, false },
        { "a note just past the end", 2.5, 3.0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        zirod::RenderOptions options;
        options.maxSeconds = 2.0;
        options.seed = 1;

        // A new processor for each case, so that no voice carries over from the one before.
        ZereRiserProcessor processor;
        processor.setVoiceSeeds (1);
        // An empty result means the setting was accepted. In this mode the riser stays on its end
        // note while the key is down, so after a short sweep a held key is still audible at the
        // limit.
        ASSERT_EQ (zirod::applySetting (processor, "play", "Halten"), "");
        ASSERT_EQ (zirod::applySetting (processor, "length", "1/4"), "");

        zirod::Performance performance;
        performance.events.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), c.noteOn);
        performance.events.addEvent (juce::MidiMessage::noteOff (1, 60), c.noteOff);

        const auto result = zirod::renderPerformance (processor, performance, options);
        // With the 2 s limit this is the stretch from 1.5 to 2.0 s.
        const int lastQuarter = result.audio.getNumSamples() * 3 / 4;
        const float endLevel = result.audio.getMagnitude (lastQuarter, result.audio.getNumSamples() - lastQuarter);

        // The limit counts as hit in the silent cases too, since their notes lie beyond it.
        EXPECT_TRUE (result.hitMaxLength);
        EXPECT_EQ (endLevel > 0.01f, c.soundsAtTheEnd) << endLevel;

        // The peak covers the whole take, not just its last quarter, so a note that wrapped round
        // to an early sample shows up here.
        if (! c.soundsAtTheEnd)
            EXPECT_EQ (result.peak, 0.0f);
    }
}

// The command bounces straight into the WAV file's bytes, block by block; the file holds
// exactly the take that the performance plays, whatever the depth, and however it ends.
TEST (RenderSound, TheFileHoldsTheTakeThePerformancePlays)
{
    // The first three cases vary depth and rate under a roomy limit; the last cuts the take at 0.7
    // s.
    const struct
    {
        int bits;
        double maxSeconds;
        double rate;
    } cases[] = { { 16, 120.0, 48000.0 }, { 24, 120.0, 44100.0 }, { 32, 120.0, 96000.0 }, { 24, 0.7, 48000.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("bits " + std::to_string (c.bits) + ", rate " + std::to_string (c.rate) + ", at most "
                      + std::to_string (c.maxSeconds) + " s");
        zirod::RenderOptions options;
        options.bitDepth = c.bits;
        options.maxSeconds = c.maxSeconds;
        options.sampleRate = c.rate;
        const auto performance = zirod::singleNote (options, 0.5);

        // Each render gets a new processor with the same seeds and length. Rendering twice on one
        // processor could carry state from the first take into the second and spoil the byte
        // comparison.
        const auto prepared = [] {
            auto processor = std::make_unique<ZereRiserProcessor>();
            processor->setVoiceSeeds (4);
            zirod::applySetting (*processor, "length", "1/4");
            return processor;
        };

        auto played = prepared();
        const auto take = zirod::renderPerformance (*played, performance, options);

        // The writer owns the memory stream, and destroying it at the end of the scope completes
        // the header and the block. Comparing inside the scope could see unfinished bytes.
        juce::MemoryBlock expected;
        {
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
                new juce::MemoryOutputStream (expected, false), c.rate, 2, c.bits, {}, 0));
            ASSERT_NE (writer, nullptr);
            ASSERT_TRUE (writer->writeFromAudioSampleBuffer (take.audio, 0, take.audio.getNumSamples()));
        }

        auto bounced = prepared();
        juce::MemoryBlock wav;
        juce::String error;
        const auto result = zirod::bounceToWav (*bounced, performance, options, wav, error);

        EXPECT_TRUE (error.isEmpty()) << error;
        EXPECT_GT (take.audio.getNumSamples(), 0);
        EXPECT_TRUE (wav == expected) << wav.getSize() << " bytes against " << expected.getSize();
        // These comparisons have no tolerance: the figures gathered while bouncing must equal
        // those of the finished take exactly.
        EXPECT_EQ (result.seconds, take.seconds);
        EXPECT_EQ (result.peak, take.peak);
        EXPECT_EQ (result.rms, take.rms);
        EXPECT_EQ (result.hitMaxLength, take.hitMaxLength);
    }
}
