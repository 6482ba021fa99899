// Counts every heap allocation made while processBlock runs. The counter replaces the
// global allocation functions (or listens to a sanitizer's allocator), so this is a test
// program of its own.

#include "AllocationCounter.h"
#include "ProcessorFixture.h"

using zirod::test::startCountingAllocations;
using zirod::test::stopCountingAllocations;

namespace
{
    /** Runs one block with the allocation counter on; returns the count. */
    long allocationsIn (PreparedProcessor& f, int numSamples, juce::MidiBuffer& midi)
    {
        f.buffer.setSize (2, numSamples, false, false, true);
        startCountingAllocations();
        f.processor.processBlock (f.buffer, midi);
        return stopCountingAllocations();
    }
}

TEST (AudioThread, TheCounterSeesAnAllocation)
{
    startCountingAllocations();
    int* volatile p = new int (3);   // volatile: the compiler may not leave the allocation out
    juce::HeapBlock<float> block (100);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    const long allocations = stopCountingAllocations();
    delete p;
    EXPECT_GE (allocations, 3);
}

// The voices side by side in the lanes (where the processor has AVX2 and FMA) and voice by voice.
class AudioThreadPaths : public ::testing::TestWithParam<riser::VoiceBank::Path>
{};

TEST_P (AudioThreadPaths, ProcessBlockAllocatesNothing)
{
    PreparedProcessor f (48000.0, 512);
    f.processor.setVoicePath (GetParam());

    if (GetParam() == riser::VoiceBank::Path::Lanes && ! riser::VoiceBank::processorHasLanes())
        GTEST_SKIP() << "this processor has no AVX2 and FMA for the lanes";

    ASSERT_EQ (f.processor.voicePath(), GetParam());
    FakePlayHead playHead;
    playHead.setTempo (128.0);
    playHead.setTimeSignature (7, 8);
    f.processor.setPlayHead (&playHead);
    setPlainValue (f.processor, "play", 0.0f);   // hold: the voices keep sounding

    // MIDI buffers with room for what the keyboard state merges in, as a host's have
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    for (int note = 0; note < 8; ++note)
        midi.addEvent (juce::MidiMessage::noteOn (1 + note, 48 + 3 * note, 0.9f), 16 * note);

    EXPECT_EQ (allocationsIn (f, 512, midi), 0);

    auto& params = f.processor.getParameters();
    long total = 0;

    for (int block = 0; block < 400; ++block)
    {
        // automation, a curve edit and the on-screen keyboard between blocks
        auto* param = params[block % params.size()];
        param->setValueNotifyingHost (std::fmod (param->getValue() + 0.37f, 1.0f));

        if (block % 50 == 10)
        {
            riser::CurveShape curve;
            curve.numPoints = 3;
            curve.x[1] = 0.5f;
            curve.y[1] = (float) (block % 7) / 7.0f;
            curve.bend[0] = 0.5f;
            f.processor.setCurve (curve);
            setPlainValue (f.processor, "curveMode", 1.0f);
        }

        if (block % 40 == 20)
            f.processor.keyboardState.noteOn (1, 30 + block % 60, 0.7f);

        if (block % 40 == 30)
            f.processor.keyboardState.allNotesOff (1);

        midi.clear();

        if (block % 25 == 5)
        {
            midi.addEvent (juce::MidiMessage::noteOn (2, 60 + block % 30, 0.8f), 7);
            midi.addEvent (juce::MidiMessage::pitchWheel (2, block * 40 % 16384), 100);
            midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, block % 128), 200);
        }

        total += allocationsIn (f, 32 + (block * 97) % 1024, midi);
    }

    EXPECT_EQ (total, 0);
    EXPECT_GT (f.processor.sweepPosition.load(), -1.0f) << "the voices were sounding";
    f.processor.setPlayHead (nullptr);
}

INSTANTIATE_TEST_SUITE_P (AudioThread, AudioThreadPaths,
                          ::testing::Values (riser::VoiceBank::Path::Lanes, riser::VoiceBank::Path::Scalar),
                          [] (const auto& info) { return info.param == riser::VoiceBank::Path::Lanes ? "Lanes" : "VoiceByVoice"; });
