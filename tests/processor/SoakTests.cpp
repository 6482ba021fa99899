// A host session in fast motion: one processor driven from four threads at once, the
// way a DAW drives it for hours.
//
//  - the audio thread renders blocks of random sizes with random MIDI on all channels
//    (notes, pitch wheel, pedals, controllers), under a play head that reports odd
//    tempos and time signatures, and now and then prepares again at another rate;
//  - an automation thread moves every parameter with setValueNotifyingHost, as hosts
//    do from their own threads;
//  - a saving thread saves the state over and over, as hosts do from a thread of
//    their own for autosave;
//  - the message thread (this one) opens and closes the editor, paints it, draws
//    curves through setCurve, plays the on-screen keyboard, saves and loads state
//    (now and then a damaged block), and once stalls on purpose.
//
// Every sample must be finite and within +-1, the audio thread must allocate nothing
// and keep rendering while the message thread is stalled, the published values must
// stay in their ranges, every state saved along the way must read back whole, and the
// state saved at the end must load into a fresh instance unchanged.
//
// ZIROD_SOAK_BLOCKS and ZIROD_SOAK_SEED run it longer or with another seed.
// Counting allocations replaces the global allocator, so this is a program of its own.

#include "AllocationCounter.h"
#include "ProcessorFixture.h"
#include "RiserDisplay.h"
#include "StateReader.h"
#include "TarnLookAndFeel.h"
#include "editor/XErrors.h"
#include "editor/Rendering.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    long environmentNumber (const char* name, long fallback)
    {
        if (const char* text = std::getenv (name))
            return std::strtol (text, nullptr, 10);

        return fallback;
    }

    const long kBlocks = environmentNumber ("ZIROD_SOAK_BLOCKS", 6000);
    const auto kSeed = (uint32_t) environmentNumber ("ZIROD_SOAK_SEED", 20240611);

    constexpr std::array<double, 7> kRates { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0, 8000.0 };
    constexpr std::array<int, 6> kMaxBlockSizes { 64, 128, 256, 512, 1024, 2048 };
    constexpr int kLargestBlock = 2048;

    // what hosts report: sensible, absent, nonsensical and unreadable tempos and metres
    constexpr std::array<double, 9> kHostTempos { 120.0, 87.5, 174.0, 0.0, 0.5, 1.0, 15.0, 999.0, 1.0e9 };
    constexpr std::array<std::array<int, 2>, 9> kHostMetres { { { 4, 4 }, { 3, 4 }, { 7, 8 }, { 0, 0 }, { -3, 4 }, { 1, 1 }, { 13, 16 }, { 4, 0 }, { 99, 1 } } };

    constexpr int kStallMilliseconds = 400;

    /** What the audio thread found, read by the test once it has finished. */
    struct AudioReport
    {
        long blocks = 0;
        long soundingBlocks = 0;
        long badSamples = 0;
        float firstBadValue = 0.0f;
        long firstBadBlock = -1;
        long allocations = 0;
        long firstAllocatingBlock = -1;
        long leftoverMidi = 0;
        long prepares = 0;
        long blocksDuringStall = 0;
        double longestBlockDuringStall = 0.0;   // seconds
        double longestBlock = 0.0;
    };

    /** The host's audio thread: prepares, then renders blocks until the count is reached. */
    class AudioThread
    {
    public:
        AudioThread (ZereRiserProcessor& p, uint32_t seed) : processor (p), random (seed) {}

        void run (long numBlocks)
        {
            buffer.setSize (2, kLargestBlock);
            midi.ensureSize (8192);   // hosts hand over buffers with room in them
            prepare();

            for (long block = 0; block < numBlocks; ++block)
            {
                if (block > 0 && chance (1.0 / 400.0))
                    prepare();

                playHeadForBlock();
                const int numSamples = chance (0.01) ? 0 : pick (1, maxBlockSize);
                buffer.setSize (2, numSamples, false, false, true);
                midiForBlock (numSamples);

                const bool stalled = stallActive.load();
                const auto started = Clock::now();

                zirod::test::startCountingAllocations();
                processor.processBlock (buffer, midi);
                const long allocated = zirod::test::stopCountingAllocations();

                const double seconds = std::chrono::duration<double> (Clock::now() - started).count();
                report.longestBlock = std::max (report.longestBlock, seconds);

                // a block that starts during the stall must not wait for its end
                if (stalled)
                {
                    ++report.blocksDuringStall;
                    report.longestBlockDuringStall = std::max (report.longestBlockDuringStall, seconds);
                }

                if (allocated > 0 && report.firstAllocatingBlock < 0)
                    report.firstAllocatingBlock = block;

                report.allocations += allocated;
                report.leftoverMidi += midi.getNumEvents();
                checkSamples (block);
                report.blocks = block + 1;
                blocksDone.store (block + 1);
            }

            processor.setPlayHead (nullptr);
        }

        AudioReport report;
        std::atomic<long> blocksDone { 0 };
        std::atomic<bool> stallActive { false };

    private:
        bool chance (double probability) { return std::uniform_real_distribution<double> (0.0, 1.0) (random) < probability; }
        int pick (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }

        template <typename Table>
        auto pickFrom (const Table& table)
        {
            return table[(size_t) pick (0, (int) table.size() - 1)];
        }

        // as a host does when the device changes: on the audio thread, never during a block
        void prepare()
        {
            const double rate = report.prepares == 0 ? 48000.0 : pickFrom (kRates);
            maxBlockSize = report.prepares == 0 ? 512 : pickFrom (kMaxBlockSizes);
            processor.setRateAndBufferSizeDetails (rate, maxBlockSize);
            processor.prepareToPlay (rate, maxBlockSize);
            ++report.prepares;
        }

        void playHeadForBlock()
        {
            if (chance (0.05))
            {
                processor.setPlayHead (chance (0.5) ? nullptr : &playHead);
                playHead.hasPosition = chance (0.8);
            }

            if (chance (0.05))
            {
                playHead.position = {};

                if (chance (0.7))
                    playHead.setTempo (pickFrom (kHostTempos));

                if (chance (0.7))
                {
                    const auto metre = pickFrom (kHostMetres);
                    playHead.setTimeSignature (metre[0], metre[1]);
                }
            }
        }

        void midiForBlock (int numSamples)
        {
            midi.clear();

            if (numSamples == 0)
                return;

            const int numEvents = chance (0.6) ? 0 : pick (1, 8);

            for (int e = 0; e < numEvents; ++e)
            {
                const int channel = pick (1, 16);
                const int position = pick (0, numSamples - 1);
                const int kind = pick (0, 99);
                juce::MidiMessage message;

                if (kind < 40)
                    message = juce::MidiMessage::noteOn (channel, pick (0, 127), (uint8_t) pick (0, 127));
                else if (kind < 70)
                    message = juce::MidiMessage::noteOff (channel, pick (0, 127), (uint8_t) pick (0, 127));
                else if (kind < 82)
                    message = juce::MidiMessage::pitchWheel (channel, pick (0, 16383));
                else if (kind < 88)
                    message = juce::MidiMessage::controllerEvent (channel, chance (0.5) ? 64 : 66, chance (0.5) ? 127 : 0);
                else if (kind < 92)
                    message = juce::MidiMessage::controllerEvent (channel, pick (0, 127), pick (0, 127));
                else if (kind < 94)
                    message = juce::MidiMessage::allNotesOff (channel);
                else if (kind < 95)
                    message = juce::MidiMessage::allSoundOff (channel);
                else if (kind < 97)
                    message = juce::MidiMessage::aftertouchChange (channel, pick (0, 127), pick (0, 127));
                else if (kind < 99)
                    message = juce::MidiMessage::channelPressureChange (channel, pick (0, 127));
                else
                    message = juce::MidiMessage::programChange (channel, pick (0, 127));

                midi.addEvent (message, position);
            }
        }

        void checkSamples (long block)
        {
            bool sounding = false;

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                const float* data = buffer.getReadPointer (ch);

                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    sounding = sounding || data[i] != 0.0f;

                    if (std::isfinite (data[i]) && std::abs (data[i]) <= 1.0f)
                        continue;

                    if (report.badSamples++ == 0)
                    {
                        report.firstBadValue = data[i];
                        report.firstBadBlock = block;
                    }
                }
            }

            if (sounding)
                ++report.soundingBlocks;
        }

        ZereRiserProcessor& processor;
        std::mt19937 random;
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
        FakePlayHead playHead;
        int maxBlockSize = 512;
    };

    /** The host's automation: every parameter, from a thread of its own, with gestures.
        Each gesture holds the pause lock, so that the message thread can wait for a pause. */
    void automate (ZereRiserProcessor& processor, uint32_t seed, const std::atomic<bool>& stop, std::mutex& pause)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        auto& params = processor.getParameters();
        const auto count = (int) params.size();

        while (! stop.load())
        {
            auto* param = params[std::uniform_int_distribution<int> (0, count - 1) (random)];
            const int steps = std::uniform_int_distribution<int> (1, 6) (random);

            {
                const std::lock_guard<std::mutex> gesture (pause);
                param->beginChangeGesture();

                for (int i = 0; i < steps; ++i)
                {
                    // the ends of the range too, and a little beyond them, as a sloppy host sends
                    const float r = unit (random);
                    const float value = r < 0.1f ? 0.0f : r < 0.2f ? 1.0f
                        : r < 0.23f                                ? -0.25f
                        : r < 0.26f                                ? 1.25f
                                                                   : unit (random);
                    param->setValueNotifyingHost (value);
                }

                param->endChangeGesture();
            }

            std::this_thread::sleep_for (std::chrono::microseconds (50));
        }
    }

    /** What the saving thread found. */
    struct SaveReport
    {
        long saves = 0;
        long unreadable = 0;
        juce::String firstUnreadable;
    };

    /** The host saving the project from a thread of its own, as hosts do for autosave and
        undo snapshots, while the editor draws curves and loads states on the message thread.
        Every block it saves must read back as a whole state. */
    void saveFromHostThread (ZereRiserProcessor& processor, const std::atomic<bool>& stop, SaveReport& report)
    {
        // not the live tree's type: a load on the message thread replaces that tree
        const juce::Identifier stateType ("ZERUZIZIR");

        while (! stop.load())
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            ++report.saves;

            const auto reading = zirod::readStateBlock (block.getData(), block.getSize(), stateType, zirod::parameterIds());
            const bool whole = reading.accepted() && reading.tree.hasProperty ("drawnCurve")
                && reading.tree.getNumChildren() == (int) processor.getParameters().size();

            if (! whole && report.unreadable++ == 0)
                report.firstUnreadable = block.toString().substring (0, 300);

            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }

    /** Opens the processor's editor as a host's window does, or closes it.

        JUCE 7.0.5 walks the processor's listener list without its lock whenever a parameter
        notifies (AudioProcessorParameter::beginChangeGesture, sendValueChangedMessageToListeners),
        and its generic editor adds and removes processor listeners as it opens and closes: with
        that editor, opening or closing during automation is a use-after-free inside the
        framework. So the generic editor opens and closes in a pause of the automation; any
        other editor (one that registers no processor listener) opens and closes amid it.
    */
    struct EditorWindow
    {
        ZereRiserProcessor& processor;
        std::mutex& automationPause;
        juce::AudioProcessorEditor* editor = nullptr;
        bool genericEditor = true;   // until the first one shows what createEditor makes

        void open (bool onDesktop)
        {
            std::unique_lock<std::mutex> pause (automationPause, std::defer_lock);

            if (genericEditor)
                pause.lock();

            editor = processor.createEditorIfNeeded();
            genericEditor = dynamic_cast<juce::GenericAudioProcessorEditor*> (editor) != nullptr;

            if (editor != nullptr && onDesktop)
            {
                editor->addToDesktop (0);
                editor->setVisible (true);
            }
        }

        void close()
        {
            std::unique_lock<std::mutex> pause (automationPause, std::defer_lock);

            if (genericEditor)
                pause.lock();

            // as the framework's plugin wrappers close it: the processor forgets the
            // editor before it goes
            if (editor != nullptr)
                processor.editorBeingDeleted (editor);

            delete editor;
            editor = nullptr;
        }
    };

    ::testing::AssertionResult isPublishedPosition (float p)
    {
        // -1 when silent, the progress 0..1 while sounding, 2..3 in the release
        if (p == -1.0f || (p >= 0.0f && p <= 1.0f) || (p >= 2.0f && p <= 3.0f))
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "sweep position " << p;
    }

    ::testing::AssertionResult isWholeNoteIn (float note, float low, float high)
    {
        if (std::isfinite (note) && note == std::round (note) && note >= low && note <= high)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "note " << note << " outside " << low << ".." << high;
    }

    ::testing::AssertionResult isSanitisedCurve (const riser::CurveShape& c)
    {
        if (c.numPoints < 2 || c.numPoints > riser::CurveShape::kMaxPoints)
            return ::testing::AssertionFailure() << c.numPoints << " points";

        if (c.x[0] != 0.0f || c.x[c.numPoints - 1] != 1.0f)
            return ::testing::AssertionFailure() << "ends at x " << c.x[0] << " and " << c.x[c.numPoints - 1];

        for (int i = 0; i < c.numPoints; ++i)
        {
            const bool inOrder = i == 0 || c.x[i] >= c.x[i - 1];

            if (! (inOrder && c.y[i] >= 0.0f && c.y[i] <= 1.0f && c.bend[i] >= -1.0f && c.bend[i] <= 1.0f))
                return ::testing::AssertionFailure() << "point " << i << ": " << c.x[i] << " " << c.y[i] << " " << c.bend[i];
        }

        return ::testing::AssertionSuccess();
    }

    /** What the editor reads from the processor, each value in its range. */
    void checkPublishedValues (ZereRiserProcessor& p, int32_t& lastCurveVersion)
    {
        EXPECT_TRUE (isPublishedPosition (p.sweepPosition.load()));
        EXPECT_TRUE (isWholeNoteIn (p.sweepStartNote.load(), 0.0f, 127.0f));
        // octaves away from a note 0..127, or a target note 24..108
        EXPECT_TRUE (isWholeNoteIn (p.sweepEndNote.load(), -72.0f, 199.0f));

        const float bpm = p.currentBpm.load();
        EXPECT_TRUE (std::isfinite (bpm) && bpm > 1.0f) << "tempo " << bpm;
        EXPECT_GE (p.timeSigNumerator.load(), 1);
        EXPECT_GE (p.timeSigDenominator.load(), 1);

        const int32_t version = p.curveVersion.load();
        EXPECT_GE (version, lastCurveVersion);
        lastCurveVersion = version;

        const double seconds = p.currentLengthSeconds();
        EXPECT_TRUE (std::isfinite (seconds) && seconds > 0.0) << seconds << " s";

        const auto params = p.readParams();
        EXPECT_TRUE (params.noise >= 0 && params.noise <= 6 && (int) params.filter >= 0 && (int) params.filter <= 2
                     && (int) params.direction >= 0 && (int) params.direction <= 2 && params.octaves >= 1 && params.octaves <= 6
                     && params.target >= 24 && params.target <= 108);
        EXPECT_TRUE (params.cutoff >= 20.0f && params.cutoff <= 20000.0f && params.release >= 0.01f && params.release <= 6.0f
                     && params.tracking >= 0.0f && params.tracking <= 2.0f && params.curve >= -1.0f && params.curve <= 1.0f);

        EXPECT_TRUE (isSanitisedCurve (p.getCurve()));
    }

    /** Every curve display inside a component, wherever the editor keeps it. */
    void findDisplays (juce::Component& c, std::vector<RiserDisplay*>& found)
    {
        if (auto* display = dynamic_cast<RiserDisplay*> (&c))
            found.push_back (display);

        for (auto* child : c.getChildren())
            findDisplays (*child, found);
    }

    void checkDisplay (RiserDisplay& d)
    {
        EXPECT_TRUE (isPublishedPosition (d.progress));
        EXPECT_TRUE (std::isfinite (d.getStartNote()) && std::isfinite (d.getTargetNote()));
    }

    /** A curve as an editor or a damaged state might hand it over: any count, any numbers. */
    riser::CurveShape randomCurve (std::mt19937& random)
    {
        std::uniform_real_distribution<float> wide (-0.5f, 1.5f);
        std::uniform_int_distribution<int> odds (0, 49);
        const auto odd = [&] {
            constexpr std::array<float, 4> values { std::numeric_limits<float>::quiet_NaN(),
                                                    std::numeric_limits<float>::infinity(),
                                                    -std::numeric_limits<float>::infinity(), 1.0e30f };
            return values[(size_t) std::uniform_int_distribution<int> (0, 3) (random)];
        };

        riser::CurveShape c;
        c.numPoints = std::uniform_int_distribution<int> (-1, riser::CurveShape::kMaxPoints + 2) (random);

        for (int i = 0; i < riser::CurveShape::kMaxPoints; ++i)
        {
            c.x[i] = odds (random) == 0 ? odd() : (float) i / 31.0f + wide (random) * 0.05f;
            c.y[i] = odds (random) == 0 ? odd() : wide (random);
            c.bend[i] = odds (random) == 0 ? odd() : 2.0f * wide (random) - 1.0f;
        }

        return c;
    }

    /** A saved block with a few bytes changed, cut short or with its length field wrong. */
    juce::MemoryBlock damaged (const juce::MemoryBlock& block, std::mt19937& random)
    {
        juce::MemoryBlock copy (block);
        auto* bytes = static_cast<uint8_t*> (copy.getData());
        const auto size = (int) copy.getSize();
        std::uniform_int_distribution<int> position (0, size - 1);

        switch (std::uniform_int_distribution<int> (0, 2) (random))
        {
            case 0:
                for (int i = 0; i < 4; ++i)
                    bytes[position (random)] = (uint8_t) std::uniform_int_distribution<int> (0, 255) (random);
                break;

            case 1:
                copy.setSize ((size_t) position (random));
                break;

            default:
                if (size >= 8)
                    bytes[4 + std::uniform_int_distribution<int> (0, 3) (random)] ^= 0x5a;
                break;
        }

        return copy;
    }

    juce::String describe (const juce::MemoryBlock& state)
    {
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
            return xml->toString (juce::XmlElement::TextFormat().singleLine());

        return "(no XML)";
    }
}

TEST (Soak, AHostSessionFromFourThreads)
{
    // the editor's windows open without a window manager, as a host's plugin window would
    ignoreXErrorsAsTheAppDoes();

    ZereRiserProcessor processor;
    processor.setPlayConfigDetails (0, 2, 48000.0, 512);

    // the voices render side by side in the lanes wherever the processor has them
    EXPECT_EQ (processor.voicePath(), riser::VoiceBank::processorHasLanes() ? riser::VoiceBank::Path::Lanes : riser::VoiceBank::Path::Scalar);

    std::mt19937 random (kSeed);
    AudioThread audio (processor, kSeed + 1);
    std::atomic<bool> stopAutomation { false };
    std::mutex automationPause;

    std::thread audioThread ([&] { audio.run (kBlocks); });
    std::thread automationThread ([&] { automate (processor, kSeed + 2, stopAutomation, automationPause); });

    SaveReport saving;
    std::atomic<bool> stopSaving { false };
    std::thread savingThread ([&] { saveFromHostThread (processor, stopSaving, saving); });

    // the curve display as the editor shows it, alive for the whole session
    TarnLookAndFeel lookAndFeel;
    RiserDisplay display (processor);
    display.setLookAndFeel (&lookAndFeel);
    display.setSize (948, 184);

    EditorWindow window { processor, automationPause };
    std::vector<juce::MemoryBlock> savedStates;
    int32_t lastCurveVersion = 0;
    bool stalled = false;
    int editorsOpened = 0, curvesDrawn = 0, statesLoaded = 0, paints = 0;
    const auto pick = [&random] (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); };

    while (audio.blocksDone.load() < kBlocks)
    {
        switch (pick (0, 11))
        {
            case 0:
                if (window.editor == nullptr)
                {
                    window.open (pick (0, 1) == 0);
                    EXPECT_NE (window.editor, nullptr);
                    ++editorsOpened;
                }
                else
                {
                    window.close();
                }
                break;

            case 1:
                if (window.editor != nullptr)
                {
                    render (*window.editor);
                    ++paints;
                }
                else
                {
                    render (display);
                    ++paints;
                }
                break;

            case 2:
                processor.setCurve (randomCurve (random));
                ++curvesDrawn;
                break;

            case 3:
                // a drag in the curve display: one edit per mouse move, while the host saves
                for (int i = pick (5, 60); i > 0; --i)
                {
                    processor.setCurve (randomCurve (random));
                    ++curvesDrawn;
                }
                break;

            case 4:
            {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                savedStates.push_back (state);

                if (savedStates.size() > 8)
                    savedStates.erase (savedStates.begin());
                break;
            }

            case 5:
                if (! savedStates.empty())
                {
                    const auto& state = savedStates[(size_t) pick (0, (int) savedStates.size() - 1)];

                    if (pick (0, 3) == 0)
                    {
                        const auto bad = damaged (state, random);
                        processor.setStateInformation (bad.getData(), (int) bad.getSize());
                    }
                    else
                    {
                        processor.setStateInformation (state.getData(), (int) state.getSize());
                    }

                    ++statesLoaded;
                }
                break;

            case 6:
                // the on-screen keyboard
                if (pick (0, 1) == 0)
                    processor.keyboardState.noteOn (pick (1, 16), pick (24, 96), 0.1f + 0.9f * (float) pick (0, 100) / 100.0f);
                else
                    processor.keyboardState.allNotesOff (0);
                break;

            default:
                pumpMessages (pick (1, 15));   // timers, attachments and repaints run here
                break;
        }

        checkPublishedValues (processor, lastCurveVersion);
        checkDisplay (display);

        if (window.editor != nullptr)
        {
            std::vector<RiserDisplay*> displays;
            findDisplays (*window.editor, displays);

            for (auto* d : displays)
                checkDisplay (*d);
        }

        // halfway through, the message thread hangs in the middle of a curve edit:
        // the audio thread must keep rendering at its own pace
        if (! stalled && audio.blocksDone.load() >= kBlocks / 2)
        {
            stalled = true;
            const juce::SpinLock::ScopedLockType editInProgress (ProcessorTestAccess::curveLock (processor));
            audio.stallActive.store (true);
            std::this_thread::sleep_for (std::chrono::milliseconds (kStallMilliseconds));
            audio.stallActive.store (false);
        }
    }

    audioThread.join();
    stopAutomation.store (true);
    automationThread.join();
    stopSaving.store (true);
    savingThread.join();

    pumpMessages (50);
    window.close();
    display.setLookAndFeel (nullptr);

    const auto& r = audio.report;
    EXPECT_EQ (r.blocks, kBlocks);
    EXPECT_GT (r.soundingBlocks, r.blocks / 4) << "the session should be mostly risers, not silence";
    EXPECT_EQ (r.badSamples, 0) << "first: " << r.firstBadValue << " in block " << r.firstBadBlock;
    EXPECT_EQ (r.allocations, 0) << "first in block " << r.firstAllocatingBlock;
    EXPECT_EQ (r.leftoverMidi, 0) << "the processor outputs no MIDI";
    EXPECT_GT (saving.saves, 10) << "the host's thread should have saved all along";
    EXPECT_EQ (saving.unreadable, 0) << "first: " << saving.firstUnreadable;
    EXPECT_TRUE (stalled);
    EXPECT_GE (r.blocksDuringStall, 3) << "the audio thread waited for the stalled message thread";
    EXPECT_LT (r.longestBlockDuringStall, kStallMilliseconds / 1000.0 / 2.0)
        << "a block waited for the stalled message thread";

    std::cout << "soak: " << r.blocks << " blocks (" << r.soundingBlocks << " sounding), " << r.prepares << " prepares, " << editorsOpened
              << " editors opened, " << paints << " paints, " << curvesDrawn << " curves drawn, "
              << statesLoaded << " states loaded, " << saving.saves << " saved from the host's thread; " << r.blocksDuringStall << " blocks during the "
              << kStallMilliseconds << " ms stall, longest " << r.longestBlockDuringStall * 1000.0
              << " ms; longest block overall " << r.longestBlock * 1000.0 << " ms" << std::endl;

    // the session's last state, loaded by a fresh instance as a host reopening the project
    juce::MemoryBlock finalState;
    processor.getStateInformation (finalState);

    ZereRiserProcessor reopened;
    reopened.setStateInformation (finalState.getData(), (int) finalState.getSize());

    for (auto* param : processor.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (param)->paramID;
        EXPECT_EQ (plainValue (reopened, id.toRawUTF8()), plainValue (processor, id.toRawUTF8())) << id;
    }

    const auto before = processor.getCurve();
    const auto after = reopened.getCurve();
    ASSERT_EQ (after.numPoints, before.numPoints);

    for (int i = 0; i < before.numPoints; ++i)
    {
        // the saved text keeps 5 decimals of x and y and 4 of the bend
        EXPECT_NEAR (after.x[i], before.x[i], 0.6e-5f) << "point " << i;
        EXPECT_NEAR (after.y[i], before.y[i], 0.6e-5f) << "point " << i;
        EXPECT_NEAR (after.bend[i], before.bend[i], 0.6e-4f) << "point " << i;
    }

    juce::MemoryBlock reopenedState;
    reopened.getStateInformation (reopenedState);
    EXPECT_EQ (describe (reopenedState), describe (finalState)) << "saving again gives the same state";
}
