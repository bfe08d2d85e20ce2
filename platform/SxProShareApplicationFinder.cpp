/*
 * Turns desktop entries on disk into a list of applications, and one application's Exec text into
 * an argument vector. The search walks the folders in order, loads each candidate entry, has it
 * parsed, then sorts and thins the result. The Exec text leaves the parser with its quotes and
 * field codes still in place; they are resolved later, when a file is to be opened. Nothing is
 * kept between calls, so each search reads the folders afresh.
 */
#include "platform/SxProShareApplicationFinder.h"

#include "platform/AppFolders.h"

#include <map>

namespace
{
/** The string escapes of a desktop-entry value (\s \n \t \r \\). */
juce::String unescapeValue (const juce::String& value)
{
    juce::String out;
    for (int i = 0; i < value.length(); ++i)
    {
        const auto c = value[i];
        // A backslash that ends the value has nothing to escape and stays as text.
        if (c != '\\' || i + 1 >= value.length())
        {
            out << juce::String::charToString (c);
            continue;
        }
        const auto next = value[++i];
        switch (next)
        {
            case 's': out << " "; break;
            case 'n': out << "\n"; break;
            case 't': out << "\t"; break;
            case 'r': out << "\r"; break;
            case '\\': out << "\\"; break;
            // An unknown escape keeps both characters. Exec relies on this: \" passes through
            // unchanged and is resolved by the quote handling in commandForFile.
            default: out << "\\" << juce::String::charToString (next); break;
        }
    }
    return out;
}

juce::String desktopId (const juce::File& folder, const juce::File& entry)
{
    // Subfolders become part of the id: "maker/tool.desktop" below the folder gives "maker-tool".
    return entry.getRelativePathFrom (folder).replaceCharacter ('/', '-').dropLastCharacters (8); // ".desktop"
}
} // namespace

juce::Array<juce::File> SxProShareApplicationFinder::applicationFolders()
{
    juce::Array<juce::File> folders;
    // The user's own folder must come first, because findApplications lets the earlier folder win.
    folders.add (quillet::platform::userDataRoot().getChildFile ("applications"));
    auto dirs = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_DIRS", {});
    if (dirs.isEmpty())
        dirs = "/usr/local/share:/usr/share";
    // Relative entries are skipped, and a folder listed twice is searched once.
    for (const auto& dir : juce::StringArray::fromTokens (dirs, ":", {}))
        if (juce::File::isAbsolutePath (dir))
            folders.addIfNotAlreadyThere (juce::File (dir).getChildFile ("applications"));
    return folders;
}

std::optional<SxProShareApplicationFinder::Application> SxProShareApplicationFinder::parseEntry (const juce::String& text,
                                                                                                 const juce::String& id)
{
    std::map<juce::String, juce::String> values;
    bool inMainGroup = false;
    for (auto line : juce::StringArray::fromLines (text))
    {
        line = line.trimStart();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        if (line.startsWithChar ('['))
        {
            // Any other group header ends the main group, so the Name and Exec of an action group
            // further down are not mistaken for the application's own.
            inMainGroup = line.trimEnd() == "[Desktop Entry]";
            continue;
        }
        // Skips lines without "=" (-1) and lines with an empty key (0).
        const auto equals = line.indexOfChar ('=');
        if (! inMainGroup || equals <= 0)
            continue;
        const auto key = line.substring (0, equals).trimEnd();
        if (values.count (key) == 0) // the first of a key counts
            values[key] = line.substring (equals + 1).trimStart();
    }
    // A missing key reads as empty text: without Type the entry is refused, without Hidden or
    // NoDisplay it counts as visible. Translated names such as "Name[de]" are separate keys and
    // are not consulted.
    const auto get = [&] (const char* key) { return values.count (key) != 0 ? values[key] : juce::String(); };
    if (get ("Type") != "Application" || get ("Hidden") == "true" || get ("NoDisplay") == "true")
        return std::nullopt;
    Application app;
    app.id = id;
    app.name = unescapeValue (get ("Name")).trim();
    app.icon = unescapeValue (get ("Icon")).trim();
    app.exec = unescapeValue (get ("Exec")).trim();
    if (app.name.isEmpty() || app.exec.isEmpty())
        return std::nullopt;
    return app;
}

std::vector<SxProShareApplicationFinder::Application>
    SxProShareApplicationFinder::findApplications (const juce::String& prefix, const juce::String& ownId,
                                                   const juce::Array<juce::File>& folders)
{
    std::vector<Application> found;
    juce::StringArray seenIds;
    for (const auto& folder : folders)
    {
        if (! folder.isDirectory())
            continue;
        for (const auto& entry : folder.findChildFiles (juce::File::findFiles, true, "*.desktop"))
        {
            const auto id = desktopId (folder, entry);
            // An id seen in an earlier folder hides the later ones, as on the desktop.
            if (seenIds.contains (id))
                continue;
            // Recorded before the filters and the parsing, so even a hidden or unreadable entry
            // masks the same id in later folders. That is how a user's copy with Hidden=true
            // removes a system-wide program.
            seenIds.add (id);
            if (! id.containsIgnoreCase (prefix) || id.equalsIgnoreCase (ownId) || entry.getSize() > maximumEntryBytes)
                continue;
            juce::MemoryBlock bytes;
            // The size is checked again on the loaded bytes, since the file may have grown after
            // the first check.
            if (! entry.loadFileAsData (bytes) || (juce::int64) bytes.getSize() > maximumEntryBytes)
                continue;
            // Bytes that are not valid UTF-8 give a length of 0 and so an empty text, which
            // parseEntry refuses for want of a Type.
            const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()),
                                                      juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()), (int) bytes.getSize())
                                                          ? (int) bytes.getSize() : 0);
            if (auto app = parseEntry (text, id))
                found.push_back (std::move (*app));
        }
    }
    // The sort has to be stable: among entries of equal name the one from the earlier folder stays
    // in front, and the loop below keeps the first of neighbours with the same name.
    std::stable_sort (found.begin(), found.end(), [] (const Application& a, const Application& b) {
        return a.name.compareNatural (b.name) < 0;
    });
    std::vector<Application> unique;
    for (auto& app : found)
        if (unique.empty() || unique.back().name != app.name)
            unique.push_back (std::move (app));
    return unique;
}

// Splitting comes before the file is filled in, so spaces or quotes in its path cannot break an
// argument apart. For "/a b.png", the line viewer --open=%f "%f" gives three arguments: viewer,
// --open=/a b.png and a literal %f.
std::optional<std::vector<std::string>> SxProShareApplicationFinder::commandForFile (const juce::String& exec,
                                                                                     const juce::File& file)
{
    // First split, honouring double quotes (inside them \" \` \$ \\ are escapes).
    struct Word
    {
        juce::String text;
        bool quoted = false;
    };
    std::vector<Word> words;
    Word current;
    bool inWord = false, inQuotes = false;
    for (int i = 0; i < exec.length(); ++i)
    {
        const auto c = exec[i];
        if (inQuotes)
        {
            // Escapes count only between quotes; outside them a backslash is ordinary text.
            if (c == '"')
                inQuotes = false;
            else if (c == '\\' && i + 1 < exec.length() && juce::String ("\"`$\\").containsChar (exec[i + 1]))
                current.text << juce::String::charToString (exec[++i]);
            else
                current.text << juce::String::charToString (c);
        }
        else if (c == ' ' || c == '\t')
        {
            if (inWord)
                words.push_back (current);
            current = {};
            inWord = false;
        }
        else if (c == '"')
        {
            // Setting inWord here makes "" an argument of its own, though empty. The quoted mark
            // covers the whole word, so in a"b"%f the %f stays text too.
            inQuotes = inWord = current.quoted = true;
        }
        else
        {
            current.text << juce::String::charToString (c);
            inWord = true;
        }
    }
    // A quote left open makes the line ambiguous, so no command is returned rather than a guessed
    // one.
    if (inQuotes)
        return std::nullopt;
    if (inWord)
        words.push_back (current);
    if (words.empty())
        return std::nullopt;

    // Then the field codes; a quoted word keeps its percent signs as text.
    std::vector<std::string> arguments;
    const auto path = file.getFullPathName();
    bool fileGiven = false;
    for (size_t w = 0; w < words.size(); ++w)
    {
        const auto& word = words[w];
        // The first word is the program and is taken literally, percent signs included.
        if (word.quoted || w == 0)
        {
            arguments.push_back (word.text.toStdString());
            continue;
        }
        if (word.text == "%f" || word.text == "%F" || word.text == "%u" || word.text == "%U")
        {
            // A further stand-alone file code adds no second argument: "app %f %U" passes the path
            // once.
            if (! fileGiven)
                arguments.push_back (path.toStdString());
            fileGiven = true;
            continue;
        }
        juce::String out;
        bool dropped = false;
        for (int i = 0; i < word.text.length(); ++i)
        {
            const auto c = word.text[i];
            // A percent sign at the very end of a word has no code after it and is kept.
            if (c != '%' || i + 1 >= word.text.length())
            {
                out << juce::String::charToString (c);
                continue;
            }
            const auto code = word.text[++i];
            if (code == '%')
                out << "%";
            else if (juce::String ("fFuU").containsChar (code))
            {
                out << path;
                fileGiven = true;
            }
            else
                dropped = true;
        }
        // A word made only of dropped codes, such as "%i", vanishes instead of becoming an empty
        // argument, while "--x%i" is passed on as "--x".
        if (out.isNotEmpty() || ! dropped)
            arguments.push_back (out.toStdString());
    }
    if (! fileGiven)
        arguments.push_back (path.toStdString());
    return arguments;
}
