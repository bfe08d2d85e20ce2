#pragma once

#include <string>

namespace quillet::test
{
/** Creates a fresh temporary folder and points XDG_CONFIG_HOME, XDG_DATA_HOME
    and XDG_RUNTIME_DIR into it for the life of the object; removes it after. */
class PrivateXdgFolders
{
public:
    PrivateXdgFolders();
    ~PrivateXdgFolders();

    PrivateXdgFolders (const PrivateXdgFolders&) = delete;
    PrivateXdgFolders& operator= (const PrivateXdgFolders&) = delete;

    const std::string& root() const { return rootFolder; }

private:
    std::string rootFolder;
};

/** The root of the folders made for this test process. */
const std::string& testRootFolder();

/** A path of the source tree's tests/data folder. */
std::string testDataPath (const std::string& relative);
} // namespace quillet::test
