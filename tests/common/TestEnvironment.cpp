/*
 * Builds a private folder tree for a test process and points the XDG variables and HOME into it.
 * The constructor publishes the root in currentRoot, which testRootFolder() returns, so that path
 * is empty before the object exists and after it is destroyed.
 */
#include "tests/common/TestEnvironment.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace quillet::test
{
namespace
{
    std::string currentRoot;

    // Mode 0700 matters for the runtime folder, which the XDG specification requires to be private
    // to its owner.
    std::string makeFolder (const std::string& path)
    {
        std::filesystem::create_directories (path);
        ::chmod (path.c_str(), 0700);
        return path;
    }
}

PrivateXdgFolders::PrivateXdgFolders()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillet-test-XXXXXX").string();
    // mkdtemp writes the real name over the X characters in place, so pattern is the created path
    // afterwards.
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot create a temporary test folder");
    rootFolder = pattern;
    currentRoot = rootFolder;
    ::setenv ("XDG_CONFIG_HOME", makeFolder (rootFolder + "/config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", makeFolder (rootFolder + "/data").c_str(), 1);
    ::setenv ("XDG_RUNTIME_DIR", makeFolder (rootFolder + "/runtime").c_str(), 1);
    ::setenv ("HOME", makeFolder (rootFolder + "/home").c_str(), 1);
}

PrivateXdgFolders::~PrivateXdgFolders()
{
    // The error_code overload reports failures here instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all (rootFolder, ignored);
    currentRoot.clear();
}

const std::string& testRootFolder() { return currentRoot; }

std::string testDataPath (const std::string& relative)
{
    return std::string (QUILLET_SOURCE_DIR) + "/tests/data/" + relative;
}
} // namespace quillet::test
