#include "PluginProcessor.h"
#include "RiserDisplay.h"
#include "TarnLookAndFeel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace
{
    /** A curve with every point the display allows, zig-zagging upwards so that every
        segment has a bend handle to draw. */
    riser::CurveShape fullCurve()
    {
        riser::CurveShape curve;
        curve.numPoints = riser::CurveShape::kMaxPoints;

        for (int i = 0; i < curve.numPoints; ++i)
        {
            const auto u = (float) i / (float) (curve.numPoints - 1);
            curve.x[i] = u;
            curve.y[i] = std::clamp (u + (i % 2 == 0 ? 0.04f : -0.04f), 0.0f, 1.0f);
            curve.bend[i] = i % 2 == 0 ? 0.4f : -0.4f;
        }

        return curve;
    }

    /** The display at the editor's size on a processor of its own, painted into an image
        with the framework's software renderer, as the window would repaint it. */
    struct PaintedDisplay
    {
        PaintedDisplay (bool drawnCurve, bool sounding)
        {
            display.setLookAndFeel (&lookAndFeel);
            display.setSize (948, 184);

            if (drawnCurve)
            {
                processor.setCurve (fullCurve());
                processor.parameters().object (zirod::Param::curveMode).setValueNotifyingHost (1.0f);
            }

            if (sounding)
            {
                // what the audio thread publishes for a riser 60 % of the way up
                processor.sweepStartNote = 48.0f;
                processor.sweepEndNote = 72.0f;
                processor.sweepPosition = 0.6f;
            }

            display.refresh();
        }

        ~PaintedDisplay()
        {
            display.setLookAndFeel (nullptr);
        }

        void paint()
        {
            juce::Graphics g (image);
            display.paintEntireComponent (g, true);
        }

        ZereRiserProcessor processor;
        TarnLookAndFeel lookAndFeel;
        RiserDisplay display { processor };
        juce::Image image { juce::Image::ARGB, 948, 184, true, juce::SoftwareImageType() };
    };

    void paintRiserDisplay (benchmark::State& state, bool drawnCurve, bool sounding)
    {
        PaintedDisplay painted (drawnCurve, sounding);

        for (auto _ : state)
        {
            painted.paint();
            benchmark::DoNotOptimize (painted.image.getPixelAt (500, 90));
        }
    }
}

// the target: under 2 ms for a 32-point drawn curve while a riser sounds
BENCHMARK_CAPTURE (paintRiserDisplay, drawn32_sounding, true, true)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paintRiserDisplay, knob_silent, false, false)->Unit (benchmark::kMicrosecond);
