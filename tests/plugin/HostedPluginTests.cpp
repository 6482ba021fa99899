// The built VST3 or LV2 plugin in a real host: loaded through the framework's own hosting,
// as a DAW loads it, and handed thousands of damaged saved states. A damaged project must
// never take the host down; after each load the parameters the host sees are finite and in
// range, and a note still sounds, finite and within +-1.
//
//   plugin_host_tests vst3 "…/Yon's Zirod.vst3"  [--states N] [--first-seed S] [--batch B]
//   plugin_host_tests lv2  "…/Yon's Zirod.lv2"   [--states N] [--first-seed S] [--batch B]
//
// Each state comes from its own seed and is loaded on top of the same good state, so one
// seed repeats one case: `--first-seed 4711 --states 1` replays seed 4711 alone.
//
// The plugin runs in child processes, a batch of seeds each: a crash ends the child, not
// the run; the parent names the seed it died on and carries on behind it.

#include "HostedPlugin.h"
#include "StateDamage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <vector>

namespace
{
    constexpr double kSampleRate = 48000.0;
    constexpr int kBlockSize = 512;
    constexpr int kNumParameters = HostedPlugin::kNumParameters;
    constexpr int kSecondsWithoutProgress = 60;   // a child that loads nothing for this long hangs

    using Format = HostedPlugin::Format;

    struct Options
    {
        Format format = Format::vst3;
        juce::File bundle;
        int firstSeed = 1;
        int states = 10000;
        int batch = 1000;
    };

    //==============================================================================
    // what a child tells its parent, one record at a time through a pipe
    struct Report
    {
        enum Kind : int32_t
        {
            trying,
            refused,
            changed,
            failed,
            bypassOn
        };
        Kind kind;
        int32_t seed;
        char damage[56];   // what was done to the state, for a seed that takes the host down
    };

    void send (int fd, Report::Kind kind, int seed, const juce::String& damage = {})
    {
        Report report { kind, (int32_t) seed, {} };
        damage.copyToUTF8 (report.damage, sizeof (report.damage));
        [[maybe_unused]] const auto written = ::write (fd, &report, sizeof (report));
    }

    //==============================================================================
    /** The plugin's own bytes inside the host's state, and the way back. */
    struct InnerState
    {
        virtual ~InnerState() = default;
        virtual juce::MemoryBlock extract (const juce::MemoryBlock& hostState) const = 0;
        virtual juce::MemoryBlock replace (const juce::MemoryBlock& hostState, const juce::MemoryBlock& inner) const = 0;
    };

    /** The framework's VST3 host keeps the component's state as Base64 in "IComponent". */
    struct Vst3Component : InnerState
    {
        juce::MemoryBlock extract (const juce::MemoryBlock& hostState) const override
        {
            juce::MemoryBlock inner;

            if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
                if (auto* component = xml->getChildByName ("IComponent"))
                    inner.fromBase64Encoding (component->getAllSubText());

            return inner;
        }

        juce::MemoryBlock replace (const juce::MemoryBlock& hostState, const juce::MemoryBlock& inner) const override
        {
            auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
            auto* component = xml->getChildByName ("IComponent");
            component->deleteAllTextElements();
            component->addTextElement (inner.toBase64Encoding());

            juce::MemoryBlock result;
            juce::AudioProcessor::copyXmlToBinary (*xml, result);
            return result;
        }
    };

    /** The framework's LV2 host keeps lilv's Turtle text; the plugin's own block sits in it
        as one string in the framework's Base64 form ("size.text"). */
    struct Lv2String : InnerState
    {
        static juce::Range<int> stringRange (const juce::String& turtle)
        {
            // the longest quoted string in the text
            int best = -1, bestLength = 0;

            for (int open = turtle.indexOfChar ('"'); open >= 0;)
            {
                const int close = turtle.indexOfChar (open + 1, '"');

                if (close < 0)
                    break;

                if (close - open - 1 > bestLength)
                {
                    best = open + 1;
                    bestLength = close - open - 1;
                }

                open = turtle.indexOfChar (close + 1, '"');
            }

            return best < 0 ? juce::Range<int>() : juce::Range<int> (best, best + bestLength);
        }

        juce::MemoryBlock extract (const juce::MemoryBlock& hostState) const override
        {
            const auto turtle = hostState.toString();
            juce::MemoryBlock inner;
            inner.fromBase64Encoding (turtle.substring (stringRange (turtle).getStart(), stringRange (turtle).getEnd()));
            return inner;
        }

        juce::MemoryBlock replace (const juce::MemoryBlock& hostState, const juce::MemoryBlock& inner) const override
        {
            return withString (hostState, inner.toBase64Encoding());
        }

        static juce::MemoryBlock withString (const juce::MemoryBlock& hostState, const juce::String& string)
        {
            const auto turtle = hostState.toString();
            const auto range = stringRange (turtle);
            const auto text = turtle.replaceSection (range.getStart(), range.getLength(), string);
            return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
        }

        /** The string as text, damaged where a host's storage or an editor could: characters
            changed, cut or added, and the size before the dot. What stays a valid Turtle
            string reaches the plugin; the Turtle around it is the host's and stays intact
            (lilv, inside the host, does not survive every damaged text). */
        static juce::MemoryBlock damageText (const juce::MemoryBlock& hostState, std::mt19937& random, juce::String& kind)
        {
            const auto turtle = hostState.toString();
            const auto range = stringRange (turtle);
            auto string = turtle.substring (range.getStart(), range.getEnd());
            const auto anyPosition = [&] { return state_damage::pick (random, 0, string.length() - 1); };
            const auto printable = [&] { return (juce::juce_wchar) state_damage::pick (random, 32, 126); };
            const auto safe = [] (juce::juce_wchar c) { return c == '"' || c == '\\' ? (juce::juce_wchar) '.' : c; };

            switch (state_damage::pick (random, 0, 3))
            {
                case 0:
                {
                    const int count = state_damage::pick (random, 1, 8);
                    kind = "string: " + juce::String (count) + " characters";

                    for (int i = 0; i < count; ++i)
                    {
                        const int at = anyPosition();
                        string = string.replaceSection (at, 1, juce::String::charToString (safe (printable())));
                    }

                    break;
                }
                case 1:
                {
                    const juce::StringArray sizes { "0", "-1", "-993", "1", "99999", "2147483647", "-2147483648",
                                                    "4294967296", "1e9", "", "99999999999999999999" };
                    const auto size = sizes[state_damage::pick (random, 0, sizes.size() - 1)];
                    kind = "string: size " + size;
                    string = size + string.fromFirstOccurrenceOf (".", true, false);
                    break;
                }
                case 2:
                {
                    const int at = state_damage::pick (random, 0, string.length());
                    kind = "string: cut to " + juce::String (at);
                    string = string.substring (0, at);
                    break;
                }
                default:
                {
                    const int count = state_damage::pick (random, 1, 200);
                    kind = "string: " + juce::String (count) + " more characters";

                    for (int i = 0; i < count; ++i)
                        string << juce::String::charToString (safe (printable()));

                    break;
                }
            }

            return withString (hostState, string);
        }
    };

    //==============================================================================
    juce::String describeValues (const HostedPlugin& plugin, const std::vector<float>& values)
    {
        juce::String text;
        const auto params = plugin.parameters();

        for (size_t i = 0; i < values.size(); ++i)
            text << params[(int) i]->getName (32) << "=" << values[i] << " ";

        return text;
    }

    /** Plays a note from silence: the output must sound, finite and within +-1. */
    juce::String playsANote (HostedPlugin& plugin)
    {
        juce::AudioBuffer<float> buffer (juce::jmax (1, plugin.instance->getTotalNumOutputChannels()), kBlockSize);
        juce::MidiBuffer midi;
        float peak = 0.0f;

        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();

            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

            if (block == 3)
                midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);

            plugin.render (buffer, midi);

            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                {
                    const float x = buffer.getSample (ch, i);

                    if (! std::isfinite (x) || std::abs (x) > 1.0f)
                        return "sample " + juce::String (x) + " in block " + juce::String (block);

                    peak = juce::jmax (peak, std::abs (x));
                }
            }
        }

        // The instrument starts from silence (nothing sounded since it was prepared), so
        // any sound is the note's. How loud a riser starts depends on the state: with full
        // swell over a long riser it begins near -100 dB, by design.
        if (! (peak > 0.0f))
            return "a note stays silent";

        return {};
    }

    /** The good state every case starts from: parameters away from their defaults, so
        that a refused load shows as nothing changed. */
    juce::String prepareBaseState (HostedPlugin& plugin, juce::MemoryBlock& baseState)
    {
        const auto params = plugin.parameters();

        if (params.size() < kNumParameters)
            return "the host sees " + juce::String (params.size()) + " parameters";

        for (int i = 0; i < kNumParameters; ++i)
            params[i]->setValueNotifyingHost (0.5f + 0.3f * std::sin ((float) i));

        plugin.renderSilence();
        baseState = plugin.state();

        // what the host sees after loading it the way every case does, undamaged
        plugin.setState (baseState);
        plugin.silence();
        plugin.setState (baseState);
        plugin.renderSilence();
        return {};
    }

    //==============================================================================
    /** One batch of seeds in this process; reports each seed before trying it. Returns the
        number of seeds whose checks failed. */
    int runBatch (const Options& options, int firstSeed, int endSeed, int reportFd)
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        HostedPlugin plugin;
        const auto loadError = plugin.load (options.format, options.bundle, kSampleRate, kBlockSize, ZIROD_LV2_URI);

        if (loadError.isNotEmpty())
        {
            std::cout << "host: " << loadError << std::endl;
            send (reportFd, Report::failed, firstSeed);
            return 1;
        }

        juce::MemoryBlock baseState;
        const auto baseError = prepareBaseState (plugin, baseState);

        if (baseError.isNotEmpty())
        {
            std::cout << "host: " << baseError << std::endl;
            send (reportFd, Report::failed, firstSeed);
            return 1;
        }

        std::unique_ptr<InnerState> inner;

        if (options.format == Format::vst3)
            inner = std::make_unique<Vst3Component>();
        else
            inner = std::make_unique<Lv2String>();

        const auto baseInner = inner->extract (baseState);
        const auto baseValues = plugin.values();

        if (std::getenv ("ZIROD_HOST_SHOW") != nullptr)
        {
            std::cout << "host: parameters " << describeValues (plugin, baseValues) << "\n"
                      << "host: the host's state, " << baseState.getSize() << " bytes:\n"
                      << (options.format == Format::lv2 ? baseState.toString() : juce::String())
                      << "\nhost: the plugin's own block, " << baseInner.getSize() << " bytes" << std::endl;
        }

        // in the VST3 component's block the framework's private data ends the block behind
        // an 8-byte size and "JUCEPrivateData"; the plugin's own block has its 4-byte length at
        // offset 4: the damage aims at the 8 bytes from each
        juce::Array<int> lengthFields;
        const juce::String trailer ("JUCEPrivateData");

        if ((int) baseInner.getSize() > trailer.length() + 8
            && juce::String::fromUTF8 (static_cast<const char*> (baseInner.getData()) + baseInner.getSize() - (size_t) trailer.length(),
                                       trailer.length())
                == trailer)
            lengthFields.add ((int) baseInner.getSize() - trailer.length() - 8);

        lengthFields.add (4);

        int failures = 0;

        for (int seed = firstSeed; seed < endSeed; ++seed)
        {
            std::mt19937 random ((uint32_t) seed);

            send (reportFd, Report::trying, seed, "before the damage: the good state");
            plugin.setState (baseState);
            plugin.silence();

            juce::String kind;
            juce::MemoryBlock damaged;

            if (options.format == Format::lv2 && state_damage::pick (random, 0, 3) == 0)
            {
                // the plugin's string damaged as text, its size prefix among it
                damaged = Lv2String::damageText (baseState, random, kind);
            }
            else
            {
                damaged = inner->replace (baseState, state_damage::damage (baseInner, random, lengthFields, kind));
            }

            send (reportFd, Report::trying, seed, kind);
            plugin.setState (damaged);
            plugin.renderSilence();
            const auto values = plugin.values();

            juce::String problem;

            for (auto v : values)
                if (! (std::isfinite (v) && v >= 0.0f && v <= 1.0f))
                    problem = "parameters out of range: " + describeValues (plugin, values);

            // the framework keeps its bypass in the state: a damaged one may switch it on,
            // as a project saved bypassed would
            if (auto* bypass = plugin.instance->getBypassParameter(); bypass != nullptr && bypass->getValue() >= 0.5f)
            {
                send (reportFd, Report::bypassOn, seed);
                bypass->setValueNotifyingHost (0.0f);
            }

            if (problem.isEmpty())
            {
                problem = playsANote (plugin);

                if (problem.isNotEmpty())
                    problem << "; parameters " << describeValues (plugin, values);
            }

            if (problem.isNotEmpty())
            {
                std::cout << "host: seed " << seed << " (" << kind << "): " << problem << std::endl;
                send (reportFd, Report::failed, seed);
                ++failures;
                continue;
            }

            if (std::getenv ("ZIROD_HOST_SHOW") != nullptr)
                std::cout << "host: seed " << seed << " (" << kind << "): " << describeValues (plugin, values) << std::endl;

            send (reportFd, values == baseValues ? Report::refused : Report::changed, seed);
        }

        return failures;
    }

    //==============================================================================
    struct Totals
    {
        int refused = 0, changed = 0, failed = 0, crashed = 0, bypassOn = 0;
        std::vector<juce::String> problems;
    };

    /** Runs seeds [first, end) in one child; returns the seed to go on with. */
    int runChild (const Options& options, int first, int end, Totals& totals)
    {
        int fds[2];

        if (::pipe (fds) != 0)
        {
            std::perror ("pipe");
            std::exit (2);
        }

        std::fflush (nullptr);
        const pid_t child = ::fork();

        if (child == 0)
        {
            // lilv reports every damaged Turtle text it reads on stderr: expected, and thousands
            ::freopen ("/dev/null", "w", stderr);
            ::close (fds[0]);
            const int failures = runBatch (options, first, end, fds[1]);
            ::close (fds[1]);
            std::fflush (nullptr);
            ::_exit (failures == 0 ? 0 : 1);
        }

        ::close (fds[1]);
        int lastSeed = first - 1;
        juce::String lastDamage;
        bool lastFinished = true;
        Report report {};
        pollfd watch { fds[0], POLLIN, 0 };
        bool hung = false;

        for (;;)
        {
            if (::poll (&watch, 1, kSecondsWithoutProgress * 1000) == 0)
            {
                hung = true;
                ::kill (child, SIGKILL);
                break;
            }

            if (::read (fds[0], &report, sizeof (report)) != (ssize_t) sizeof (report))
                break;

            switch (report.kind)
            {
                case Report::trying:
                    lastSeed = report.seed;
                    lastFinished = false;
                    lastDamage = juce::String::fromUTF8 (report.damage);
                    break;
                case Report::refused:
                    ++totals.refused;
                    lastFinished = true;
                    break;
                case Report::changed:
                    ++totals.changed;
                    lastFinished = true;
                    break;
                case Report::bypassOn: ++totals.bypassOn; break;
                case Report::failed:
                    ++totals.failed;
                    lastFinished = true;
                    totals.problems.push_back ("seed " + juce::String (report.seed) + " failed its checks (see above)");
                    break;
            }
        }

        ::close (fds[0]);
        int status = 0;
        ::waitpid (child, &status, 0);

        if (hung || WIFSIGNALED (status) || (! lastFinished && lastSeed >= first))
        {
            ++totals.crashed;
            const juce::String how = hung ? "hung (no progress for " + juce::String (kSecondsWithoutProgress) + " s)"
                : WIFSIGNALED (status)    ? "crashed with signal " + juce::String (strsignal (WTERMSIG (status)))
                                          : "ended early with status " + juce::String (WEXITSTATUS (status));
            totals.problems.push_back ("seed " + juce::String (lastSeed) + " (" + lastDamage + "): the host " + how);
            return lastSeed + 1;
        }

        if (lastSeed < end - 1)
        {
            // the child could not even start on the batch
            ++totals.failed;
            totals.problems.push_back ("seeds " + juce::String (lastSeed + 1) + " to " + juce::String (end - 1) + " were never tried");
        }

        return end;
    }

    bool parse (int argc, char** argv, Options& options)
    {
        if (argc < 3)
            return false;

        const juce::String format (argv[1]);

        if (format != "vst3" && format != "lv2")
            return false;

        options.format = format == "vst3" ? Format::vst3 : Format::lv2;
        options.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);

        // the VST3 target's folder is inside the bundle: Contents/<architecture>
        while (options.format == Format::vst3 && ! options.bundle.hasFileExtension ("vst3") && options.bundle != options.bundle.getParentDirectory())
            options.bundle = options.bundle.getParentDirectory();

        for (int i = 3; i + 1 < argc; i += 2)
        {
            const juce::String name (argv[i]);
            const int value = juce::String (argv[i + 1]).getIntValue();

            if (name == "--states")
                options.states = value;
            else if (name == "--first-seed")
                options.firstSeed = value;
            else if (name == "--batch")
                options.batch = juce::jmax (1, value);
            else
                return false;
        }

        return options.bundle.isDirectory() && options.states > 0;
    }
}

/** plugin_host_tests vst3|lv2 BUNDLE [...]: damaged states. */
int runDamagedStateHost (int argc, char** argv)
{
    Options options;

    if (! parse (argc, argv, options))
    {
        std::cerr << "usage: plugin_host_tests vst3|lv2 BUNDLE [--states N] [--first-seed S] [--batch B]" << std::endl;
        return 2;
    }

    const char* formatName = options.format == Format::vst3 ? "VST3" : "LV2";
    std::cout << "host: " << formatName << " " << options.bundle.getFullPathName() << ", " << options.states
              << " damaged states from seed " << options.firstSeed << std::endl;

    // The framework's LV2 host looks for plugins in the user's folders too, and copies its
    // own bundles into the temporary folder: both go to a folder of this run's own, which a
    // child that crashes cannot leave behind.
    char folderName[] = "/tmp/zirod-host-XXXXXX";

    if (::mkdtemp (folderName) == nullptr)
    {
        std::perror ("mkdtemp");
        return 2;
    }

    const juce::File folder (folderName);
    ::setenv ("HOME", folderName, 1);
    ::setenv ("TMPDIR", folderName, 1);

    const auto started = std::chrono::steady_clock::now();
    Totals totals;
    const int end = options.firstSeed + options.states;

    for (int next = options.firstSeed; next < end;)
        next = runChild (options, next, juce::jmin (end, next + options.batch), totals);

    const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    folder.deleteRecursively();

    std::cout << "host: " << formatName << ": " << totals.refused << " states left the parameters as they were, "
              << totals.changed << " changed them, " << totals.failed << " failed a check, " << totals.crashed
              << " took the host down; the framework's bypass came on " << totals.bypassOn << " times; "
              << juce::String (seconds, 1) << " s" << std::endl;

    for (const auto& p : totals.problems)
        std::cout << "host: " << p << std::endl;

    return totals.problems.empty() ? 0 : 1;
}
