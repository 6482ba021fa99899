// Counts every heap allocation made while processBlock runs. This file replaces the
// global operator new and delete, and malloc, calloc and realloc (the framework's
// HeapBlock uses those), so it is a test program of its own.

#include "ProcessorFixture.h"

#include <cstdlib>
#include <new>

// glibc's own allocator, under the C library's names that this program replaces
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);

namespace
{
    // only the thread that sets the flag is counted: the framework's own threads may allocate
    thread_local bool counting = false;
    thread_local long allocations = 0;

    void* allocate (std::size_t size)
    {
        if (counting)
            ++allocations;

        if (void* p = __libc_malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++allocations;

        const auto a = (std::size_t) alignment;

        if (void* p = std::aligned_alloc (a, (size + a - 1) / a * a))
            return p;

        throw std::bad_alloc();
    }

    /** Runs one block with the allocation counter on; returns the count. */
    long allocationsIn (PreparedProcessor& f, int numSamples, juce::MidiBuffer& midi)
    {
        f.buffer.setSize (2, numSamples, false, false, true);
        allocations = 0;
        counting = true;
        f.processor.processBlock (f.buffer, midi);
        counting = false;
        return allocations;
    }
}

extern "C" void* malloc (std::size_t size)
{
    if (counting)
        ++allocations;

    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    if (counting)
        ++allocations;

    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    if (counting)
        ++allocations;

    return __libc_realloc (p, size);
}

void* operator new (std::size_t size)                                        { return allocate (size); }
void* operator new[] (std::size_t size)                                      { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept        { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept      { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a)                    { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)                  { return allocateAligned (size, a); }
void operator delete (void* p) noexcept                                      { std::free (p); }
void operator delete[] (void* p) noexcept                                    { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                         { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                       { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                  { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept       { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept     { std::free (p); }

TEST (AudioThread, TheCounterSeesAnAllocation)
{
    allocations = 0;
    counting = true;
    auto* p = new int (3);
    juce::HeapBlock<float> block (100);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    counting = false;
    delete p;
    EXPECT_GE (allocations, 3);
}

TEST (AudioThread, ProcessBlockAllocatesNothing)
{
    PreparedProcessor f (48000.0, 512);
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
