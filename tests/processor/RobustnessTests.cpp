/*
 * Drives the whole processor with extreme, random and invalid input. It asks little of the output:
 * each sample finite and within +-1 and, in the tests that check for it, some sound. checkedPeak
 * judges every rendered block, and chord supplies the notes. The peak is gathered over many
 * blocks, because a single one may still be quiet. The random tests use fixed seeds, so a failure
 * can be repeated with the same standard library.
 */
#include "ProcessorFixture.h"

#include <cmath>
#include <limits>
#include <random>

namespace
{
    /** Every sample finite and within +-1; returns the loudest magnitude. */
    float checkedPeak (const juce::AudioBuffer<float>& buffer)
    {
        float peak = 0.0f;

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float s = buffer.getSample (ch, i);
                EXPECT_TRUE (std::isfinite (s) && std::abs (s) <= 1.0f) << "channel " << ch << " sample " << i << ": " << s;

                // Returns a value above the limit, so that callers can stop on a peak over 1.0,
                // and does so at the first bad sample to keep the log short. Without this a NaN
                // would be lost: std::max keeps the old peak when the comparison with NaN is
                // false.
                if (! (std::isfinite (s) && std::abs (s) <= 1.0f))
                    return 2.0f;

                peak = std::max (peak, std::abs (s));
            }
        }

        return peak;
    }

    // Stacks notes five semitones apart, all at one sample position. The highest is lowest + 5 *
    // (count - 1) and must not exceed 127: chord (92, 8) ends exactly there.
    juce::MidiBuffer chord (int lowest, int count, int sample = 0, int channel = 1)
    {
        juce::MidiBuffer midi;

        for (int i = 0; i < count; ++i)
            midi.addEvent (juce::MidiMessage::noteOn (channel, lowest + 5 * i, (uint8_t) 100), sample);

        return midi;
    }
}

TEST (Robustness, ABlockBeforeAnyPrepareStaysSilentAndSafe)
{
    ZereRiserProcessor processor;
    // JUCE leaves the samples of a new buffer undefined, so the peak of 0 below requires
    // processBlock to clear them even when unprepared.
    juce::AudioBuffer<float> buffer (2, 512);
    auto midi = chord (48, 8);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (checkedPeak (buffer), 0.0f);

    // once prepared, the same notes sound
    processor.setPlayConfigDetails (0, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    midi = chord (48, 8);
    float peak = 0.0f;

    for (int block = 0; block < 20; ++block)
    {
        processor.processBlock (buffer, midi);
        // The notes go in with the first block only; otherwise each block would start the chord
        // again.
        midi.clear();
        peak = std::max (peak, checkedPeak (buffer));
    }

    EXPECT_GT (peak, 0.01f);
}

TEST (Robustness, BlockSizesAndRatesFromEdgeToEdge)
{
    for (double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        // A single sample, a very long block, and an odd length that divides none of the rates'
        // usual block sizes.
        for (int blockSize : { 1, 8192, 333 })
        {
            SCOPED_TRACE ("rate " + std::to_string ((int) rate) + " block " + std::to_string (blockSize));
            PreparedProcessor f (rate, blockSize);
            setPlainValue (f.processor, "length", 5.0f);   // "1/8": a quarter of a second
            setPlainValue (f.processor, "rough", 1.0f);
            setPlainValue (f.processor, "resonance", 1.0f);
            setPlainValue (f.processor, "tone", 1.0f);

            // 0.6 s is more than twice the quarter-second length set above, so the run goes well
            // past the end of the first riser.
            const int total = (int) (rate * 0.6);
            float peak = 0.0f;
            int notesPlayed = 0;

            for (int done = 0; done < total; done += blockSize)
            {
                juce::MidiBuffer midi;

                // a new chord every tenth of a second, low notes and high
                if (done / (int) (rate * 0.1) >= notesPlayed)
                {
                    // Chords alternate between notes 0 to 35 and 92 to 127, the two ends of the
                    // MIDI range. At 44100 Hz they fall due every 4410 samples; a longer block
                    // still gets just one, because the condition is tested once per block.
                    midi = chord (notesPlayed % 2 == 0 ? 0 : 92, 8);
                    ++notesPlayed;
                }

                peak = std::max (peak, checkedPeak (f.run (blockSize, midi)));
                // Ends the test at the first bad block. With one-sample blocks at 192 kHz there
                // are about 115,000 of them, each of which could report a failure.
                ASSERT_LE (peak, 1.0f);
            }

            EXPECT_GT (peak, 0.01f);
        }
    }
}

TEST (Robustness, ARateChangeInTheMiddleOfARiser)
{
    PreparedProcessor f (44100.0, 512);
    f.run (512, chord (40, 8));

    // About a quarter of a second, well short of the default length of one bar at 120 BPM, so the
    // rate changes while the riser is still under way.
    for (int i = 0; i < 20; ++i)
        checkedPeak (f.run (512));

    for (double rate : { 192000.0, 22050.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        f.processor.setPlayConfigDetails (0, 2, rate, 512);
        f.processor.prepareToPlay (rate, 512);
        // Preparing ends the notes that were sounding, so each rate needs a chord of its own to be
        // heard.
        float peak = checkedPeak (f.run (512, chord (50, 4)));

        for (int i = 0; i < 40; ++i)
            peak = std::max (peak, checkedPeak (f.run (512)));

        EXPECT_GT (peak, 0.01f);
    }
}

TEST (Robustness, EveryMessageOnEveryChannel)
{
    PreparedProcessor f (48000.0, 64);
    std::mt19937 random (2024);

    for (int block = 0; block < 2000; ++block)
    {
        juce::MidiBuffer midi;

        for (int e = 0; e < 6; ++e)
        {
            const int channel = 1 + (int) (random() % 16);
            // As a controller number this also reaches 120 to 127, which MIDI reserves for channel
            // mode messages such as all sound off.
            const int number = (int) (random() % 128);
            const int value = (int) (random() % 128);
            // Positions need no sorting here, since MidiBuffer inserts each event by its position.
            const int at = (int) (random() % 64);

            switch (random() % 8)
            {
                case 0: midi.addEvent (juce::MidiMessage::noteOn (channel, number, (uint8_t) value), at); break;
                case 1: midi.addEvent (juce::MidiMessage::noteOff (channel, number, (uint8_t) value), at); break;
                case 2: midi.addEvent (juce::MidiMessage::controllerEvent (channel, number, value), at); break;
                case 3: midi.addEvent (juce::MidiMessage::aftertouchChange (channel, number, value), at); break;
                case 4: midi.addEvent (juce::MidiMessage::channelPressureChange (channel, value), at); break;
                case 5: midi.addEvent (juce::MidiMessage::pitchWheel (channel, (int) (random() % 16384)), at); break;
                // A note-on with velocity 0 counts as a note-off in MIDI.
                case 6: midi.addEvent (juce::MidiMessage::noteOn (channel, number, 0.0f), at); break;
                default: midi.addEvent (juce::MidiMessage::allNotesOff (channel), at); break;
            }
        }

        // The failure is already recorded inside checkedPeak; returning only spares the remaining
        // blocks.
        if (checkedPeak (f.run (64, midi)) > 1.0f)
            return;
    }
}

TEST (Robustness, RandomAutomationOfEveryParameterWithNotes)
{
    // minutes of audio in random blocks, with every parameter, the curve, the host's
    // tempo and the notes changing at random
    std::mt19937 random (1234567);
    const auto uniform = [&random] { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); };

    const double rates[] = { 22050.0, 44100.0, 48000.0 };
    const double secondsPerRate = 40.0;
    float peak = 0.0f;

    for (double rate : rates)
    {
        SCOPED_TRACE (rate);
        // Prepared for 4096 samples, the longest block drawn below, so no block exceeds what the
        // processor was told to expect.
        PreparedProcessor f (rate, 4096);
        FakePlayHead playHead;
        f.processor.setPlayHead (&playHead);
        auto& params = f.processor.getParameters();

        for (double done = 0.0; done < secondsPerRate * rate;)
        {
            const int blockSize = 1 + (int) (random() % 4096);

            // With 22 parameters at a chance of 5 % each, about one changes per block.
            for (auto* param : params)
                if (uniform() < 0.05f)
                    param->setValueNotifyingHost (uniform());

            if (uniform() < 0.02f)
            {
                riser::CurveShape curve;
                // Gives 2 to 32 points. Their x values are left unsorted and need not begin at 0
                // or end at 1, so setCurve also receives shapes that are out of order.
                curve.numPoints = 2 + (int) (random() % 31);

                for (int i = 0; i < curve.numPoints; ++i)
                {
                    curve.x[i] = uniform();
                    curve.y[i] = uniform();
                    curve.bend[i] = uniform() * 2.0f - 1.0f;
                }

                f.processor.setCurve (curve);
            }

            if (uniform() < 0.02f)
            {
                // In about one of five changes the play head reports no position at all. Tempos
                // run from 0 up to 300 BPM, and metres have 1 to 12 beats over 1, 2, 4, 8 or 16.
                playHead.hasPosition = uniform() < 0.8f;
                playHead.setTempo (uniform() * 300.0);
                playHead.setTimeSignature (1 + (int) (random() % 12), 1 << (random() % 5));
            }

            juce::MidiBuffer midi;

            for (int e = 0; e < 3; ++e)
            {
                if (uniform() < 0.1f)
                {
                    // The remainder keeps the event inside this block, whose length changes every
                    // time.
                    const int at = (int) (random() % (uint32_t) blockSize);
                    const int note = (int) (random() % 128);

                    if (uniform() < 0.6f)
                        midi.addEvent (juce::MidiMessage::noteOn (1 + (int) (random() % 16), note, uniform()), at);
                    else
                        midi.addEvent (juce::MidiMessage::noteOff (1 + (int) (random() % 16), note), at);
                }
            }

            if (uniform() < 0.02f)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, (int) (random() % 16384)), 0);

            const float blockPeak = checkedPeak (f.run (blockSize, midi));
            ASSERT_LE (blockPeak, 1.0f);
            peak = std::max (peak, blockPeak);
            done += blockSize;
        }

        // playHead is declared after f and so is destroyed first; the processor has to let go of
        // the pointer before that.
        f.processor.setPlayHead (nullptr);
    }

    EXPECT_GT (peak, 0.1f);
}

TEST (Robustness, ANonFiniteValueFromTheHostLeavesTheSoundFinite)
{
    // a host (or an LV2 patch message, or a damaged project) that sends NaN or infinity:
    // the framework clamps infinities into the range but lets NaN through to the parameter
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // Serves only to list the parameter IDs. Every case below gets a fresh processor, so one bad
    // value cannot hide or cause the failure of the next.
    const ZereRiserProcessor layout;

    for (auto* param : layout.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->paramID;

        for (const float bad : { nan, inf, -inf })
        {
            SCOPED_TRACE (id + " set to " + juce::String (bad));

            PreparedProcessor f (48000.0, 512);
            // Set after preparing, so the value arrives while the processor is ready to play, as
            // live automation would.
            f.processor.apvts.getParameter (id)->setValueNotifyingHost (bad);

            auto midi = chord (48, 3);
            float peak = 0.0f;

            for (int block = 0; block < 40; ++block)
            {
                peak = std::max (peak, checkedPeak (f.run (512, midi)));
                midi.clear();
            }

            EXPECT_LE (peak, 1.0f) << "a sample was not finite or beyond full scale";
            // Only more than 0 is asked, because an extreme may be quiet: minus infinity, for
            // instance, puts "gain" at its lower end of -24 dB.
            EXPECT_GT (peak, 0.0f) << "the chord sounds";
            // Checked separately, since the samples could be finite while the reported length is
            // not.
            EXPECT_TRUE (std::isfinite (f.processor.currentLengthSeconds()));
        }
    }
}
