#include "RenderOptions.h"

namespace zirod
{

namespace
{
    bool isWholeNumber (const juce::String& text)
    {
        const auto t = text.trim();
        return t.isNotEmpty() && (t.containsOnly ("0123456789")
                                  || (t.startsWithChar ('-') && t.length() > 1 && t.substring (1).containsOnly ("0123456789")));
    }
}

bool isPlainNumber (const juce::String& text)
{
    const auto t = text.trim();
    return t.isNotEmpty()
        && t.containsOnly ("0123456789.-+eE")
        && t.containsAnyOf ("0123456789");
}

int parseNote (const juce::String& text)
{
    const auto t = text.trim();

    if (isWholeNumber (t))
    {
        const int n = t.getIntValue();
        return n >= 0 && n <= 127 ? n : -1;
    }

    static const int pitchClasses[] = { 9, 11, 0, 2, 4, 5, 7 };   // A B C D E F G
    const auto letter = juce::CharacterFunctions::toUpperCase (t[0]);

    if (letter < 'A' || letter > 'G')
        return -1;

    int pitch = pitchClasses[letter - 'A'];
    int pos = 1;

    if (t[pos] == '#')       { ++pitch; ++pos; }
    else if (t[pos] == 'b')  { --pitch; ++pos; }

    const auto octaveText = t.substring (pos);

    if (! isWholeNumber (octaveText))
        return -1;

    const int note = (octaveText.getIntValue() + 1) * 12 + pitch;
    return note >= 0 && note <= 127 ? note : -1;
}

juce::String renderUsage()
{
    return juce::String::fromUTF8 (
        "Usage: zirod-render [options] --output FILE.wav\n"
        "\n"
        "Bounces one riser of Yon's Zirod (or a MIDI file) into a WAV file, until its tail\n"
        "has fallen silent.\n"
        "\n"
        "Sound:\n"
        "  --set ID=VALUE         set a parameter by its ID (repeatable). Choices take their\n"
        "                         label or their index (noise=Rosa, length=\"2 Takte\", octaves=3),\n"
        "                         numbers their plain value (cutoff=1200, gain=-6)\n"
        "  --preset NAME          start from a factory preset (see --list-presets)\n"
        "  --state FILE           start from a saved state (the standalone's \"Save current state\")\n"
        "  --curve TEXT           a drawn curve, e.g. \"0 0 0|0.5 0.2 0.6|1 1 0\" (x y bend per\n"
        "                         point); switches the curve mode to the drawn curve\n"
        "\n"
        "What is played:\n"
        "  --note NOTE            MIDI note number or name (60, C4, F#3, Eb2); default C4\n"
        "  --velocity V           0..1; default 1\n"
        "  --hold SECONDS         how long the key is held; default the riser's length\n"
        "  --midi FILE            play a standard MIDI file instead of one note\n"
        "\n"
        "Time:\n"
        "  --tempo BPM            the host tempo the length follows; default the MIDI file's or 120\n"
        "  --time-signature N/D   default 4/4\n"
        "  --rate HZ              sample rate, 22050..192000; default 48000\n"
        "  --max-seconds S        stop after this much audio at the latest; default 120\n"
        "\n"
        "Output:\n"
        "  -o, --output FILE      the WAV file to write (written whole, or not at all)\n"
        "  --bits 16|24|32        sample format, 32 is floating point; default 24\n"
        "  --seed N               make the noise reproducible: the same command and seed give\n"
        "                         the same file\n"
        "  -q, --quiet            no progress bar and no summary\n"
        "  --list-presets         list the factory presets by group, with a line each\n"
        "  -h, --help             this text\n"
        "\n"
        "Example:\n"
        "  zirod-render --set length=\"2 Takte\" --set noise=Rosa --tempo 128 --note C3 -o riser.wav\n");
}

ParsedOptions parseRenderArguments (const juce::StringArray& args)
{
    ParsedOptions parsed;
    auto& o = parsed.options;

    const auto fail = [&parsed] (const juce::String& message)
    {
        parsed.error = message;
        return parsed;
    };

    for (int i = 0; i < args.size(); ++i)
    {
        const auto arg = args[i];

        if (arg == "-h" || arg == "--help")  { o.help = true; continue; }
        if (arg == "-q" || arg == "--quiet") { o.quiet = true; continue; }
        if (arg == "--list-presets")         { o.listPresets = true; continue; }

        // every other option takes a value, as "--opt value" or "--opt=value"
        juce::String name = arg, value;

        if (arg.startsWith ("--") && arg.containsChar ('='))
        {
            name = arg.upToFirstOccurrenceOf ("=", false, false);
            value = arg.fromFirstOccurrenceOf ("=", false, false);
        }
        else
        {
            if (! arg.startsWithChar ('-'))
                return fail ("unexpected argument '" + arg + "' (see --help)");

            if (i + 1 >= args.size())
                return fail ("option " + arg + " needs a value");

            value = args[++i];
        }

        if (name == "--set")
        {
            if (! value.containsChar ('='))
                return fail ("--set takes ID=VALUE, not '" + value + "'");

            o.settings.emplace_back (value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                     value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (name == "--state")          o.stateFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (name == "--preset")
        {
            if (value.trim().isEmpty())
                return fail ("--preset needs the name of a factory preset (see --list-presets)");

            o.presetName = value.trim();
        }
        else if (name == "--curve")          o.curveText = value;
        else if (name == "--midi")           o.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (name == "-o" || name == "--output")
        {
            if (value.isEmpty())
                return fail ("the output path is empty");

            o.output = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (name == "--note")
        {
            o.note = parseNote (value);

            if (o.note < 0)
                return fail ("--note: '" + value + "' is not a MIDI note 0..127 or a note name like C4");
        }
        else if (name == "--velocity")
        {
            if (! isPlainNumber (value) || value.getFloatValue() < 0.0f || value.getFloatValue() > 1.0f)
                return fail ("--velocity must be a number from 0 to 1, not '" + value + "'");

            o.velocity = value.getFloatValue();
        }
        else if (name == "--hold")
        {
            if (! isPlainNumber (value) || value.getDoubleValue() < 0.0)
                return fail ("--hold must be a number of seconds, not '" + value + "'");

            o.holdSeconds = value.getDoubleValue();
        }
        else if (name == "--tempo")
        {
            if (! isPlainNumber (value) || value.getDoubleValue() < 20.0 || value.getDoubleValue() > 400.0)
                return fail ("--tempo must be 20 to 400 BPM, not '" + value + "'");

            o.tempo = value.getDoubleValue();
        }
        else if (name == "--time-signature")
        {
            const auto num = value.upToFirstOccurrenceOf ("/", false, false);
            const auto den = value.fromFirstOccurrenceOf ("/", false, false);

            if (! value.containsChar ('/') || ! isWholeNumber (num) || ! isWholeNumber (den)
                || num.getIntValue() < 1 || num.getIntValue() > 32
                || ! juce::isPowerOfTwo (den.getIntValue()) || den.getIntValue() > 32)
                return fail ("--time-signature takes N/D like 4/4 or 6/8, not '" + value + "'");

            o.numerator = num.getIntValue();
            o.denominator = den.getIntValue();
        }
        else if (name == "--rate")
        {
            if (! isPlainNumber (value) || value.getDoubleValue() < 22050.0 || value.getDoubleValue() > 192000.0)
                return fail ("--rate must be 22050 to 192000 Hz, not '" + value + "'");

            o.sampleRate = value.getDoubleValue();
        }
        else if (name == "--bits")
        {
            if (value != "16" && value != "24" && value != "32")
                return fail ("--bits must be 16, 24 or 32, not '" + value + "'");

            o.bitDepth = value.getIntValue();
        }
        else if (name == "--max-seconds")
        {
            if (! isPlainNumber (value) || value.getDoubleValue() <= 0.0 || value.getDoubleValue() > 3600.0)
                return fail ("--max-seconds must be more than 0 and at most 3600, not '" + value + "'");

            o.maxSeconds = value.getDoubleValue();
        }
        else if (name == "--seed")
        {
            if (! value.trim().containsOnly ("0123456789") || value.trim().isEmpty() || value.trim().length() > 10
                || value.trim().getLargeIntValue() > 0xffffffffLL)
                return fail ("--seed must be a whole number from 0 to 4294967295, not '" + value + "'");

            o.seed = (uint32_t) value.trim().getLargeIntValue();
        }
        else
        {
            return fail ("unknown option " + name + " (see --help)");
        }
    }

    if (o.presetName.isNotEmpty() && o.stateFile != juce::File())
        return fail ("--preset and --state each give a whole state: take one of them");

    if (! o.help && ! o.listPresets && o.output == juce::File())
        return fail ("no output file given: add --output FILE.wav (see --help)");

    return parsed;
}

} // namespace zirod
