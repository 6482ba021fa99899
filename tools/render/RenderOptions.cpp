/*
 * Turns the words of a command line into a filled set of options, or into one sentence saying why
 * they were refused. Each option is declared to CLI11 with a check that judges its raw text, and
 * CLI11 stores what passes as strings. Only after the whole line has parsed, and no unknown word
 * is left over, are those strings converted into typed values; rules that span several options are
 * tested last. The checks and the conversion share the same small readers for numbers and notes,
 * so a value that passed its check converts without a second test. The help text comes from the
 * same declarations as the parsing.
 */
#include "RenderOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace zirod
{

    namespace
    {
        // Accepts digits with at most one leading minus, so "-1" passes while "-", "--5", "+5" and
        // "1.5" do not. It says nothing about size: callers limit the length themselves before
        // they trust getIntValue.
        bool isWholeNumber (const juce::String& text)
        {
            const auto t = text.trim();
            return t.isNotEmpty() && (t.containsOnly ("0123456789") || (t.startsWithChar ('-') && t.length() > 1 && t.substring (1).containsOnly ("0123456789")));
        }

        /** A check for CLI11 that reads the value as a number whole and within [low, high]
        (or above low when lowIsOpen), with the option's own wording for a refusal. */
        CLI::Validator numberCheck (double low, double high, bool lowIsOpen, std::string wording)
        {
            // CLI11 takes an empty string as a pass and anything else as the refusal. The bounds
            // and the wording are captured by value because the check runs during parsing, long
            // after this function has returned.
            return CLI::Validator ([=] (std::string& value) -> std::string {
                const auto number = parseNumber (value);

                // The has_value test must come first, as the comparisons dereference the number.
                // With lowIsOpen the bound itself is refused: for a range above 0 up to 3600, "0"
                // fails and "0.5" passes.
                if (! number.has_value() || (lowIsOpen ? *number <= low : *number < low) || *number > high)
                    return wording + ", not '" + value + "'";

                return {};
            },
                                   "", "number");
        }

        CLI::Validator textCheck (std::function<bool (const std::string&)> accepts, std::string wording)
        {
            // The value goes into the refusal as it was typed, so the user sees the word that
            // failed: "must be 16, 24 or 32, not '20'".
            return CLI::Validator ([=] (std::string& value) -> std::string {
                return accepts (value) ? std::string() : wording + ", not '" + value + "'";
            },
                                   "", "text");
        }

        /** A whole number of at most two digits (so none that wraps), or -1. */
        int smallWholeNumber (const juce::String& text)
        {
            const auto t = text.trim();
            return t.isNotEmpty() && t.length() <= 2 && t.containsOnly ("0123456789") ? t.getIntValue() : -1;
        }

        bool isTimeSignature (const juce::String& value)
        {
            // A second slash ends up in the denominator's text and fails there: "4/4/4" gives 4
            // and "4/4", which is not all digits and so becomes -1.
            const auto num = smallWholeNumber (value.upToFirstOccurrenceOf ("/", false, false));
            const auto den = smallWholeNumber (value.fromFirstOccurrenceOf ("/", false, false));

            // The test for at least 1 has to stand beside isPowerOfTwo, which also accepts 0.
            // "6/8" passes, "4/3" fails because 3 is no power of two, and "33/4" fails on the
            // numerator.
            return value.containsChar ('/') && num >= 1 && num <= 32
                && den >= 1 && juce::isPowerOfTwo (den) && den <= 32;
        }

        bool isSeed (const juce::String& value)
        {
            // The length limit comes before the conversion so that the 64-bit value cannot
            // overflow. Ten digits are enough for the largest seed, 4294967295; 4294967296 also
            // has ten and is caught by the comparison.
            const auto t = value.trim();
            return t.isNotEmpty() && t.containsOnly ("0123456789") && t.length() <= 10 && t.getLargeIntValue() <= 0xffffffffLL;
        }

        /** The option values as CLI11 collects them: text, read into RenderOptions once the
        whole command line has passed its checks. */
        struct RawOptions
        {
            std::vector<std::string> settings;
            std::string state, preset, curve, note, velocity, hold, midi, rate, tempo, timeSignature, bits, maxSeconds, seed, output;
            bool quiet = false, listPresets = false, voiceByVoice = false;
        };

        // The parser together with the strings it writes to. CLI11 keeps references to the fields
        // of raw, so both live in one object, which has to stay where it was built until the
        // values have been read.
        struct CommandLine
        {
            CLI::App app { "Bounces one riser of Yon's Zirod (or a MIDI file) into a WAV file, until its tail\n"
                           "has fallen silent.",
                           "zirod-render" };
            RawOptions raw;

            CommandLine()
            {
                app.allow_extras();   // unknown words are refused below, in our own words
                // CLI11's built-in help flag would leave parse by an exception. As an ordinary
                // flag, help is merely counted, and parsing runs on to its normal end.
                app.set_help_flag();   // --help is an option of ours, answered with the text below
                app.get_formatter()->column_width (30);

                app.add_flag ("-h,--help", "this text");

                auto sound = "Sound";
                // An option bound to a vector would otherwise go on taking the words after its
                // first value. With extra arguments off, each --set takes one word: in "--set a=1
                // b=2" the "b=2" is left over and refused as unexpected.
                app.add_option ("--set", raw.settings,
                                "set a parameter by its ID (repeatable). Choices take their\n"
                                "label or their index (noise=Rosa, length=\"2 Takte\", octaves=3),\n"
                                "numbers their plain value (cutoff=1200, gain=-6)")
                    ->type_name ("ID=VALUE")
                    ->allow_extra_args (false)
                    ->group (sound)
                    ->check (textCheck ([] (const std::string& v) { return juce::String (v).containsChar ('='); }, "takes ID=VALUE"));
                app.add_option ("--state", raw.state, "start from a saved state (the standalone's\n\"Optionen → Zustand speichern …\")")
                    ->type_name ("FILE")
                    ->group (sound);
                app.add_option ("--preset", raw.preset, "start from a factory preset (see --list-presets)")
                    ->type_name ("NAME")
                    ->group (sound)
                    ->check (textCheck ([] (const std::string& v) { return juce::String::fromUTF8 (v.c_str()).trim().isNotEmpty(); },
                                        "needs the name of a factory preset (see --list-presets)"));
                app.add_option ("--curve", raw.curve,
                                "a drawn curve, e.g. \"0 0 0|0.5 0.2 0.6|1 1 0\": x y bend per point,\n"
                                "2 to 32 points, x from 0 to 1 never falling, y 0..1, bend -1..1;\n"
                                "switches the curve mode to the drawn curve")
                    ->type_name ("TEXT")
                    ->group (sound)
                    ->check (CLI::Validator ([] (std::string& value) -> std::string {
                        // The curve read here is thrown away; only the reason for a refusal
                        // matters. The options later keep the text itself, not the points.
                        riser::CurveShape curve;
                        return readCurveArgument (juce::String::fromUTF8 (value.c_str()), curve).toStdString();
                    },
                                             "", "curve"));

                auto played = "What is played";
                app.add_option ("--note", raw.note, "MIDI note number or name (60, C4, F#3, Eb2); default C4")
                    ->type_name ("NOTE")
                    ->group (played)
                    ->check (textCheck ([] (const std::string& v) { return parseNote (v) >= 0; },
                                        "is not a MIDI note 0..127 or a note name like C4"));
                app.add_option ("--velocity", raw.velocity, "0..1; default 1")
                    ->type_name ("V")
                    ->group (played)
                    ->check (numberCheck (0.0, 1.0, false, "must be a number from 0 to 1"));
                // The upper bound is the largest finite double, so in effect only negative values
                // and text that is not a finite number are refused.
                app.add_option ("--hold", raw.hold, "how long the key is held; default the riser's length")
                    ->type_name ("SECONDS")
                    ->group (played)
                    ->check (numberCheck (0.0, std::numeric_limits<double>::max(), false, "must be a number of seconds"));
                app.add_option ("--midi", raw.midi, "play a standard MIDI file instead of one note")
                    ->type_name ("FILE")
                    ->group (played);

                auto time = "Time";
                app.add_option ("--tempo", raw.tempo, "the host tempo the length follows; default the MIDI file's\nor 120")
                    ->type_name ("BPM")
                    ->group (time)
                    ->check (numberCheck (20.0, 400.0, false, "must be 20 to 400 BPM"));
                app.add_option ("--time-signature", raw.timeSignature, "default 4/4")
                    ->type_name ("N/D")
                    ->group (time)
                    ->check (textCheck ([] (const std::string& v) { return isTimeSignature (v); }, "takes N/D like 4/4 or 6/8"));
                app.add_option ("--rate", raw.rate, "sample rate, 22050..192000; default 48000")
                    ->type_name ("HZ")
                    ->group (time)
                    ->check (numberCheck (22050.0, 192000.0, false, "must be 22050 to 192000 Hz"));
                app.add_option ("--max-seconds", raw.maxSeconds, "stop after this much audio at the latest; default 120")
                    ->type_name ("S")
                    ->group (time)
                    ->check (numberCheck (0.0, 3600.0, true, "must be more than 0 and at most 3600"));

                auto output = "Output";
                app.add_option ("-o,--output", raw.output, "the WAV file to write (written whole, or not at all);\n- for standard output")
                    ->type_name ("FILE")
                    ->group (output);
                // The comparison is with the exact text, so "24.0" or "024" is refused although it
                // has the same value.
                app.add_option ("--bits", raw.bits, "sample format, 32 is floating point; default 24")
                    ->type_name ("16|24|32")
                    ->group (output)
                    ->check (textCheck ([] (const std::string& v) { return v == "16" || v == "24" || v == "32"; },
                                        "must be 16, 24 or 32"));
                app.add_option ("--seed", raw.seed,
                                "make the noise reproducible: the same command and seed\ngive the same file")
                    ->type_name ("N")
                    ->group (output)
                    ->check (textCheck ([] (const std::string& v) { return isSeed (v); },
                                        "must be a whole number from 0 to 4294967295"));
                app.add_flag ("-q,--quiet", raw.quiet, "no progress bar and no summary")->group (output);
                app.add_flag ("--voice-by-voice", raw.voiceByVoice,
                              "render every voice by itself, not eight side by side in vector\n"
                              "lanes: the reference the lanes follow (slower; for comparing)")
                    ->group (output);
                app.add_flag ("--list-presets", raw.listPresets, "list the factory presets by group, with a line each")
                    ->group (output);

                app.footer ("Example:\n"
                            "  zirod-render --set length=\"2 Takte\" --set noise=Rosa --tempo 128 --note C3 -o riser.wav");
            }
        };

        juce::File fromWorkingDirectory (const std::string& path)
        {
            // A relative path is resolved against the directory the command was started in;
            // getChildFile takes an absolute path as it stands.
            return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str()));
        }

        /** Reads what passed the checks into the options. */
        void takeOptions (const CommandLine& line, RenderOptions& o)
        {
            const auto& raw = line.raw;
            // Asks whether the option appeared at all, so an absent one keeps the default from
            // RenderOptions, and an absent optional field stays empty.
            const auto given = [&line] (const char* name) { return line.app.count (name) > 0; };
            // The collected strings are UTF-8, whereas a juce::String built directly from a char
            // pointer expects plain ASCII. Labels and file names with umlauts depend on this
            // conversion.
            const auto text = [] (const std::string& s) { return juce::String::fromUTF8 (s.c_str()); };

            // The split is at the first equals sign, so a value may contain more of them: "a=b=c"
            // becomes the pair "a" and "b=c". The order of the command line is kept, repeats
            // included.
            for (const auto& setting : raw.settings)
                o.settings.emplace_back (text (setting).upToFirstOccurrenceOf ("=", false, false).trim(),
                                         text (setting).fromFirstOccurrenceOf ("=", false, false).trim());

            if (given ("--state")) o.stateFile = fromWorkingDirectory (raw.state);
            if (given ("--preset")) o.presetName = text (raw.preset).trim();
            if (given ("--curve")) o.curveText = text (raw.curve);
            if (given ("--midi")) o.midiFile = fromWorkingDirectory (raw.midi);
            if (given ("--note")) o.note = parseNote (text (raw.note));
            // The optional is dereferenced without a test because this option's check has already
            // run parseNumber on the same text. The same holds for the other numbers below, so an
            // option read this way needs a numberCheck in its declaration.
            if (given ("--velocity")) o.velocity = (float) *parseNumber (text (raw.velocity));
            if (given ("--hold")) o.holdSeconds = *parseNumber (text (raw.hold));
            if (given ("--tempo")) o.tempo = *parseNumber (text (raw.tempo));
            if (given ("--rate")) o.sampleRate = *parseNumber (text (raw.rate));
            if (given ("--max-seconds")) o.maxSeconds = *parseNumber (text (raw.maxSeconds));
            if (given ("--bits")) o.bitDepth = text (raw.bits).getIntValue();
            // Read as 64 bits first, since seeds above 2147483647 do not fit a signed int. isSeed
            // has capped the value at 32 bits, so the cast loses nothing.
            if (given ("--seed")) o.seed = (uint32_t) text (raw.seed).trim().getLargeIntValue();
            if (given ("--output")) o.output = text (raw.output);

            if (given ("--time-signature"))
            {
                o.numerator = text (raw.timeSignature).upToFirstOccurrenceOf ("/", false, false).getIntValue();
                o.denominator = text (raw.timeSignature).fromFirstOccurrenceOf ("/", false, false).getIntValue();
            }

            o.quiet = raw.quiet;
            o.voiceByVoice = raw.voiceByVoice;
            o.listPresets = raw.listPresets;
            o.help = given ("--help");
        }
    }

    std::optional<double> parseNumber (const juce::String& text)
    {
        // This string must stay alive through the whole function, as first and last point into it.
        const auto s = text.trim().toStdString();
        const char* first = s.data();
        const char* const last = s.data() + s.size();

        // a leading plus is a sign people write; a second sign is not a number
        if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
            ++first;

        double value = 0.0;
        // from_chars ignores the locale, so the decimal sign is a point on every system. It stops
        // at the first character that does not fit.
        const auto [end, error] = std::from_chars (first, last, value);

        // Comparing end with last is what demands that the whole text be a number: "130-5" reads
        // as 130 and stops at the minus, so it is refused. from_chars also accepts "inf" and
        // "nan", which only the isfinite test catches.
        if (error != std::errc() || end != last || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }

    juce::String readCurveArgument (const juce::String& text, riser::CurveShape& curve)
    {
        juce::StringArray entries;
        // Empty entries are kept, so "0 0||1 1" counts as three points and is refused at point 2
        // instead of being closed up.
        entries.addTokens (text, "|", "");

        if (entries.size() < 2 || entries.size() > riser::CurveShape::kMaxPoints)
            return "'" + text + "' is not a curve: it takes 2 to "
                + juce::String (riser::CurveShape::kMaxPoints) + " points joined by |";

        // From here on the curve is written to as the points are read. After a refusal it may be
        // partly filled, so callers should use it only when the returned string is empty.
        curve.numPoints = entries.size();

        for (int i = 0; i < entries.size(); ++i)
        {
            juce::StringArray parts;
            parts.addTokens (entries[i], " \t", "");
            parts.removeEmptyStrings();

            // Indexing a StringArray past its end gives an empty string, which parseNumber turns
            // into nothing. That is why x and y may be read before the number of parts has been
            // tested.
            const auto number = [&parts] (int index) { return parseNumber (parts[index]); };
            const auto x = number (0), y = number (1);
            // With four or more parts the bend also falls back to 0, so it is the size test below
            // that refuses them.
            const auto bend = parts.size() == 3 ? number (2) : std::optional<double> (0.0);
            const auto point = "point " + juce::String (i + 1) + " ('" + entries[i].trim() + "')";

            if (parts.size() < 2 || parts.size() > 3 || ! x || ! y || ! bend)
                return point + " is not \"x y\" or \"x y bend\" in numbers";

            if (*x < 0.0 || *x > 1.0 || *y < 0.0 || *y > 1.0 || *bend < -1.0 || *bend > 1.0)
                return point + ": x and y run from 0 to 1, the bend from -1 to 1";

            // The comparison is made in float because the stored x is one. As a double, 0.1 is
            // slightly smaller than its float form, so repeating x = 0.1 would look like a step to
            // the left. Equal x values are allowed.
            if (i > 0 && (float) *x < curve.x[i - 1])
                return point + " lies left of the point before it";

            curve.x[i] = (float) *x;
            curve.y[i] = (float) *y;
            curve.bend[i] = (float) *bend;
        }

        // The ends are tested after the loop, when x is known never to fall, so these two points
        // bound all the others.
        if (curve.x[0] != 0.0f || curve.x[curve.numPoints - 1] != 1.0f)
            return "the curve must start at x = 0 and end at x = 1";

        return {};
    }

    int parseNote (const juce::String& text)
    {
        const auto t = text.trim();

        if (isWholeNumber (t))
        {
            // The length limit, tested before n is used, keeps out digit strings too long for an
            // int. "0060" is still 60, and a negative number ends as -1.
            const int n = t.getIntValue();
            return t.length() <= 4 && n >= 0 && n <= 127 ? n : -1;
        }

        static const int pitchClasses[] = { 9, 11, 0, 2, 4, 5, 7 };   // A B C D E F G
        // An empty text gives the character 0 here, which the range test below refuses.
        const auto letter = juce::CharacterFunctions::toUpperCase (t[0]);

        if (letter < 'A' || letter > 'G')
            return -1;

        int pitch = pitchClasses[letter - 'A'];
        int pos = 1;

        // Only a small b is a flat, and the first character is always the note letter: "b4" is the
        // B at 71, while "bb3" is B flat at 58.
        if (t[pos] == '#')
        {
            ++pitch;
            ++pos;
        }
        else if (t[pos] == 'b')
        {
            --pitch;
            ++pos;
        }

        const auto octaveText = t.substring (pos);

        if (! isWholeNumber (octaveText) || octaveText.length() > 3)
            return -1;

        // Octave -1 starts at note 0, hence the added 1: C4 is (4 + 1) * 12 + 0 = 60 and F#3 is 4
        // * 12 + 6 = 54. An accidental may cross the octave without special care: B#3 is 4 * 12 +
        // 12 = 60 and Cb4 is 59. G9 is 127, the highest note; G#9 gives -1.
        const int note = (octaveText.getIntValue() + 1) * 12 + pitch;
        return note >= 0 && note <= 127 ? note : -1;
    }

    juce::String renderUsage()
    {
        CommandLine line;
        return juce::String::fromUTF8 (line.app.help().c_str());
    }

    ParsedOptions parseRenderArguments (const juce::StringArray& args)
    {
        ParsedOptions parsed;
        CommandLine line;

        // CLI11 takes the arguments last first
        std::vector<std::string> reversed;

        for (int i = args.size(); --i >= 0;)
            reversed.push_back (args[i].toStdString());

        // ArgumentMismatch derives from ParseError, so its handler has to stand first or the
        // general one would take its cases.
        try
        {
            line.app.parse (reversed);
        }
        catch (const CLI::ArgumentMismatch& e)
        {
            // the message begins with the option's name: "--note: 1 required NOTE missing",
            // or "--note: At Most 1 required but received 2" when it was given twice
            const auto message = juce::String (e.what());
            const auto option = message.upToFirstOccurrenceOf (":", false, false);
            // The choice rests on the wording of CLI11's own message, so it needs checking
            // whenever the library is updated.
            parsed.error = message.contains ("At Most") ? "option " + option + " is given more than once"
                                                        : "option " + option + " needs a value";
            return parsed;
        }
        catch (const CLI::ParseError& e)
        {
            // This covers the refusals from the checks above, whose wording CLI11 puts after the
            // option's name, as in "--rate: must be 22050 to 192000 Hz, not '8000'".
            parsed.error = juce::String::fromUTF8 (e.what());
            return parsed;
        }

        if (const auto extras = line.app.remaining(); ! extras.empty())
        {
            // Only the first leftover word is reported. A lone "-" counts as an argument, not an
            // option, and "--foo=3" is named as "--foo".
            const auto word = juce::String::fromUTF8 (extras.front().c_str());
            parsed.error = word.startsWithChar ('-') && word.length() > 1
                ? "unknown option " + word.upToFirstOccurrenceOf ("=", false, false) + " (see --help)"
                : "unexpected argument '" + word + "' (see --help)";
            return parsed;
        }

        takeOptions (line, parsed.options);

        // An empty path and a missing option both leave the output empty, so the count is needed
        // to tell them apart. The last case lets help and the preset listing through, as neither
        // needs a file.
        if (line.app.count ("--output") > 0 && line.raw.output.empty())
            parsed.error = "the output path is empty";
        else if (parsed.options.presetName.isNotEmpty() && parsed.options.stateFile != juce::File())
            parsed.error = "--preset and --state each give a whole state: take one of them";
        else if (! parsed.options.help && ! parsed.options.listPresets && parsed.options.output.isEmpty())
            parsed.error = "no output file given: add --output FILE.wav (see --help)";

        return parsed;
    }

}   // namespace zirod
