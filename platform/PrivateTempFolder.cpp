/*
 * Makes a uniquely named folder in the constructor, keeps either its path or an error text, and
 * deletes it again in the destructor. The path doubles as the success flag, since isValid()
 * compares it with an empty File.
 */
#include "platform/PrivateTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace quillet::platform
{
PrivateTempFolder::PrivateTempFolder (const juce::String& prefix)
{
    const char* tmpdir = std::getenv ("TMPDIR");
    const juce::File base (tmpdir != nullptr && juce::File::isAbsolutePath (tmpdir) ? juce::String::fromUTF8 (tmpdir)
                                                                                  : juce::String ("/tmp"));
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the final
    // path is read back from it.
    auto pattern = base.getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();
    // mkdtemp makes the folder with mode 0700 and a name nobody could guess.
    if (::mkdtemp (pattern.data()) == nullptr)
        error = "A temporary folder could not be made in " + base.getFullPathName() + ": " + juce::String (std::strerror (errno));
    else
        folder = juce::File (juce::String::fromUTF8 (pattern.c_str()));
}

PrivateTempFolder::~PrivateTempFolder()
{
    // After a failed constructor there is no folder to delete.
    if (isValid())
        folder.deleteRecursively();
}

juce::Result PrivateTempFolder::restrictToOwner (const juce::File& file)
{
    if (::chmod (file.getFullPathName().toRawUTF8(), S_IRUSR | S_IWUSR) != 0)
        return juce::Result::fail (juce::String ("The file's rights could not be set: ") + juce::String (std::strerror (errno)));
    return juce::Result::ok();
}
} // namespace quillet::platform
