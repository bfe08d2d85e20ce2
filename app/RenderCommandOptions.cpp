/*
 * Turns the command line after the render flag into one checked set of options, or into an error
 * text for the user. A single loop reads options and paths in any order; the rules that depend on
 * the mode wait until the loop has ended, because the output folder that selects a batch may come
 * last. Parsing stops at the first error, and the options may then be partly filled, so a caller
 * should use them only on success.
 */
#include "app/RenderCommandOptions.h"

#include "layers/QuilletEffectParameters.h"

namespace quillet::app
{
namespace
{
    /** Whole decimal numbers only, with an optional minus; no more than 18
        digits so the value always fits a 64-bit integer. */
    std::optional<juce::int64> parseWholeNumber (const juce::String& text)
    {
        // Spaces around the number are dropped, but a plus sign, a lone minus or an inner space is
        // refused. Leading zeros count towards the 18 digits.
        const auto trimmed = text.trim();
        const auto digits = trimmed.startsWithChar ('-') ? trimmed.substring (1) : trimmed;
        if (digits.isEmpty() || digits.length() > 18 || ! digits.containsOnly ("0123456789"))
            return std::nullopt;
        return trimmed.getLargeIntValue();
    }

    juce::File fileFromArgument (const juce::String& argument, const juce::File& workingDirectory)
    {
        // An absolute path is kept as it is; a relative one is resolved against workingDirectory,
        // not the process's current folder.
        return workingDirectory.getChildFile (argument);
    }
} // namespace

bool RenderCommandOptions::isRenderCommand (const juce::StringArray& arguments)
{
    // Only the first argument counts. The caller removes it before parse, which has no branch for
    // it.
    return ! arguments.isEmpty() && arguments[0] == commandFlag;
}

juce::String RenderCommandOptions::usage()
{
    return "usage: quillet-art --render INPUT OUTPUT [--preset FILE] [--set KEY=VALUE]... "
           "[--seed N] [--preview] [--quality 0-100] [--engine gpu|cpu]\n"
           "       quillet-art --render INPUT... --output-dir DIR [--format EXT] [--suffix TEXT] [--seed-each] "
           "[-j N] [--overwrite] [--recursive] [--shard I/N] and the options above";
}

juce::Result RenderCommandOptions::parse (const juce::StringArray& arguments, const juce::File& workingDirectory,
                                          RenderCommandOptions& options)
{
    // Starts from the defaults, so nothing from an earlier parse stays behind.
    options = RenderCommandOptions();
    juce::StringArray positional;
    // The batch options seen, in order, so that the error after the loop can name the first one.
    juce::StringArray batchOnly;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        const auto needsValue = [&] (juce::String& value) -> bool
        {
            if (i + 1 >= arguments.size())
                return false;
            // Moves the loop's index on, so the value is not read again as an option. It is taken
            // whatever it looks like, which lets --seed -5 work.
            value = arguments[++i];
            return true;
        };

        juce::String value;

        if (argument == "--preview")
        {
            options.preview = true;
        }
        else if (argument == "--preset")
        {
            if (! needsValue (value) || value.isEmpty())
                return juce::Result::fail ("--preset needs a file");
            options.preset = fileFromArgument (value, workingDirectory);
        }
        else if (argument == "--set")
        {
            if (! needsValue (value))
                return juce::Result::fail ("--set needs KEY=VALUE");
            const int equals = value.indexOfChar ('=');
            // Refuses both a missing "=" (-1) and an empty key (0). Only the first "=" splits, so
            // a=b=c sets a to b=c.
            if (equals <= 0)
                return juce::Result::fail ("--set needs KEY=VALUE, not \"" + value + "\"");

            const auto key = value.substring (0, equals).trim();
            const auto text = value.substring (equals + 1);
            // A throwaway set of parameters tests the key and value now, before any photo is read;
            // only the text is kept, in the order given.
            QuilletEffectParameters scratch;
            const auto check = scratch.setFromText (key, text);
            if (check.failed())
                return juce::Result::fail ("--set " + value + ": " + check.getErrorMessage());
            options.settings.emplace_back (key, text);
        }
        else if (argument == "--seed")
        {
            if (! needsValue (value))
                return juce::Result::fail ("--seed needs a whole number");
            options.seed = parseWholeNumber (value);
            if (! options.seed)
                return juce::Result::fail ("--seed needs a whole number, not \"" + value + "\"");
        }
        else if (argument == "--quality")
        {
            if (! needsValue (value))
                return juce::Result::fail ("--quality needs a whole number from 0 to 100");
            const auto quality = parseWholeNumber (value);
            if (! quality || *quality < 0 || *quality > 100)
                return juce::Result::fail ("--quality needs a whole number from 0 to 100, not \"" + value + "\"");
            options.quality = (int) *quality;
        }
        else if (argument == "--engine")
        {
            EffectEngine::Kind kind;
            // A missing value leaves the text empty, and the message then leaves out the quoted
            // part.
            if (! needsValue (value) || ! EffectEngine::parseKind (value, kind))
                return juce::Result::fail ("--engine needs gpu or cpu" + (value.isNotEmpty() ? ", not \"" + value + "\"" : juce::String()));
            options.engine = kind;
        }
        else if (argument == "--output-dir")
        {
            if (! needsValue (value) || value.isEmpty())
                return juce::Result::fail ("--output-dir needs a folder");
            options.outputDirectory = fileFromArgument (value, workingDirectory);
        }
        else if (argument == "--format")
        {
            batchOnly.add (argument);
            if (! needsValue (value) || value.isEmpty())
                return juce::Result::fail ("--format needs jpg, jpeg, jp2, png, tif or tiff");
            // Both .png and png are accepted. A dot further in, as in a.png, is refused, since
            // this text becomes the extension of every output.
            value = value.trimCharactersAtStart (".");
            options.batchFormat = platform::imageFileFormatForExtension (value);
            if (! options.batchFormat || value.containsChar ('.'))
                return juce::Result::fail ("--format needs jpg, jpeg, jp2, png, tif or tiff, not \"" + value + "\"");
            options.formatExtension = value;
        }
        else if (argument == "--suffix")
        {
            batchOnly.add (argument);
            // The suffix becomes part of a file name, so a slash would change the folder. An empty
            // suffix is allowed.
            if (! needsValue (value) || value.containsAnyOf ("/") || value == "." || value == "..")
                return juce::Result::fail ("--suffix needs a text without \"/\"");
            options.suffix = value;
        }
        else if (argument == "--seed-each" || argument == "--overwrite" || argument == "--recursive")
        {
            // These switches take no value; the nested conditional yields the field itself, so the
            // assignment sets just that one.
            batchOnly.add (argument);
            (argument == "--seed-each" ? options.seedEach : argument == "--overwrite" ? options.overwrite : options.recursive) = true;
        }
        else if (argument == "-j")
        {
            batchOnly.add (argument);
            // A missing value and a malformed one both end as nullopt and share one message.
            const auto jobs = needsValue (value) ? parseWholeNumber (value) : std::nullopt;
            if (! jobs || *jobs < 1 || *jobs > 1024)
                return juce::Result::fail ("-j needs a whole number from 1 to 1024");
            options.jobs = (int) *jobs;
        }
        else if (argument == "--shard")
        {
            batchOnly.add (argument);
            const auto fail = [] { return juce::Result::fail ("--shard needs I/N with 0 <= I < N, for example 0/3"); };
            if (! needsValue (value) || ! value.containsChar ('/'))
                return fail();
            const auto index = parseWholeNumber (value.upToFirstOccurrenceOf ("/", false, false));
            const auto count = parseWholeNumber (value.fromFirstOccurrenceOf ("/", false, false));
            // Shards count from 0, so 2/3 is the last of three and 3/3 is refused. In 1/2/3 the
            // count would be "2/3", which is no number. The upper limit keeps both casts within
            // int.
            if (! index || ! count || *count < 1 || *count > 1000000 || *index < 0 || *index >= *count)
                return fail();
            options.shardIndex = (int) *index;
            options.shardCount = (int) *count;
        }
        else if (argument.startsWith ("--"))
        {
            // Only a leading "--" marks an unknown option; other text is a path, so a file named
            // --a.png has to be given as ./--a.png.
            return juce::Result::fail ("unknown option " + argument);
        }
        else
        {
            positional.add (argument);
        }
    }

    if (options.isBatch())
    {
        // In a batch every path is an input, the last one included. Whether it exists is not
        // tested here; the plan refuses a missing file by itself and the others go on.
        if (positional.isEmpty())
            return juce::Result::fail ("at least one INPUT is needed; " + usage());
        for (const auto& path : positional)
        {
            if (path.isEmpty())
                return juce::Result::fail ("INPUT must not be empty");
            options.inputs.push_back (fileFromArgument (path, workingDirectory));
        }
        return juce::Result::ok();
    }
    // Tested before the paths are counted, so a forgotten --output-dir is reported as such and not
    // as too many paths.
    if (! batchOnly.isEmpty())
        return juce::Result::fail (batchOnly[0] + " needs --output-dir");

    if (positional.size() != 2)
        return juce::Result::fail (positional.size() < 2 ? "INPUT and OUTPUT are needed; " + usage()
                                                         : "only one INPUT and one OUTPUT are taken, not \""
                                                               + positional[2] + "\"");

    // An empty path would resolve to the working directory itself.
    if (positional[0].isEmpty() || positional[1].isEmpty())
        return juce::Result::fail ("INPUT and OUTPUT must not be empty");

    options.input = fileFromArgument (positional[0], workingDirectory);
    options.output = fileFromArgument (positional[1], workingDirectory);

    // The lookup also accepts a bare extension, so a file named just "png" would pass without the
    // test for a dot.
    const auto format = platform::imageFileFormatForExtension (options.output.getFileName());
    if (! options.output.getFileName().containsChar ('.') || ! format)
        return juce::Result::fail ("OUTPUT must end in .jpg, .jpeg, .jp2, .png, .tif, .tiff, .webp, .avif or .jxl");
    options.outputFormat = *format;

    return juce::Result::ok();
}
} // namespace quillet::app
