// The factory library's balance, every preset in one table. Played as a producer first
// tries a preset (C4, full velocity, 128 BPM), the presets sound equally loud, none
// clips, uplifters are loudest at the end of their rise, downlifters never grow louder as
// they fall, and hits are loudest when they strike; played from every C from C1 to C7,
// each sweeps the way its description says (a preset bound for a fixed note promises no
// direction: from above it falls, from below it climbs).

#include "Divisions.h"
#include "FactoryPreset.h"
#include "FrequencyAnalysis.h"
#include "PluginProcessor.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr double kTempo = 128.0;
    constexpr int kNote = 60;   // C4
    constexpr uint32_t kSeed = 1;
    constexpr double kTailSeconds = 4.0;   // after the course and its release: the hall's tail
    constexpr double kWindowSeconds = 0.25;   // "the loudest 250 ms"
    constexpr double kWindowStepSeconds = 0.01;

    constexpr double kMaxDbFromMedian = 2.0;
    constexpr double kMaxPeakDb = -1.0;
    constexpr double kClimaxFrom = 0.8;   // uplifters: the last fifth of the rise
    constexpr double kFallToleranceDb = 0.5;   // downlifters: the last third against the first
    constexpr double kHitWithinSeconds = 0.1;   // hits: the loudest stretch begins with the strike
    constexpr int kLowestKey = 24, kHighestKey = 96;   // C1 and C7

    /** What a preset's description promises about its course, from every key. */
    enum class Course
    {
        rises,   // climbs from every key
        falls,   // falls from every key
        risesAndReturns,   // climbs and comes back the same way
        toItsNote,   // goes to a fixed note: up or down depending on the key, so no direction promised
        hits   // an impact: loudest at the strike, then its tail
    };

    struct Row
    {
        const char* name;   // UTF-8, read with fromUTF8
        Course course;
    };

    // Every factory preset must stand here: a new one is measured like all the others.
    const Row kLibrary[] = {
        { "Erster Anstieg", Course::rises },
        { "Rosa Welle", Course::rises },
        { "Auf den Punkt", Course::toItsNote },
        { "Kellerflut", Course::rises },
        { "Samtvorhang", Course::rises },
        { "Grollen", Course::rises },
        { "Glasfunken", Course::rises },
        { "Blaues Zischen", Course::rises },
        { "Sonnenaufgang", Course::rises },
        { "Absturz", Course::falls },
        { "Sinkflug", Course::falls },
        { "Abtauchen", Course::falls },
        { "Bumerang", Course::risesAndReturns },
        { "Atemzug", Course::risesAndReturns },
        { "Pendel", Course::risesAndReturns },
        { "Treppe", Course::rises },
        { "Sägezahn", Course::rises },
        { "Zögern", Course::rises },
        { "Sechzehn Takte", Course::rises },
        { "Nebelbank", Course::rises },
        { "Langer Atem", Course::rises },
        { "Viertel-Fill", Course::rises },
        { "Halber Stoß", Course::rises },
        { "Achtel-Schuss", Course::toItsNote },
        { "Filterfahrt", Course::rises },
        { "Hochpass-Fahrt", Course::rises },
        { "Filter zu", Course::falls },
        { "Trommelwirbel", Course::rises },
        { "Rückwärts", Course::rises },
        { "Einschlag", Course::hits },
        { "Donnerschlag", Course::hits },
        { "Subdrop", Course::falls },
        { "Bodenlos", Course::falls },
    };

    const char* courseName (Course c)
    {
        switch (c)
        {
            case Course::rises: return "rises";
            case Course::falls: return "falls";
            case Course::risesAndReturns: return "up&back";
            case Course::toItsNote: return "to note";
            case Course::hits: return "hits";
        }

        return "";
    }

    /** One take: the running sum of the power (both channels' mean square) per sample. */
    struct Take
    {
        std::vector<double> energy { 0.0 };   // energy[i]: the power summed over samples 0 .. i-1
        float peak = 0.0f;
        bool finite = true;

        size_t length() const { return energy.size() - 1; }

        double powerBetween (size_t from, size_t to) const
        {
            to = std::min (to, length());
            return to > from ? (energy[to] - energy[from]) / (double) (to - from) : 0.0;
        }
    };

    double riseSeconds (const zirod::FactoryPreset& preset)
    {
        return riser::lengthInSeconds ((int) preset.valueOf ("length"), kTempo, 4, 4);
    }

    /** Plays the preset from silence on a processor of its own: one note at full velocity,
        held for the rise, for the given seconds at the most. */
    zirod::RenderResult playOn (ZereRiserProcessor& processor, const zirod::FactoryPreset& preset, int note, double seconds)
    {
        EXPECT_EQ (zirod::applyPreset (preset, processor), juce::String());

        zirod::RenderOptions options;
        options.sampleRate = kRate;
        options.tempo = kTempo;
        options.note = note;
        options.velocity = 1.0f;
        options.maxSeconds = seconds;
        return zirod::renderPerformance (processor, zirod::singleNote (options, riseSeconds (preset)), options);
    }

    /** The preset's take: its note, then its release and hall tail. */
    Take play (const zirod::FactoryPreset& preset, int note, double seconds)
    {
        ZereRiserProcessor processor;
        processor.setVoiceSeeds (kSeed);
        const auto result = playOn (processor, preset, note, seconds);

        Take take;
        const int n = result.audio.getNumSamples();
        take.energy.reserve ((size_t) n + 1);

        for (int i = 0; i < n; ++i)
        {
            const float l = result.audio.getSample (0, i), r = result.audio.getSample (1, i);
            take.finite = take.finite && std::isfinite (l) && std::isfinite (r);
            take.peak = std::max ({ take.peak, std::abs (l), std::abs (r) });
            take.energy.push_back (take.energy.back() + 0.5 * ((double) l * l + (double) r * r));
        }

        return take;
    }

    double powerOrFloor (double power) { return std::max (power, 1.0e-20); }

    /** Up and back runs the rise twice, once up and once down. */
    double courseSeconds (const zirod::FactoryPreset& preset)
    {
        return riseSeconds (preset) * (preset.valueOf ("direction") == 2.0f ? 2.0 : 1.0);
    }

    /** How far the riser sweeps from a key, in semitones, as the instrument reports its
        course to the editor once the note has started. */
    float sweepFrom (const zirod::FactoryPreset& preset, int key)
    {
        ZereRiserProcessor processor;
        playOn (processor, preset, key, 0.05);
        return processor.sweepEndNote.load() - processor.sweepStartNote.load();
    }

    /** What the table reads off one preset. */
    struct Measure
    {
        juce::String name;
        Course course = Course::rises;
        Course atC4 = Course::rises;   // how it runs from C4: a fixed note lies above or below
        double rise = 0.0;
        double loudestDb = -200.0;
        double loudestStart = 0.0;   // seconds
        double position = 0.0;   // the loudest stretch's centre as a fraction of the rise
        double peakDb = -200.0;
        double firstThirdDb = 0.0, lastThirdDb = 0.0;
        float weakestSweep = 1.0e9f;   // semitones, the shortest sweep from C1 to C7 in the promised direction
        int weakestKey = 0;
        bool finite = true;
    };

    Measure measure (const zirod::FactoryPreset& preset, Course course)
    {
        Measure m;
        m.name = preset.name;
        m.course = course;
        m.atC4 = course;
        m.rise = riseSeconds (preset);

        if (course == Course::toItsNote)
            m.atC4 = preset.valueOf ("target") + 24.0f >= (float) kNote ? Course::rises : Course::falls;

        const double course4 = courseSeconds (preset);
        const auto take = play (preset, kNote, course4 + preset.valueOf ("release") + kTailSeconds);
        m.finite = take.finite;
        m.peakDb = 20.0 * std::log10 (std::max (take.peak, 1.0e-10f));

        const auto window = (size_t) (kWindowSeconds * kRate), step = (size_t) (kWindowStepSeconds * kRate);

        for (size_t start = 0; start + window <= std::max (take.length(), window); start += step)
        {
            const double level = spectrum::decibels (powerOrFloor (take.powerBetween (start, start + window)));

            if (level > m.loudestDb)
            {
                m.loudestDb = level;
                m.loudestStart = (double) start / kRate;
            }
        }

        m.position = (m.loudestStart + 0.5 * kWindowSeconds) / m.rise;

        const auto rise = (size_t) (m.rise * kRate), third = rise / 3;
        m.firstThirdDb = spectrum::decibels (powerOrFloor (take.powerBetween (0, third)));
        m.lastThirdDb = spectrum::decibels (powerOrFloor (take.powerBetween (rise - third, rise)));

        // the promised direction, from every C of the keyboard's range
        if (course == Course::rises || course == Course::falls || course == Course::risesAndReturns)
        {
            for (int key = kLowestKey; key <= kHighestKey; key += 12)
            {
                const float sweep = (course == Course::falls ? -1.0f : 1.0f) * sweepFrom (preset, key);

                if (sweep < m.weakestSweep)
                {
                    m.weakestSweep = sweep;
                    m.weakestKey = key;
                }
            }
        }

        return m;
    }

    juce::String noteName (int key) { return juce::MidiMessage::getMidiNoteName (key, true, true, 4); }
}

TEST (PresetBalance, every_preset_is_level_matched_climaxes_where_its_course_says_and_sweeps_as_described)
{
#ifndef NDEBUG
    GTEST_SKIP() << "renders the whole library, release and hall included: measured in optimised builds only";
#endif

    const auto& presets = zirod::factoryPresets();
    std::set<juce::String> tabled;

    for (const auto& row : kLibrary)
        tabled.insert (juce::String::fromUTF8 (row.name));

    for (const auto& preset : presets)
        EXPECT_EQ (tabled.count (preset.name), 1u) << preset.name << " is not in the table";

    std::vector<Measure> all;

    for (const auto& row : kLibrary)
    {
        const auto* preset = zirod::findFactoryPreset (juce::String::fromUTF8 (row.name));
        ASSERT_NE (preset, nullptr) << row.name << " is in the table, not in the library";
        all.push_back (measure (*preset, row.course));
    }

    std::vector<double> levels;

    for (const auto& m : all)
        levels.push_back (m.loudestDb);

    std::nth_element (levels.begin(), levels.begin() + (long) levels.size() / 2, levels.end());
    const double median = levels[levels.size() / 2];

    std::printf ("preset              course   loudest 250 ms  from median  at (of rise)  peak dBFS  first -> last third   sweep (weakest key)\n");

    for (const auto& m : all)
    {
        std::printf ("%s%-9s%10.1f dBFS %+10.1f dB %12.2f %11.1f", m.name.paddedRight (' ', 20).toRawUTF8(), courseName (m.course),
                     m.loudestDb, m.loudestDb - median, m.position, m.peakDb);

        if (m.atC4 == Course::falls)
            std::printf ("   %6.1f -> %5.1f dB", m.firstThirdDb, m.lastThirdDb);
        else
            std::printf ("%22s", "");

        if (m.weakestKey > 0)
            std::printf ("   %+5.1f st (%s)", (double) m.weakestSweep, noteName (m.weakestKey).toRawUTF8());

        std::printf ("\n");
    }

    std::printf ("median of the loudest 250 ms: %.1f dBFS\n", median);

    for (const auto& m : all)
    {
        SCOPED_TRACE (m.name);
        EXPECT_TRUE (m.finite);
        EXPECT_LE (std::abs (m.loudestDb - median), kMaxDbFromMedian) << "its loudest 250 ms lie "
                                                                      << m.loudestDb - median << " dB from the library's median";
        EXPECT_LT (m.peakDb, kMaxPeakDb);

        switch (m.atC4)
        {
            case Course::rises:
            case Course::toItsNote:
                EXPECT_GE (m.position, kClimaxFrom) << "the climax comes before the last fifth of the rise";
                EXPECT_LE (m.position, 1.0) << "the climax comes after the rise";
                break;
            case Course::falls:
                EXPECT_LE (m.lastThirdDb, m.firstThirdDb + kFallToleranceDb) << "it grows louder as it falls";
                break;
            case Course::risesAndReturns:
                EXPECT_GE (m.position, kClimaxFrom) << "the climax comes well before the turn";
                EXPECT_LE (m.position, 2.0 - kClimaxFrom) << "the climax comes well after the turn";
                break;
            case Course::hits:
                EXPECT_LE (m.loudestStart, kHitWithinSeconds) << "the loudest stretch does not begin with the strike";
                break;
        }

        if (m.weakestKey > 0)
            EXPECT_GT (m.weakestSweep, 0.0f) << "from " << noteName (m.weakestKey)
                                             << " it does not sweep as its description says";
    }
}
