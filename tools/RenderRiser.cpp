// Renders one riser through the whole processor into a WAV file, to listen to or to
// measure (for example with sox). Parameters are given as id=value with plain values.
//
//   zirod_render out.wav [--note 48] [--seconds 4] [--rate 48000] [--release-after 3] [id=value ...]

#include "PluginProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>

namespace
{
    struct Settings
    {
        juce::File output;
        int note = 48;
        double seconds = 4.0;
        double rate = 48000.0;
        double releaseAfter = -1.0;   // never
        juce::StringPairArray parameters;
    };

    // Returns false for an unknown argument or a value out of range, and main then prints the
    // usage. An option in last place has no value, matches none of the branches and is refused as
    // well.
    bool parse (int argc, char** argv, Settings& s)
    {
        if (argc < 2)
            return false;

        // A relative name is resolved against the working directory; an absolute path is kept as
        // it is.
        s.output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

        for (int i = 2; i < argc; ++i)
        {
            const juce::String arg (argv[i]);
            const bool hasValue = i + 1 < argc;

            if (arg == "--note" && hasValue)                s.note = juce::String (argv[++i]).getIntValue();
            else if (arg == "--seconds" && hasValue)        s.seconds = juce::String (argv[++i]).getDoubleValue();
            else if (arg == "--rate" && hasValue)           s.rate = juce::String (argv[++i]).getDoubleValue();
            else if (arg == "--release-after" && hasValue)  s.releaseAfter = juce::String (argv[++i]).getDoubleValue();
            else if (arg.contains ("="))                    s.parameters.set (arg.upToFirstOccurrenceOf ("=", false, false),
                                                                              arg.fromFirstOccurrenceOf ("=", false, false));
            else
                return false;
        }

        // Text without a number reads as 0, so "--seconds abc" is turned down here.
        return s.seconds > 0.0 && s.rate > 0.0 && s.note >= 0 && s.note <= 127;
    }

    // Returns the exit code: 0 when the file is written, 1 for an unknown parameter or an output
    // that cannot be opened.
    int render (const Settings& s)
    {
        constexpr int kBlock = 512;
        ZereRiserProcessor processor;
        processor.setPlayConfigDetails (0, 2, s.rate, kBlock);

        for (const auto& id : s.parameters.getAllKeys())
        {
            auto* param = processor.apvts.getParameter (id);

            if (param == nullptr)
            {
                std::fprintf (stderr, "render: no parameter \"%s\"\n", id.toRawUTF8());
                return 1;
            }

            // The command line gives plain values, while the parameter expects 0 to 1. This
            // happens before prepareToPlay, so the processor is prepared with the chosen settings
            // in place.
            param->setValueNotifyingHost (param->convertTo0to1 (s.parameters[id].getFloatValue()));
        }

        processor.prepareToPlay (s.rate, kBlock);

        const auto total = (int) (s.seconds * s.rate);
        // Without a release this is -1, which the test in the loop never meets because done starts
        // at 0.
        const auto releaseAt = s.releaseAfter >= 0.0 ? (int) (s.releaseAfter * s.rate) : -1;
        juce::AudioBuffer<float> take (2, total);
        juce::AudioBuffer<float> block (2, kBlock);

        for (int done = 0; done < total; done += kBlock)
        {
            // The last block may be shorter: 48000 samples are 93 blocks of 512 and one of 384.
            const int n = std::min (kBlock, total - done);
            block.setSize (2, n, false, false, true);
            juce::MidiBuffer midi;

            if (done == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, s.note, 0.9f), 0);

            // The half-open range puts the release in exactly one block. At 3 s and 48000 Hz it is
            // sample 144000, offset 128 in the block that starts at 143872. A release at or after
            // the end of the take is not sent.
            if (releaseAt >= done && releaseAt < done + n)
                midi.addEvent (juce::MidiMessage::noteOff (1, s.note), releaseAt - done);

            processor.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                take.copyFrom (ch, done, block, ch, 0, n);
        }

        // An output stream on an existing file would append to it, so the old file is removed
        // first.
        s.output.deleteFile();
        std::unique_ptr<juce::OutputStream> stream (s.output.createOutputStream());

        if (stream == nullptr)
        {
            std::fprintf (stderr, "render: cannot write %s\n", s.output.getFullPathName().toRawUTF8());
            return 1;
        }

        juce::WavAudioFormat wav;
        // The writer takes the stream over only if it is created. Until then the unique_ptr keeps
        // it, so a failure here still closes the file.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), s.rate, 2, 24, {}, 0));

        if (writer == nullptr)
            return 1;

        stream.release();   // the writer owns the stream now
        writer->writeFromAudioSampleBuffer (take, 0, total);

        std::printf ("render: %s, %.2f s at %.0f Hz, note %d, peak %.3f\n",
                     s.output.getFullPathName().toRawUTF8(), s.seconds, s.rate, s.note,
                     (double) take.getMagnitude (0, total));
        return 0;
    }
}

int main (int argc, char** argv)
{
    // Declared first so that JUCE's message system outlives the processor made in render.
    juce::ScopedJuceInitialiser_GUI framework;
    Settings settings;

    if (! parse (argc, argv, settings))
    {
        std::fprintf (stderr, "usage: zirod_render out.wav [--note 48] [--seconds 4] [--rate 48000] "
                              "[--release-after seconds] [id=value ...]\n");
        return 2;
    }

    return render (settings);
}
