// The factory library, preset by preset: each loads with the values its source gives,
// sounds (finite, audible, unclipped, near the default sound's level), and sounds
// unlike every other; a bad source is refused with its reason.

#include "Divisions.h"
#include "FactoryPreset.h"
#include "FrequencyAnalysis.h"
#include "PluginProcessor.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <set>

namespace
{
    constexpr double kRate = 48000.0;
    constexpr double kTempo = 240.0;   // a fast host: a 16-bar build lasts 16 s, of which the take keeps
    constexpr double kMaxSeconds = 6.0;   // at most this much, release and hall included
    constexpr double kTailSeconds = 1.5;   // after the riser's length, for its release and hall
    constexpr int kNote = 48;   // C3, where risers are usually played
    // One fixed seed for each take, so what sets two takes apart is their settings and not a
    // different run of the noise.
    constexpr uint32_t kSeed = 1;

    constexpr double kFrameSeconds = 0.25;
    // 6.0 / 0.25 gives 24 frames. Envelope and brightness have this fixed size even for shorter
    // takes, so frames past a take's end need a value of their own.
    constexpr int kFrames = (int) (kMaxSeconds / kFrameSeconds);
    // Each centre is twice the one before it, so bands reaching half an octave to either side meet
    // without gap or overlap.
    constexpr std::array<double, 10> kOctaveCentres { 31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000 };

    /** One rendered take and what the tests read off it. */
    struct Take
    {
        juce::String name;
        bool finite = true;
        float peak = 0.0f;
        double rmsDb = -200.0;
        double centroidHz = 0.0;
        std::array<double, kOctaveCentres.size()> bandsDb {};   // each octave's share of the power, dB
        std::array<double, kFrames> envelopeDb {};   // level per frame against the loudest, dB
        std::array<double, kFrames> brightness {};   // per frame: log2 of the centroid / 1 kHz; NaN when quiet
    };

    // The mean frequency between 20 Hz and 20 kHz, each bin weighted by its power: equal power at
    // 1000 Hz and 3000 Hz gives 2000 Hz. Power outside that range does not pull on it.
    double centroidHz (const spectrum::Power& power)
    {
        double total = 0.0, weighted = 0.0;

        for (size_t i = power.binOf (20.0); i <= power.binOf (20000.0); ++i)
        {
            total += power.bins[i];
            weighted += power.bins[i] * (double) i * power.hzPerBin();
        }

        // The floor keeps silence from dividing zero by zero; a silent input comes out as 0 Hz.
        return weighted / std::max (total, 1.0e-300);
    }

    // Plays one note through a fresh processor and measures the result. A null preset leaves the
    // processor as constructed, which gives the default sound the others are held against. A
    // preset that fails to apply is reported but still rendered, so the list of takes keeps its
    // length and order.
    Take render (const zirod::FactoryPreset* preset)
    {
        ZereRiserProcessor processor;
        processor.setVoiceSeeds (kSeed);

        if (preset != nullptr)
            EXPECT_EQ (zirod::applyPreset (*preset, processor), juce::String());

        // The parameter holds the index of a note division as a float; it is rounded to an int
        // before the lookup. The host is taken to run in 4/4, so one bar at 240 BPM lasts 1 s.
        const auto lengthIndex = juce::roundToInt (processor.apvts.getRawParameterValue ("length")->load());
        const double riserSeconds = riser::lengthInSeconds (lengthIndex, kTempo, 4, 4);

        zirod::RenderOptions options;
        options.sampleRate = kRate;
        options.tempo = kTempo;
        options.note = kNote;
        // A riser of 0.5 s gives a take of 2.0 s; one of 16 s would ask for 17.5 s and is cut to 6
        // s.
        options.maxSeconds = std::min (kMaxSeconds, riserSeconds + kTailSeconds);

        // The note is given the riser's full length even where maxSeconds ends the take sooner, so
        // a long build is heard as its opening part and not as a riser squeezed into 6 s.
        const auto result = zirod::renderPerformance (processor, zirod::singleNote (options, riserSeconds), options);

        Take take;
        take.name = preset != nullptr ? preset->name : juce::String ("(Grundklang)");
        take.peak = result.peak;

        const int n = result.audio.getNumSamples();
        std::vector<float> mono ((size_t) n);

        for (int i = 0; i < n; ++i)
        {
            // Both channels are read, so the render has to be stereo. Once a sample is not finite,
            // the flag stays false for the rest of the take.
            const float l = result.audio.getSample (0, i), r = result.audio.getSample (1, i);
            take.finite = take.finite && std::isfinite (l) && std::isfinite (r);
            // Spectrum, envelope and brightness are measured on this mean of both channels, where
            // opposite signals cancel: 0.5 and -0.5 give 0. Peak and RMS come from the render's
            // own result instead.
            mono[(size_t) i] = 0.5f * (l + r);
        }

        // The floor of 1e-10 turns silence into -200 dB, the same value an unfilled Take starts
        // with, instead of minus infinity.
        take.rmsDb = 20.0 * std::log10 (std::max ((double) result.rms, 1.0e-10));

        const auto power = spectrum::powerOf (mono, kRate, 4096);
        const double total = power.band (20.0, 20000.0);
        take.centroidHz = centroidHz (power);

        // Each band runs from centre / sqrt(2) to centre * sqrt(2), so 1000 Hz covers about 707 to
        // 1414 Hz. The top band would reach 22627 Hz and is capped at 20 kHz, where the total ends
        // too. Dividing by the total takes loudness out: the same sound played louder keeps the
        // same bands.
        for (size_t b = 0; b < kOctaveCentres.size(); ++b)
            take.bandsDb[b] = spectrum::decibels (std::max (power.band (kOctaveCentres[b] / std::sqrt (2.0),
                                                                        std::min (20000.0, kOctaveCentres[b] * std::sqrt (2.0)))
                                                                / total,
                                                            1.0e-12));

        const size_t frameLength = (size_t) (kFrameSeconds * kRate);
        // Starts above zero so that a silent take can still be divided by it.
        double loudest = 1.0e-12;

        for (int f = 0; f < kFrames; ++f)
        {
            const double level = spectrum::rms (mono, (size_t) f * frameLength, (size_t) (f + 1) * frameLength);
            // For now the envelope holds squared levels. They become decibels in a second pass,
            // because the loudest frame is known only after all of them have been measured.
            take.envelopeDb[(size_t) f] = level * level;
            loudest = std::max (loudest, level * level);
        }

        // The loudest frame becomes 0 dB and anything below -60 dB is held there, so differences
        // between near-silent frames do not count when two envelopes are compared.
        for (auto& frame : take.envelopeDb)
            frame = std::max (-60.0, spectrum::decibels (std::max (frame / loudest, 1.0e-12)));

        // where the sound's weight lies, frame by frame: the sweep's course through the spectrum
        for (int f = 0; f < kFrames; ++f)
        {
            const size_t start = (size_t) f * frameLength;
            // NaN marks a frame without a usable brightness, and it stays unless the frame passes
            // the test below. Zero could not serve as the mark, since it stands for a centroid of
            // 1 kHz.
            take.brightness[(size_t) f] = std::nan ("");

            // This reads the finished envelope in dB, so it has to come after the pass above. The
            // second condition leaves out frames that are not wholly inside the take: with 2.0 s
            // of audio, frames 0 to 7 are measured and frame 8 onwards is skipped, which also
            // keeps the copy below within the samples.
            if (take.envelopeDb[(size_t) f] < -40.0 || start + frameLength > mono.size())
                continue;

            const std::vector<float> frame (mono.begin() + (long) start, mono.begin() + (long) (start + frameLength));
            // On this scale 2000 Hz is +1 and 500 Hz is -1, so a difference between two frames is
            // a distance in octaves.
            take.brightness[(size_t) f] = std::log2 (centroidHz (spectrum::powerOf (frame, kRate, 2048)) / 1000.0);
        }

        return take;
    }

    /** Every preset rendered once for all the tests, and the default sound last. */
    const std::vector<Take>& takes()
    {
        // Rendering happens on the first call and the later ones get the same vector, so whichever
        // test asks first bears the time and any failure reported while rendering. Takes follow
        // the order of the factory library; tests rely on the default sound being at the back.
        static const std::vector<Take> all = [] {
            std::vector<Take> result;

            for (const auto& preset : zirod::factoryPresets())
                result.push_back (render (&preset));

            result.push_back (render (nullptr));
            return result;
        }();

        return all;
    }

    // The root of the mean squared difference. With ten octave bands, 2 dB in each gives 2 dB, and
    // so does about 6.3 dB in a single one: sqrt(40 / 10).
    template <size_t N>
    double rmsDifference (const std::array<double, N>& a, const std::array<double, N>& b)
    {
        double sum = 0.0;

        for (size_t i = 0; i < N; ++i)
            sum += (a[i] - b[i]) * (a[i] - b[i]);

        return std::sqrt (sum / (double) N);
    }

    double spectralDistanceDb (const Take& a, const Take& b) { return rmsDifference (a.bandsDb, b.bandsDb); }
    double envelopeDistanceDb (const Take& a, const Take& b) { return rmsDifference (a.envelopeDb, b.envelopeDb); }

    /** How far apart two sweeps run through the spectrum, in octaves; a frame that
        sounds in one take only counts as an octave. */
    double courseDistanceOctaves (const Take& a, const Take& b)
    {
        double sum = 0.0;
        int frames = 0;

        for (size_t f = 0; f < (size_t) kFrames; ++f)
        {
            const bool inA = ! std::isnan (a.brightness[f]), inB = ! std::isnan (b.brightness[f]);

            // Frames quiet in both takes are left out of the mean; counting them as agreement
            // would make short sounds look more alike than they are.
            if (! inA && ! inB)
                continue;

            // If one of four counted frames sounds in one take only and the other three agree, the
            // distance is sqrt(1 / 4) = 0.5 octaves.
            const double d = inA && inB ? a.brightness[f] - b.brightness[f] : 1.0;
            sum += d * d;
            ++frames;
        }

        // With nothing to compare, the distance is 0, so the sweep cannot be what tells such a
        // pair apart.
        return frames > 0 ? std::sqrt (sum / frames) : 0.0;
    }
}

TEST (FactoryPresets, the_library_spans_the_instruments_range)
{
    const auto& presets = zirod::factoryPresets();
    ASSERT_GE (presets.size(), 20u);

    // Sets keep the distinct values, so their sizes tell how many of the choices the library uses,
    // however many presets share one.
    std::set<int> noises, plays, directions, targetModes, curveModes, filters;
    std::set<juce::String> groups;
    bool shortFill = false, longBuild = false, dry = false, hall = false, saturated = false;

    for (const auto& p : presets)
    {
        noises.insert ((int) p.valueOf ("noise"));
        plays.insert ((int) p.valueOf ("play"));
        directions.insert ((int) p.valueOf ("direction"));
        targetModes.insert ((int) p.valueOf ("targetMode"));
        curveModes.insert ((int) p.valueOf ("curveMode"));
        filters.insert ((int) p.valueOf ("filter"));
        groups.insert (p.group);
        shortFill = shortFill || p.valueOf ("length") <= 11.0f;   // "1/2" and shorter
        longBuild = longBuild || p.valueOf ("length") == 20.0f;   // "16 Takte"
        dry = dry || p.valueOf ("hall") == 0.0f;
        hall = hall || p.valueOf ("hall") >= 0.7f;
        saturated = saturated || p.valueOf ("rough") >= 0.75f;
    }

    // The expected sizes are the numbers of choices: adding a choice to a parameter means adding a
    // preset that uses it and raising the number here.
    EXPECT_EQ (noises.size(), 7u) << "every noise colour";
    EXPECT_EQ (plays.size(), 2u) << "both play modes";
    EXPECT_EQ (directions.size(), 3u) << "all three directions";
    EXPECT_EQ (targetModes.size(), 2u) << "octaves and fixed targets";
    EXPECT_EQ (curveModes.size(), 2u) << "knob and drawn curves";
    EXPECT_EQ (filters.size(), 3u) << "all three filters";
    EXPECT_GE (groups.size(), 6u);
    EXPECT_TRUE (shortFill && longBuild && dry && hall && saturated);
}

TEST (FactoryPresets, every_preset_loads_with_the_values_its_source_gives)
{
    for (const auto& preset : zirod::factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        // A new processor for each preset, so a value left by the one before cannot hide a
        // parameter that was not set.
        ZereRiserProcessor processor;
        ASSERT_EQ (zirod::applyPreset (preset, processor), juce::String());

        // Runs over the processor's parameters and not over the preset's entries, so a parameter
        // added to the instrument is checked here as well.
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ASSERT_NE (ranged, nullptr);
            const auto id = ranged->getParameterID();
            // The tolerance is 1e-4 up to a value of 1 and grows with the value beyond it: 0.0001
            // for 0.5, but 1.0 for 10000. A fixed one would be too strict for large floats.
            EXPECT_NEAR (processor.apvts.getRawParameterValue (id)->load(), preset.valueOf (id),
                         1.0e-4f * std::max (1.0f, std::abs (preset.valueOf (id))))
                << id;
        }

        // The drawn curve is a property of the state and not a parameter, so the loop above does
        // not cover it.
        EXPECT_EQ (processor.apvts.state.getProperty ("drawnCurve").toString(),
                   preset.state.getProperty ("drawnCurve").toString());
    }
}

TEST (FactoryPresets, every_preset_sounds_finite_audible_unclipped_and_near_the_default_level)
{
    const auto& all = takes();
    const auto& defaultSound = all.back();

    std::cout << "preset              RMS dBFS  peak dBFS  centroid Hz   octave bands 31 Hz..16 kHz (dB of the total)\n";

    for (const auto& take : all)
    {
        std::cout << std::left << std::setw (20) << take.name.toStdString() << std::right << std::fixed
                  << std::setprecision (1) << std::setw (8) << take.rmsDb
                  << std::setw (11) << 20.0 * std::log10 (std::max (1.0e-10f, take.peak))
                  << std::setprecision (0) << std::setw (13) << take.centroidHz << "  ";

        // Bands can go down to -120 dB, which would fill all four columns and run into the number
        // before it; -99 leaves a space.
        for (auto band : take.bandsDb)
            std::cout << std::setw (4) << std::max (-99.0, band);

        std::cout << "\n";
    }

    for (const auto& take : all)
    {
        SCOPED_TRACE (take.name);
        EXPECT_TRUE (take.finite);
        EXPECT_LT (take.peak, 0.98f) << "the output stage's tanh would be flattening the peaks";
        // The window is relative: with the default sound at -18 dB RMS, a preset may lie between
        // -30 and -12 dB. Changing the default sound therefore moves the limits for the whole
        // library.
        EXPECT_GT (take.rmsDb, defaultSound.rmsDb - 12.0) << "too quiet beside the default sound";
        EXPECT_LT (take.rmsDb, defaultSound.rmsDb + 6.0) << "too loud beside the default sound";
    }
}

TEST (FactoryPresets, every_two_presets_sound_different)
{
    // apart in colour (how the power falls into octaves), in level over time, or in the
    // way the sweep runs through the spectrum over time
    constexpr double kColourDb = 2.0, kLevelDb = 3.0, kSweepOctaves = 0.5;
    const auto& all = takes();
    // Leaves out the last take, the default sound, which a preset is allowed to resemble.
    const size_t presets = all.size() - 1;
    double closest = 1.0e9;
    juce::String closestPair;

    for (size_t a = 0; a < presets; ++a)
    {
        // Starting at a + 1 visits each pair once and never compares a take with itself; 20
        // presets make 190 pairs.
        for (size_t b = a + 1; b < presets; ++b)
        {
            const double colour = spectralDistanceDb (all[a], all[b]);
            const double level = envelopeDistanceDb (all[a], all[b]);
            const double sweep = courseDistanceOctaves (all[a], all[b]);
            // Each distance is divided by its own threshold and the largest counts, so one clear
            // difference is enough. Colour 1.0 dB, level 1.5 dB and sweep 0.6 octaves give 0.5,
            // 0.5 and 1.2: the pair passes on its sweep.
            const double score = std::max ({ colour / kColourDb, level / kLevelDb, sweep / kSweepOctaves });
            const auto apart = all[a].name + " / " + all[b].name + ": colour " + juce::String (colour, 1)
                + " dB, level course " + juce::String (level, 1) + " dB, sweep "
                + juce::String (sweep, 2) + " octaves apart";

            // The closest pair is printed even when every pair passes, which shows how much room
            // is left before a new preset comes too near.
            if (score < closest)
            {
                closest = score;
                closestPair = apart;
            }

            EXPECT_GE (score, 1.0) << "these sound alike: " << apart;
        }
    }

    std::cout << "closest pair: " << closestPair << "\n";
}

//==============================================================================
namespace
{
    // Wraps the parameters in an otherwise valid preset, so a case goes wrong only in what it puts
    // in. The default curve has the number of decimals the reader insists on; the same points as
    // "0 0 0|1 1 0" are refused.
    juce::String source (const juce::String& params, const juce::String& curve = "0.00000 0.00000 0.0000|1.00000 1.00000 0.0000")
    {
        return "<PRESET name=\"Probe\" group=\"Test\" description=\"Ein Test.\"><ZERUZIZIR drawnCurve=\"" + curve + "\">"
            + params + "</ZERUZIZIR></PRESET>";
    }

    /** Every parameter at its default, with one of them replaced. */
    juce::String allParamsWith (const juce::String& id, const juce::String& value)
    {
        // The arguments select one of four results: an empty id gives all defaults, a known id
        // with a value replaces that one, a known id with an empty value leaves it out, and an id
        // starting with "+" adds an entry after the full set.
        ZereRiserProcessor processor;
        juce::String params;

        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto ownId = ranged->getParameterID();
            // JUCE gives the default in the normalised range 0 to 1, while a source holds plain
            // values, so it is converted first.
            const auto plain = ranged->convertFrom0to1 (ranged->getDefaultValue());

            if (ownId == id && value.isEmpty())
                continue;

            params << "<PARAM id=\"" << ownId << "\" value=\"" << (ownId == id ? value : juce::String (plain)) << "\"/>";
        }

        // No parameter's own id starts with "+", so the loop has already written the full set:
        // "+tone" makes a second tone, "+sparkle" an entry no parameter matches.
        if (id.startsWith ("+"))
            params << "<PARAM id=\"" << id.substring (1) << "\" value=\"" << value << "\"/>";

        return params;
    }
}

TEST (PresetSources, a_complete_source_with_default_values_is_accepted)
{
    const auto reading = zirod::readPresetSource (source (allParamsWith ({}, {})), "01-probe.xml");
    ASSERT_TRUE (reading.ok()) << reading.error;

    ZereRiserProcessor processor;
    EXPECT_EQ (zirod::checkPreset (reading.preset, processor), juce::String());
    // The slug comes from the file name, with the leading number and the extension taken off.
    EXPECT_EQ (reading.preset.slug, "probe");
}

TEST (PresetSources, a_bad_source_is_refused_with_its_reason)
{
    // The reason is a fragment of the expected message, so the rest of the wording may change
    // without breaking a case.
    struct Case
    {
        const char* what;
        juce::String text;
        const char* reason;
    };

    const Case cases[] = {
        { "not XML", "<PRESET name=\"x\"><ZERUZIZIR></PRESET>", "not well-formed XML" },
        { "another root", "<ZERUZIZIR/>", "not <PRESET>" },
        { "no description", "<PRESET name=\"a\" group=\"b\"><ZERUZIZIR/></PRESET>", "has no description" },
        { "no state", "<PRESET name=\"a\" group=\"b\" description=\"c\"/>", "exactly one <ZERUZIZIR>" },
        { "a stranger element", source (allParamsWith ({}, {}) + "<EXTRA/>"), "only <PARAM>" },
        { "a value in words", source (allParamsWith ("noise", "Rosa")), "not a plain number" },
        { "a parameter twice", source (allParamsWith ("+tone", "0.5")), "given twice" },
        { "an unknown parameter", source (allParamsWith ("+sparkle", "0.5")), "unknown parameter 'sparkle'" },
        { "a missing parameter", source (allParamsWith ("hall", "")), "'hall' is missing" },
        { "cutoff out of range", source (allParamsWith ("cutoff", "25000")), "out of its range" },
        { "gain out of range", source (allParamsWith ("gain", "-30")), "out of its range" },
        { "a choice index past the end", source (allParamsWith ("noise", "7")), "not the index of one of its 7 choices" },
        { "a choice between two", source (allParamsWith ("direction", "1.5")), "not the index" },
        { "off the step", source (allParamsWith ("tempo", "120.05")), "off its step" },
        { "a curve not in the written form", source (allParamsWith ({}, {}), "0 0 0|1 1 0"), "not in the form the instrument writes" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto reading = zirod::readPresetSource (c.text, "09-probe.xml");
        // A source can be turned down by the reader or, if that accepts it, by the check against
        // the processor; a case does not say which. If both accept it, the error stays empty,
        // contains no reason, and the case fails.
        juce::String error = reading.error;

        if (reading.ok())
        {
            ZereRiserProcessor processor;
            error = zirod::checkPreset (reading.preset, processor);
        }

        EXPECT_TRUE (error.contains (c.reason)) << "refused with: " << error;
    }
}

//==============================================================================
TEST (PresetFiles, every_state_file_the_build_writes_loads_with_its_presets_values)
{
#ifndef ZIROD_PRESETS_DIR
    GTEST_SKIP() << "this build writes no preset files (a cross build without an emulator)";
#else
    // The two literals are joined by the preprocessor's output being adjacent strings, so the
    // macro has to be defined as a quoted string.
    const juce::File folder (ZIROD_PRESETS_DIR "/state");
    int loaded = 0;

    for (const auto& preset : zirod::factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        juce::MemoryBlock block;
        // The path is built from the preset's group and name, so renaming either one changes which
        // file is looked for. A file that cannot be read ends the test here.
        ASSERT_TRUE (folder.getChildFile (preset.group + "/" + preset.name + ".zirod").loadFileAsData (block));

        ZereRiserProcessor processor;
        processor.setStateInformation (block.getData(), (int) block.getSize());

        for (const auto& child : preset.state)
        {
            const auto id = child.getProperty ("id").toString();
            EXPECT_NEAR (processor.apvts.getRawParameterValue (id)->load(), preset.valueOf (id),
                         1.0e-4f * std::max (1.0f, std::abs (preset.valueOf (id))))
                << id;
        }

        ++loaded;
    }

    EXPECT_EQ (loaded, (int) zirod::factoryPresets().size());
#endif
}

TEST (PresetFiles, a_damaged_or_incomplete_preset_file_loads_as_any_state_does)
{
    const auto& preset = zirod::factoryPresets().front();
    const auto block = preset.stateBlock();

    // cut short: nothing changes
    {
        ZereRiserProcessor processor;
        auto* hall = processor.apvts.getParameter ("hall");
        // Moved off its default first, so that a load which reset the parameters would show. The
        // setter takes a normalised value, hence the conversion.
        hall->setValueNotifyingHost (hall->convertTo0to1 (0.9f));
        processor.setStateInformation (block.getData(), (int) block.getSize() / 2);
        EXPECT_NEAR (processor.apvts.getRawParameterValue ("hall")->load(), 0.9f, 1.0e-4f);
        EXPECT_NEAR (processor.apvts.getRawParameterValue ("noise")->load(), 0.0f, 1.0e-4f);
    }

    // without one parameter: that one takes its default, the others the preset's values
    {
        // A ValueTree is a handle to shared data: removing a child through a plain copy would take
        // it out of the factory preset that other tests use as well.
        auto state = preset.state.createCopy();
        state.removeChild (state.getChildWithProperty ("id", "swell"), nullptr);
        juce::MemoryBlock incomplete;
        juce::AudioProcessor::copyXmlToBinary (*state.createXml(), incomplete);

        ZereRiserProcessor processor;
        auto* swell = processor.apvts.getParameter ("swell");
        // Set to 0.1 beforehand, so the 0.7 expected below can only come from the load putting the
        // missing parameter back to its default, not from leaving it alone.
        swell->setValueNotifyingHost (swell->convertTo0to1 (0.1f));
        processor.setStateInformation (incomplete.getData(), (int) incomplete.getSize());
        EXPECT_NEAR (processor.apvts.getRawParameterValue ("swell")->load(), 0.7f, 1.0e-4f);
        EXPECT_NEAR (processor.apvts.getRawParameterValue ("length")->load(), preset.valueOf ("length"), 1.0e-4f);
    }
}
