/*
 * Turns command-line arguments into a WAV file by playing the instrument offline. runRenderCommand
 * sets the processor up in layers, each overriding the one before: preset, state file, curve,
 * single settings. It then takes the notes from a MIDI file or makes one note, and passes them to
 * bounceToWav. The loop in play does the rendering for both kinds of take, floats in memory or WAV
 * bytes, and ends on silence or at the maximum length. Steps that can be refused return a message,
 * empty on success, which becomes an exit status at the top.
 */
#include "Render.h"

#include "CurveText.h"
#include "Divisions.h"
#include "FactoryPreset.h"
#include "OutputFile.h"
#include "PluginProcessor.h"
#include "StateFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <limits>
#include <ostream>

#if JUCE_LINUX
 #include <sys/mman.h>
#endif

namespace zirod
{

    namespace
    {
        // Also the size of WavTake's scratch buffer, so play must not ask for a longer block.
        constexpr int kBlockSize = 512;
        constexpr float kSilence = 3.1622776e-5f;   // -90 dBFS: below this the tail has ended
        // Silence must last this long without a break before the take ends, so a short gap in the
        // tail does not cut it. At 48 kHz that is 12000 samples, reached after 24 blocks of 512.
        constexpr double kSilentStretchSeconds = 0.25;
        constexpr double kHallTailSeconds = 12.0;   // beyond the expected end: the hall's tail to silence

        /** The host's transport as a DAW would report it: playing, at a fixed tempo. */
        struct FixedPlayHead : juce::AudioPlayHead
        {
            // play changes `info` before each block, so a processor that asks during processBlock
            // sees the time of that block's first sample.
            juce::Optional<PositionInfo> getPosition() const override { return info; }
            PositionInfo info;
        };
    }

    // Reads the text in the parameter's own units and converts it to the 0 to 1 scale at the end.
    // A refusal returns before that, so the parameter keeps its old value.
    juce::String applySetting (ZereRiserProcessor& processor, const juce::String& id, const juce::String& valueText)
    {
        auto* param = processor.apvts.getParameter (id);

        if (param == nullptr)
        {
            juce::StringArray ids;

            // The known ids go into the message; parameters that carry no id are left out.
            for (auto* p : processor.getParameters())
                if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                    ids.add (withId->getParameterID());

            return "unknown parameter '" + id + "' (known: " + ids.joinIntoString (", ") + ")";
        }

        float plain = 0.0f;

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (param))
        {
            // An exact match is tried before one that ignores case, so two choices differing in
            // case alone can both be reached.
            int index = choice->choices.indexOf (valueText, false);

            if (index < 0)
                index = choice->choices.indexOf (valueText, true);

            // Digits count as an index only when no name matched, so a choice that is itself
            // called "4" is found by its name and not as index 4.
            if (index < 0 && valueText.trim().containsOnly ("0123456789") && valueText.trim().isNotEmpty())
            {
                // read in 64 bits from at most 18 digits, so that no index wraps round to a choice
                const auto digits = valueText.trim();
                // A number of 19 digits can exceed 64 bits, so longer texts count as the largest
                // value. The jmin then makes the cast harmless: with 5 choices, 4294967297 becomes
                // 5 and is refused, where a plain cast to int would give 1.
                const auto wide = digits.length() <= 18 ? digits.getLargeIntValue() : std::numeric_limits<juce::int64>::max();
                index = (int) juce::jmin (wide, (juce::int64) choice->choices.size());

                if (index >= choice->choices.size())
                    return "'" + valueText + "' is not a choice of " + id + ": the index runs from 0 to "
                        + juce::String (choice->choices.size() - 1);
            }

            // Reached by text that is neither a name nor all digits, such as "-1".
            if (index < 0)
                return "'" + valueText + "' is not a choice of " + id + " (choices: "
                    + choice->choices.joinIntoString (", ") + ")";

            plain = (float) index;
        }
        else
        {
            const auto& range = param->getNormalisableRange();

            const auto number = parseNumber (valueText);

            if (! number.has_value())
                return id + " takes a number, not '" + valueText + "'";

            plain = (float) *number;

            // Written as a negated condition so that NaN, for which both comparisons are false, is
            // refused as well. The test comes before the conversion because convertTo0to1 would
            // quietly pull the value into the range.
            if (! (plain >= range.start && plain <= range.end))
                return id + "=" + valueText + " is out of range: " + juce::String (range.start) + " to " + juce::String (range.end);
        }

        // Choices and numbers meet here: for a choice the plain value is its index. The notifying
        // call also reaches the parameter's listeners, which setValue alone would not.
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
        return {};
    }

    // Two kinds of refusal are told apart: the file could not be read, or its bytes were read but
    // the processor does not accept them.
    juce::String loadStateFile (ZereRiserProcessor& processor, const juce::File& file)
    {
        const auto read = readStateFile (file);

        if (! read.accepted())
            return "cannot read the state file " + file.getFullPathName() + ": " + read.reason;

        if (auto refusal = processor.loadState (read.bytes.getData(), read.bytes.getSize()); refusal.isNotEmpty())
            return file.getFullPathName() + " is not a state saved by Yon's Zirod: " + refusal;

        return {};
    }

    // Merges the tracks into one sequence timed in seconds, the form that play expects. The result
    // is added to and not cleared, so the caller should pass an empty performance.
    juce::String readMidiFile (const juce::File& file, Performance& result)
    {
        juce::FileInputStream stream (file);
        juce::MidiFile midi;

        if (! stream.openedOk() || ! midi.readFrom (stream))
            return "cannot read the MIDI file " + file.getFullPathName();

        juce::MidiMessageSequence tempos;
        midi.findAllTempoEvents (tempos);

        // The first tempo event alone sets the tempo reported to the processor: 0.5 seconds per
        // quarter gives 120. Later tempo changes still shape the event times through the
        // conversion below. With no tempo event, fileTempo keeps its value.
        if (tempos.getNumEvents() > 0)
        {
            const double secondsPerQuarter = tempos.getEventPointer (0)->message.getTempoSecondsPerQuarterNote();

            if (secondsPerQuarter > 0.0)
                result.fileTempo = 60.0 / secondsPerQuarter;
        }

        // Must come before the events are copied, as their time stamps are read as seconds from
        // then on.
        midi.convertTimestampTicksToSeconds();

        for (int t = 0; t < midi.getNumTracks(); ++t)
            for (const auto* event : *midi.getTrack (t))
                if (! event->message.isMetaEvent() && ! event->message.isSysEx())
                    result.events.addEvent (event->message);

        // play walks the events by index and stops at the first one beyond the current block, so
        // an event out of order would hold back those behind it.
        result.events.sort();
        result.events.updateMatchedPairs();

        // A file with nothing but meta and system exclusive events has nothing left at this point.
        if (result.events.getNumEvents() == 0)
            return "the MIDI file " + file.getFullPathName() + " holds no notes to play";

        return {};
    }

    // Without a given hold time the key is held for exactly the riser's length, so the note-off
    // falls at its end.
    Performance singleNote (const RenderOptions& options, double riserSeconds)
    {
        Performance performance;
        const double hold = options.holdSeconds.value_or (riserSeconds);

        performance.events.addEvent (juce::MidiMessage::noteOn (1, options.note, options.velocity), 0.0);
        performance.events.addEvent (juce::MidiMessage::noteOff (1, options.note), hold);
        return performance;
    }

    namespace
    {
        /** The bounce's loop: the performance played through the processor block by block
        until its tail has fallen silent, each block played into what the take gives and
        handed back to it. A take has `reserve (expected, most)` (samples),
        `blockAt (position, samples)` (the buffer to play into) and `keep (block)`. */
        template <typename Take>
        RenderResult play (ZereRiserProcessor& processor, const Performance& performance, const RenderOptions& options,
                           const std::function<void (double)>& progress, Take& take)
        {
            const double rate = options.sampleRate;
            // The option goes before the file's tempo, and 120 is the last resort. This changes
            // only what the transport reports: events from a MIDI file keep their times in
            // seconds.
            const double tempo = options.tempo.value_or (performance.fileTempo > 0.0 ? performance.fileTempo : 120.0);

            FixedPlayHead playHead;
            playHead.info.setBpm (tempo);
            playHead.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { options.numerator, options.denominator });
            playHead.info.setIsPlaying (true);

            // The processor holds a pointer to a local object from here on, so it must be taken
            // back before play returns.
            processor.setPlayHead (&playHead);
            processor.setVoicePath (options.voiceByVoice ? riser::VoiceBank::Path::Scalar : riser::VoiceBank::Path::Lanes);
            // No inputs and two outputs, matching the two-channel buffers that the takes give.
            processor.setPlayConfigDetails (0, 2, rate, kBlockSize);
            processor.prepareToPlay (rate, kBlockSize);

            // at most an hour at 192 kHz: an int. Events are placed in 64 bits, as a MIDI file or
            // a long --hold may put them far beyond that; those past the end never play.
            const int maxSamples = (int) std::ceil (options.maxSeconds * rate);
            const double lastEvent = performance.events.getEndTime();
            // Rounds up, so an event never sounds before its time: 0.0101 s at 48 kHz is 484.8 and
            // becomes sample 485. The limits turn negative times into 0 and keep huge ones within
            // what the cast can hold.
            const auto sampleOf = [rate] (double seconds) {
                return (juce::int64) std::ceil (juce::jlimit (0.0, 1.0e15, seconds * rate));
            };
            const auto lastEventSample = sampleOf (lastEvent);

            // a rough expectation for the progress bar: the events, the release and a reverb tail
            const double expectedSeconds = juce::jmin (options.maxSeconds,
                                                       lastEvent + (double) processor.readParams().release + 3.0);

            // the take is sized once for what is expected, the hall's tail included
            take.reserve (juce::jmin (maxSamples, (int) std::ceil ((expectedSeconds + kHallTailSeconds) * rate)), maxSamples);

            RenderResult result;
            juce::MidiBuffer midi;
            // `position` counts the samples already kept, `nextEvent` is the first event not yet
            // handed over, and `silentSamples` is the length of the current unbroken silence.
            int position = 0, nextEvent = 0, silentSamples = 0;
            const int silentStretch = (int) (kSilentStretchSeconds * rate);
            double sumOfSquares = 0.0;

            while (position < maxSamples)
            {
                // The last block may be short, so that the take ends exactly at the limit: with
                // 1000 samples allowed, the blocks are 512 and 488.
                const int numSamples = juce::jmin (kBlockSize, maxSamples - position);

                // Without this the events of the block before would be played again.
                midi.clear();

                while (nextEvent < performance.events.getNumEvents())
                {
                    const auto& message = performance.events.getEventPointer (nextEvent)->message;
                    const auto at = sampleOf (message.getTimeStamp());

                    // An event on the block's end belongs to the next block. In the block from 512
                    // to 1023, an event at 1023 gets offset 511, while one at 1024 waits and gets
                    // offset 0.
                    if (at >= position + numSamples)
                        break;

                    midi.addEvent (message, (int) juce::jmax ((juce::int64) 0, at - position));
                    ++nextEvent;
                }

                playHead.info.setTimeInSamples (position);
                playHead.info.setTimeInSeconds (position / rate);

                // The buffer refers to memory of the take, so the processor writes straight into
                // it. It is valid until the next call of blockAt.
                auto block = take.blockAt (position, numSamples);
                processor.processBlock (block, midi);

                float blockPeak = 0.0f;

                for (int ch = 0; ch < 2; ++ch)
                {
                    blockPeak = juce::jmax (blockPeak, block.getMagnitude (ch, 0, numSamples));

                    // Summed in double, since adding millions of tiny squares to a large float
                    // total would lose them.
                    for (int i = 0; i < numSamples; ++i)
                        sumOfSquares += (double) block.getSample (ch, i) * block.getSample (ch, i);
                }

                // The position has not moved yet, so the reported length leaves out the block that
                // failed.
                if (! take.keep (block))
                {
                    result.failed = true;
                    break;
                }

                result.peak = juce::jmax (result.peak, blockPeak);
                position += numSamples;

                // Both tests are needed: the last events may have been handed over in this block,
                // and a long rest before a later note must not count as the end.
                const bool eventsDone = position >= lastEventSample && nextEvent >= performance.events.getNumEvents();
                const bool voicesDone = ! zirod::PublishedSweep::decode (processor.sweepPosition.load()).isSounding();
                // A quiet block counts only once the events are over and the published sweep no
                // longer sounds, so a sound that starts below the threshold is not cut off. One
                // block that fails a condition starts the count again from zero.
                silentSamples = (eventsDone && voicesDone && blockPeak < kSilence) ? silentSamples + numSamples : 0;

                // The tail can outlast the expected length, so the fraction is held at 1. With 8 s
                // expected, 4 s played gives 0.5; the lower bound of 0.001 prevents a division by
                // zero.
                if (progress)
                    progress (juce::jmin (1.0, position / rate / juce::jmax (expectedSeconds, 0.001)));

                if (silentSamples >= silentStretch)
                    break;
            }

            // The play head dies with this function, and the processor lives on.
            processor.setPlayHead (nullptr);

            result.hitMaxLength = position >= maxSamples;
            result.seconds = position / rate;
            // The sum covers both channels, hence twice the position. If the first block failed
            // there are no samples to divide by.
            result.rms = position > 0 ? (float) std::sqrt (sumOfSquares / (2.0 * position)) : 0.0f;
            return result;
        }

        /** The whole take in one buffer of floats, which the processor plays straight into.
        A take longer than expected grows by half; the end only shortens it. */
        struct FloatTake
        {
            // Belongs to the caller and must outlive the take.
            juce::AudioBuffer<float>& audio;
            // `length` counts the samples kept and is usually less than the buffer's size; `most`
            // is the limit for growth.
            int length = 0, most = 0;

            void reserve (int expected, int mostSamples)
            {
                most = mostSamples;
                audio.setSize (2, expected);
            }

            juce::AudioBuffer<float> blockAt (int position, int numSamples)
            {
                // Growing by half keeps reallocations few: a buffer of 100000 samples asked for
                // 100352 grows to 150000. The audio so far is kept. The cap cannot cut into the
                // block, as play never asks beyond the same limit.
                if (audio.getNumSamples() < position + numSamples)
                    audio.setSize (2, juce::jmin (most, juce::jmax (position + numSamples, audio.getNumSamples() * 3 / 2)), true, false);

                // The pointers are fetched after the resize, which may have moved the memory.
                return { audio.getArrayOfWritePointers(), 2, position, numSamples };
            }

            bool keep (const juce::AudioBuffer<float>& block)
            {
                // The samples are already in place, so keeping a block is just counting it.
                length += block.getNumSamples();
                return true;
            }
        };

        /** Fresh memory costs a fault of the system's per page at its first touch, and in 4 KB
        pages the take's ten megabytes cost more than converting the audio into them: where
        the system offers large pages (Linux's transparent huge pages, in "madvise" mode
        by default), the take asks for them. Elsewhere, or refused, nothing changes. */
        void preferLargePages ([[maybe_unused]] juce::MemoryBlock& bytes)
        {
#if JUCE_LINUX
            constexpr uintptr_t page = 4096;
            // madvise demands a start on a page boundary, so the address is rounded up: 4097
            // becomes 8192, while 4096 stays.
            const auto start = (reinterpret_cast<uintptr_t> (bytes.getData()) + page - 1) & ~(page - 1);
            const auto end = reinterpret_cast<uintptr_t> (bytes.getData()) + bytes.getSize();

            // In a very small block the rounded start can lie beyond the end, and the unsigned
            // difference would then be huge. The result is ignored because the call is a mere
            // hint.
            if (end > start)
                ::madvise (reinterpret_cast<void*> (start), end - start, MADV_HUGEPAGE);
#endif
        }

        /** The take as the bytes of a WAV file: each block is played into one small buffer
        and written on at once, so that the floats of the whole take are never held. */
        struct WavTake
        {
            juce::AudioFormatWriter& writer;
            juce::MemoryBlock& bytes;
            // Both channels together: 6 bytes at 24 bits.
            int bytesPerFrame;
            juce::AudioBuffer<float> scratch { 2, kBlockSize };

            // Enlarges the block itself, so its size says nothing about the audio written until
            // the stream is closed. One second at 48 kHz and 24 bits takes 256 + 48000 * 6 =
            // 288256 bytes.
            void reserve (int expected, int)
            {
                // room for the header and the expected audio, so the bytes grow only past it
                bytes.ensureSize ((size_t) 256 + (size_t) expected * (size_t) bytesPerFrame);
                preferLargePages (bytes);
            }

            juce::AudioBuffer<float> blockAt (int, int numSamples)
            {
                // Hands out the same memory for each block, so a block must be kept before the
                // next one is asked for.
                return { scratch.getArrayOfWritePointers(), 2, 0, numSamples };
            }

            bool keep (const juce::AudioBuffer<float>& block)
            {
                // A false result here makes play stop and mark its result as failed.
                return writer.writeFromAudioSampleBuffer (block, 0, block.getNumSamples());
            }
        };

        /** A writer of WAV files at the rate and depth, or null. */
        std::unique_ptr<juce::AudioFormatWriter> wavWriterFor (juce::OutputStream* stream, double sampleRate,
                                                               int numChannels, int bitDepth)
        {
            // With a writer returned, the stream belongs to it; with null, the stream stays with
            // the caller, who has to delete it.
            juce::WavAudioFormat format;
            return std::unique_ptr<juce::AudioFormatWriter> (
                format.createWriterFor (stream, sampleRate, (unsigned int) numChannels, bitDepth, {}, 0));
        }

        juce::String cannotWriteWav (int bitDepth, double sampleRate)
        {
            return "cannot write a " + juce::String (bitDepth) + "-bit WAV file at " + juce::String (sampleRate) + " Hz";
        }
    }

    // Gives the take as floats in the result, where bounceToWav gives encoded bytes.
    RenderResult renderPerformance (ZereRiserProcessor& processor,
                                    const Performance& performance,
                                    const RenderOptions& options,
                                    const std::function<void (double)>& progress)
    {
        juce::AudioBuffer<float> audio;
        FloatTake take { audio };
        auto result = play (processor, performance, options, progress, take);
        // Cuts the unused end off the reserved buffer. The last argument avoids a reallocation, so
        // the memory stays as large as it was.
        audio.setSize (2, take.length, true, false, true);
        result.audio = std::move (audio);
        return result;
    }

    // Fills `wav` with a complete file, unless `error` is set: then the bytes must not be used,
    // even though a result is returned.
    RenderResult bounceToWav (ZereRiserProcessor& processor, const Performance& performance, const RenderOptions& options,
                              juce::MemoryBlock& wav, juce::String& error, const std::function<void (double)>& progress)
    {
        wav.reset();
        // A bare pointer, because who owns it depends on whether a writer can be made.
        auto* stream = new juce::MemoryOutputStream (wav, false);
        auto writer = wavWriterFor (stream, options.sampleRate, 2, options.bitDepth);

        if (writer == nullptr)
        {
            delete stream;
            error = cannotWriteWav (options.bitDepth, options.sampleRate);
            return {};
        }

        // The frame size follows from two channels: at 16 bits, 2 * 16 / 8 = 4 bytes.
        WavTake take { *writer, wav, 2 * options.bitDepth / 8 };
        auto result = play (processor, performance, options, progress, take);

        // the writer owns the stream, and completes the header when it goes; the stream
        // then cuts the bytes to what was written
        writer.reset();

        // Tested after the writer is gone, so the stream no longer refers to `wav` on either way
        // out.
        if (result.failed)
            error = "cannot make the WAV file (out of memory?)";

        return result;
    }

    namespace
    {
        // Zero has no finite level in decibels and gets its own text. A level of 1.0 gives 0.0
        // dBFS, and 0.5 gives -6.0.
        juce::String decibelText (float level)
        {
            return level > 0.0f ? juce::String (juce::Decibels::gainToDecibels (level), 1) + " dBFS" : "-inf dBFS";
        }

        // The carriage return draws over the previous bar on the same line. The fraction must lie
        // between 0 and 1, or a repeat count would turn negative before the cast; 0.5 gives 15
        // marks and 15 dots.
        void drawProgressBar (std::ostream& err, double fraction)
        {
            constexpr int width = 30;
            const int filled = (int) std::round (fraction * width);
            err << "\r[" << std::string ((size_t) filled, '#') << std::string ((size_t) (width - filled), '.') << "] "
                << (int) std::round (fraction * 100.0) << " %" << std::flush;
        }
    }

    // A heading is printed when the group differs from the one before, so the presets of a group
    // must stand together or its heading appears again. The blank line between groups is left out
    // before the first.
    juce::String presetListing()
    {
        juce::String text, group;

        for (const auto& preset : factoryPresets())
        {
            if (preset.group != group)
            {
                group = preset.group;
                text << (text.isEmpty() ? "" : "\n") << group << "\n";
            }

            text << "  " << preset.name.paddedRight (' ', 18) << " " << preset.description << "\n";
        }

        return text;
    }

    // Returns 0 on success, 2 for bad input and 3 when the result cannot be made or delivered. The
    // order of the steps matters, as each setup layer overrides the one before.
    int runRenderCommand (const juce::StringArray& args, std::ostream& out, std::ostream& err, bool interactive)
    {
        const auto parsed = parseRenderArguments (args);
        const auto& options = parsed.options;

        // Looked at before the parser's error, so that a request for help is answered even if the
        // parser also reports one.
        if (options.help)
        {
            out << renderUsage();
            return 0;
        }

        // the exit status tells a script what kind of thing went wrong: what it was asked
        // (arguments, the files it reads) or where the result was to go
        enum ExitStatus
        {
            badInput = 2,
            cannotWrite = 3
        };

        const auto fail = [&err] (ExitStatus status, const juce::String& message) {
            err << "zirod-render: " << message << "\n";
            return (int) status;
        };

        if (parsed.error.isNotEmpty())
            return fail (badInput, parsed.error);

        if (options.listPresets)
        {
            out << presetListing();
            return 0;
        }

        ZereRiserProcessor processor;

        if (options.seed.has_value())
            processor.setVoiceSeeds (*options.seed);

        if (options.presetName.isNotEmpty())
        {
            const auto* preset = findFactoryPreset (options.presetName);

            if (preset == nullptr)
                return fail (badInput, "no factory preset is called '" + options.presetName + "' (see --list-presets)");

            if (auto refusal = applyPreset (*preset, processor); refusal.isNotEmpty())
                return fail (badInput, "the factory preset '" + preset->name + "' does not load: " + refusal);
        }

        if (options.stateFile != juce::File())
            if (auto error = loadStateFile (processor, options.stateFile); error.isNotEmpty())
                return fail (badInput, error);

        if (options.curveText.has_value())
        {
            riser::CurveShape curve;

            // The curve is read into a local object first, so text that cannot be read does not
            // touch the processor.
            if (auto error = readCurveArgument (*options.curveText, curve); error.isNotEmpty())
                return fail (badInput, "--curve: " + error);

            processor.setCurve (curve);

            // the processor repairs what it cannot play; a curve it changed is not the one asked for
            if (curveToText (processor.getCurve()) != curveToText (curve))
                return fail (badInput, "--curve: the instrument cannot play '" + *options.curveText + "' as given");

            // Setting the curve does not by itself select it here, so the mode is switched as
            // well. It goes through applySetting and is refused if no choice has this name.
            if (auto error = applySetting (processor, zirod::idOf (zirod::Param::curveMode), "Gezeichnet"); error.isNotEmpty())
                return fail (badInput, "--curve: " + error);
        }

        // Comes last, so a single setting wins over the preset, the state file and the curve mode
        // chosen above. The first refusal ends the command before anything is rendered.
        for (const auto& [id, value] : options.settings)
            if (auto error = applySetting (processor, id, value); error.isNotEmpty())
                return fail (badInput, error);

        Performance performance;

        if (options.midiFile != juce::File())
        {
            if (auto error = readMidiFile (options.midiFile, performance); error.isNotEmpty())
                return fail (badInput, error);
        }
        else
        {
            // The same fallback of 120 as in play, so the length of the note and the tempo
            // reported to the processor agree.
            const double tempo = options.tempo.value_or (120.0);
            // Read after the settings were applied, so that a length given there counts. The
            // parameter holds its index as a float, hence the rounding.
            const auto lengthIndex = juce::roundToInt (processor.parameters().plain (zirod::Param::length));
            const double seconds = riser::lengthInSeconds (lengthIndex, tempo, options.numerator, options.denominator);
            performance = singleNote (options, seconds);
        }

        const bool showProgress = interactive && ! options.quiet;
        juce::MemoryBlock wav;
        juce::String wavError;
        // The callback is passed in any case and decides for itself whether to draw.
        const auto result = bounceToWav (processor, performance, options, wav, wavError, [&] (double fraction) {
            if (showProgress)
                drawProgressBar (err, fraction);
        });

        if (showProgress)
        {
            // The take often ends before or after the expected length, so the bar is brought to
            // its end here.
            drawProgressBar (err, 1.0);
            err << "\n";
        }

        // Checked before delivery, so an incomplete file does not replace one that is already
        // there.
        if (wavError.isNotEmpty())
            return fail (cannotWrite, wavError);

        // with the sound on standard output, the summary goes with the messages
        const bool toStandardOutput = namesStandardOutput (options.output);

        // The summary follows a successful delivery, so it never claims a file that was not
        // written.
        if (auto error = deliverOutput (wav, options.output, out); error.isNotEmpty())
            return fail (cannotWrite, error);
        auto& summary = toStandardOutput ? err : out;

        // Being quiet drops the summary and the progress bar, while errors still go to `err`.
        if (! options.quiet)
        {
            summary << "zirod-render: wrote "
                    << (toStandardOutput ? juce::String ("standard output")
                                         : juce::File::getCurrentWorkingDirectory().getChildFile (options.output).getFullPathName())
                    << ": " << juce::String (result.seconds, 2) << " s, "
                    << juce::String (options.sampleRate, 0) << " Hz, "
                    << (options.bitDepth == 32 ? juce::String ("32-bit float") : juce::String (options.bitDepth) + "-bit")
                    << ", peak " << decibelText (result.peak)
                    << ", RMS " << decibelText (result.rms)
                    << (result.hitMaxLength ? " (cut at --max-seconds)" : "") << "\n";
        }

        return 0;
    }

}   // namespace zirod
