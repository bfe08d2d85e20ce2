#pragma once

#include "installer/InstallHelperMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quillet::test
{
namespace fs = std::filesystem;

/** A fresh folder under /tmp (mode 0755, so that another user may read it
    when a test says so), removed with everything in it afterwards. */
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "quillet-installer-XXXXXX").string();
        if (::mkdtemp (pattern.data()) != nullptr)
        {
            folder = pattern;
            ::chmod (folder.c_str(), 0755);
        }
    }
    ~ScratchFolder()
    {
        std::error_code error;
        fs::remove_all (folder, error);
    }
    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    const fs::path& path() const { return folder; }
    fs::path operator/ (const std::string& relative) const { return folder / relative; }

private:
    fs::path folder;
};

inline void writeFile (const fs::path& file, const std::string& text, mode_t mode = 0644)
{
    fs::create_directories (file.parent_path());
    std::ofstream (file, std::ios::binary) << text;
    ::chmod (file.c_str(), mode);
}

inline std::string readFile (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/** The start of a PNG of the given square size: enough for the icon size test. */
inline std::string pngHeader (uint32_t size)
{
    std::string bytes ("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += (char) ((size >> shift) & 0xff);
    return bytes + std::string ("\x08\x06\0\0\0", 5);
}

/** A bundle folder "Quillet" with what a careless unpacking leaves: a nested
    folder, a dot-file, a link, a file anyone may write. */
inline fs::path makeFixtureBundle (const fs::path& parent)
{
    const auto bundle = parent / "Quillet";
    const auto app = bundle / "Nuvora-App" / "quillet-art";
    writeFile (app / "quillet-art", "#!/bin/sh\necho quillet\n", 0775);
    writeFile (app / "com.nuvorasoftware.quilletart.desktop", "[Desktop Entry]\nType=Application\nName=Quillet Art\n", 0664);
    writeFile (app / "com.nuvorasoftware.quilletart.png", pngHeader (48), 0644);
    writeFile (app / "lib" / "data.txt", "data", 0666);
    writeFile (app / ".hidden", "dot", 0600);
    fs::create_symlink ("lib", app / "current");
    writeFile (bundle / "Nuvora-App" / ".DS_Store", "junk");
    writeFile (bundle / "Nuvora" / "QuilletFilter.plugin" / "Contents" / "QuilletFilter", "plugin", 0777);
    writeFile (bundle / "Nuvora" / ".DS_Store", "junk");
    writeFile (bundle / "Nuvora-Lightroom" / "Quillet Art.lrtemplate", "preset", 0666);
    writeFile (bundle / "Nuvora-Lightroom" / ".DS_Store", "junk");
    writeFile (bundle / "softwarelicenseagreement", "Licence text\n");
    return bundle;
}

/** Every entry below root as "path kind mode" ("d", "f") or "path l -> target",
    sorted, so that a whole tree compares as one table. */
inline std::vector<std::string> describeTree (const fs::path& root)
{
    std::vector<std::string> lines;
    std::error_code error;
    for (fs::recursive_directory_iterator it (root, error), end; ! error && it != end; it.increment (error))
    {
        const auto relative = it->path().lexically_relative (root).string();
        struct stat info {};
        if (::lstat (it->path().c_str(), &info) != 0)
            continue;
        char mode[8];
        std::snprintf (mode, sizeof mode, "%03o", (unsigned) (info.st_mode & 07777));
        if (S_ISLNK (info.st_mode))
            lines.push_back (relative + " l -> " + fs::read_symlink (it->path()).string());
        else
            lines.push_back (relative + (S_ISDIR (info.st_mode) ? " d " : " f ") + mode);
    }
    std::sort (lines.begin(), lines.end());
    return lines;
}

/** Runs the helper mode in this process; answers its status and its lines. */
inline std::pair<int, std::string> runHelper (const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    const int status = installer::runInstallHelper (arguments, out);
    return { status, out.str() };
}

inline std::pair<int, std::string> installSystem (const fs::path& bundle, const fs::path& root)
{
    return runHelper ({ "--install-helper", "system", "--bundle", bundle.string(), "--dest-root", root.string() });
}

inline std::pair<int, std::string> installUser (const fs::path& bundle, const fs::path& home)
{
    return runHelper ({ "--install-helper", "user", "--bundle", bundle.string(), "--user-home", home.string() });
}
} // namespace quillet::test
