#pragma once

// Runs GIMP 2.10 in batch mode for the host tests: a private home whose GIMP
// profile is written by a first start, the plug-in linked into that profile,
// Script-Fu programs run from files, and pictures read and written with
// OpenImageIO.
#include "tests/common/TestEnvironment.h"

#include <OpenImageIO/imageio.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quillet::test
{
namespace fs = std::filesystem;

struct Picture
{
    int width = 0;
    int height = 0;
    int channels = 0;
    bool sixteenBit = false;
    /** Samples widened to 16 bits when the file is 16-bit, else 0 ... 255. */
    std::vector<int> samples;

    int at (int x, int y, int c) const { return samples[((size_t) y * (size_t) width + (size_t) x) * (size_t) channels + (size_t) c]; }
};

inline bool writePicture (const fs::path& file, const Picture& picture)
{
    auto out = OIIO::ImageOutput::create (file.string());
    if (! out)
        return false;
    const auto type = picture.sixteenBit ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::UINT8;
    OIIO::ImageSpec spec (picture.width, picture.height, picture.channels, type);
    // The samples are straight alpha, as GIMP keeps them.
    spec.attribute ("oiio:UnassociatedAlpha", 1);
    if (! out->open (file.string(), spec))
        return false;
    std::vector<uint16_t> wide (picture.samples.begin(), picture.samples.end());
    std::vector<uint8_t> narrow (picture.samples.begin(), picture.samples.end());
    const bool written = picture.sixteenBit ? out->write_image (type, wide.data()) : out->write_image (type, narrow.data());
    return out->close() && written;
}

inline Picture readPicture (const fs::path& file)
{
    Picture picture;
    OIIO::ImageSpec config;
    config.attribute ("oiio:UnassociatedAlpha", 1);
    auto in = OIIO::ImageInput::open (file.string(), &config);
    if (! in)
        return picture;
    const auto& spec = in->spec();
    picture.width = spec.width;
    picture.height = spec.height;
    picture.channels = spec.nchannels;
    picture.sixteenBit = spec.format.basetype == OIIO::TypeDesc::UINT16;
    const auto count = (size_t) spec.width * (size_t) spec.height * (size_t) spec.nchannels;
    if (picture.sixteenBit)
    {
        std::vector<uint16_t> data (count);
        if (in->read_image (0, 0, 0, spec.nchannels, OIIO::TypeDesc::UINT16, data.data()))
            picture.samples.assign (data.begin(), data.end());
    }
    else
    {
        std::vector<uint8_t> data (count);
        if (in->read_image (0, 0, 0, spec.nchannels, OIIO::TypeDesc::UINT8, data.data()))
            picture.samples.assign (data.begin(), data.end());
    }
    in->close();
    return picture;
}

/** A picture with a different value in every sample (and, with alpha, an
    alpha ramp that never reaches 0), so that any mix-up shows. */
inline Picture gradientPicture (int width, int height, int channels, bool sixteenBit)
{
    Picture picture { width, height, channels, sixteenBit, {} };
    const int full = sixteenBit ? 65535 : 255;
    const bool alpha = channels == 2 || channels == 4;
    const int colours = alpha ? channels - 1 : channels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            for (int c = 0; c < colours; ++c)
            {
                const int v = c == 0 ? x * full / (width - 1) : c == 1 ? y * full / (height - 1) : (x + y) * full / (width + height - 2);
                picture.samples.push_back (v);
            }
            if (alpha)
                picture.samples.push_back (full / 4 + (x * (full - full / 4)) / (width - 1));
        }
    return picture;
}

inline std::string readText (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct GimpRun
{
    int status = -1;
    std::string log;
};

/** GIMP's home for this test process, with the plug-in installed into it. */
class GimpTestHome
{
public:
    GimpTestHome()
    {
        root = fs::path (testRootFolder());
        ::setenv ("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
        // GIMP's first start writes the profile (folders, pluginrc).
        firstStart = run ("(gimp-quit 0)", 0);
        const auto plugins = configHome() / "GIMP" / "2.10" / "plug-ins" / "quillet-art-gimp";
        fs::create_directories (plugins);
        fs::create_symlink (fs::path (QUILLET_GIMP_PLUGIN_FOLDER) / "quillet-art-gimp" / "quillet-art-gimp",
                            plugins / "quillet-art-gimp");
    }

    /** Puts the program's folder first on PATH. */
    static void useProgramFolder (const fs::path& folder)
    {
        const char* path = std::getenv ("PATH");
        ::setenv ("PATH", (folder.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")).c_str(), 1);
    }

    static fs::path configHome() { return fs::path (std::getenv ("XDG_CONFIG_HOME")); }
    static fs::path exchangeFolder() { return fs::path (std::getenv ("XDG_DATA_HOME")) / "NuvoraCommon"; }
    /** Whether a session left anything in the exchange folder. */
    static bool exchangeFilesLeft()
    {
        std::error_code error;
        return fs::exists (exchangeFolder()) && ! fs::is_empty (exchangeFolder(), error);
    }
    fs::path operator/ (const std::string& name) const { return root / name; }

    /** Runs a Script-Fu program in GIMP's batch mode and quits. */
    GimpRun run (const std::string& scheme, int number = -1)
    {
        const auto tag = std::to_string (number < 0 ? ++runs : number);
        const auto script = root / ("script-" + tag + ".scm");
        const auto log = root / ("gimp-" + tag + ".log");
        std::ofstream (script) << scheme << "\n";
        const std::string command = "timeout 300 gimp -i -d -f -b '(load \"" + script.string() + "\")' -b '(gimp-quit 0)' >'"
                                    + log.string() + "' 2>&1";
        GimpRun result;
        const int status = std::system (command.c_str());
        result.status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        result.log = readText (log);
        return result;
    }

    GimpRun firstStart;

private:
    fs::path root;
    int runs = 0;
};

/** A Scheme string literal. */
inline std::string schemeString (const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

/** A batch script after prelude: opens input, selects the ellipse "x y w h"
    when one is given, evaluates call with `image` bound, saves output. */
inline std::string pictureScript (const std::string& prelude, const fs::path& input, const fs::path& output,
                                  const std::string& ellipse, const std::string& call)
{
    std::string scheme = prelude;
    scheme += "(let ((image (open-picture " + schemeString (input.string()) + ")))\n";
    if (! ellipse.empty())
        scheme += "  (gimp-image-select-ellipse image CHANNEL-OP-REPLACE " + ellipse + ")\n";
    scheme += "  " + call + "\n";
    scheme += "  (save-picture image " + schemeString (output.string()) + "))\n";
    return scheme;
}
} // namespace quillet::test
