#include "PluginEditor.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <ctime>
#include <memory>

// The editor as a window would show it: built on a processor, painted whole into a
// software image (the renderer the Linux window uses) at the editor's size.

namespace
{
    juce::Image paintWhole (juce::Component& editor)
    {
        juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true,
                           juce::SoftwareImageType());
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, true);
        return frame;
    }

    void openAndPaintFirstFrame (benchmark::State& state)
    {
        ZereRiserProcessor processor;
        std::clock_t processCpu = 0;

        for (auto _ : state)
        {
            const auto cpuAtStart = std::clock();
            auto editor = std::make_unique<ZereRiserEditor> (processor);
            auto frame = paintWhole (*editor);
            benchmark::DoNotOptimize (frame.getPixelAt (490, 340));
            processCpu += std::clock() - cpuAtStart;

            state.PauseTiming();
            editor.reset();
            state.ResumeTiming();
        }

        // The CPU column is this thread's. The editor paints its pictures and finds its
        // typeface on other threads meanwhile: all of the process's threads together.
        state.counters["process_cpu_ms"] = 1000.0 * (double) processCpu / CLOCKS_PER_SEC / (double) state.iterations();
    }

    void repaintWhole (benchmark::State& state)
    {
        const auto width = (int) state.range (0);
        ZereRiserProcessor processor;
        ZereRiserEditor editor (processor);
        editor.setSize (width, width * ZereRiserEditor::kDesignHeight / ZereRiserEditor::kDesignWidth);

        juce::Image frame (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true,
                           juce::SoftwareImageType());
        paintWhole (editor);   // fonts and glyphs are cached after the first frame, as in a window

        for (auto _ : state)
        {
            juce::Graphics g (frame);
            editor.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (frame.getPixelAt (10, 10));
        }
    }
}

// The very first editor of a process also finds the typeface and parses the pictures:
// what a user waits for when the window opens the first time.
BENCHMARK (openAndPaintFirstFrame)->Name ("EditorOpens/first")->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (openAndPaintFirstFrame)->Name ("EditorOpens/again")->Unit (benchmark::kMillisecond);
BENCHMARK (repaintWhole)->Name ("EditorRepaint")->Arg (980)->Arg (1960)->Unit (benchmark::kMillisecond);
