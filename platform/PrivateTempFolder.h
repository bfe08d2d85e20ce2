#pragma once

#include <juce_core/juce_core.h>

namespace quillet::platform
{
/** A new folder under the temporary directory ($TMPDIR, else /tmp) that
    only this user can enter (mode 0700), removed with everything in it when
    the object goes. For files that must not be seen by others on the way
    to another program, such as a picture sent to the printer. */
class PrivateTempFolder
{
public:
    explicit PrivateTempFolder (const juce::String& prefix);
    ~PrivateTempFolder();
    PrivateTempFolder (const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator= (const PrivateTempFolder&) = delete;

    /** False when the folder could not be made; the reason is in getError(). */
    bool isValid() const noexcept { return folder != juce::File(); }
    const juce::String& getError() const noexcept { return error; }
    const juce::File& getFolder() const noexcept { return folder; }

    /** Makes a file readable and writable by its owner only (mode 0600). */
    static juce::Result restrictToOwner (const juce::File& file);

private:
    juce::File folder;
    juce::String error;
};
} // namespace quillet::platform
