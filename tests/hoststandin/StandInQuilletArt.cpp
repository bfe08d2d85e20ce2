// A stand-in for quillet-art in the GIMP plug-in's tests: it plays the program's
// side of a Photoshop-kind session from the exchange files, so that the plug-in's
// own behaviour (files, waiting, checking the result, writing back) is tested
// without the real program. QUILLET_STANDIN picks what it does:
//   invert    apply: every colour sample inverted, alpha kept (default)
//   masked    like invert, then put through the selection it was sent, as the program does
//   truncate  apply, with the file cut in the middle of the pixel block
//   short     apply, with a pixel block one byte shorter than the request's
//   refuse    exit 174 without writing anything
//   quit      exit 0 without writing anything
//   crash     abort()
// QUILLET_STANDIN_RECORD names a folder that receives copies of the files it
// was handed and "seen.txt" (arguments, folder mode, the request's header).
// QUILLET_STANDIN_DELAY_MS waits before acting; QUILLET_STANDIN_PIDFILE receives
// its process id first.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<uint8_t> readAll (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void writeAll (const fs::path& file, const std::vector<uint8_t>& bytes)
{
    std::ofstream out (file, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
}

struct Cursor
{
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    int32_t integer()
    {
        if (at + 4 > bytes.size())
            std::exit (174);
        const auto* p = bytes.data() + at;
        at += 4;
        return (int32_t) ((uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16 | (uint32_t) p[3] << 24);
    }
    std::vector<uint8_t> block()
    {
        const auto n = integer();
        if (n < 0 || at + (size_t) n > bytes.size())
            std::exit (174);
        std::vector<uint8_t> out (bytes.begin() + (long) at, bytes.begin() + (long) at + n);
        at += (size_t) n;
        return out;
    }
};

void putInteger (std::vector<uint8_t>& out, int32_t value)
{
    const auto v = (uint32_t) value;
    out.insert (out.end(), { (uint8_t) v, (uint8_t) (v >> 8), (uint8_t) (v >> 16), (uint8_t) (v >> 24) });
}

void putText (std::vector<uint8_t>& out, const std::string& text)
{
    putInteger (out, (int32_t) text.size() + 1);
    out.insert (out.end(), text.begin(), text.end());
    out.push_back (0);
}
} // namespace

int main (int argc, char** argv)
{
    const char* dataHome = std::getenv ("XDG_DATA_HOME");
    if (dataHome == nullptr)
        return 2;
    const fs::path folder = fs::path (dataHome) / "NuvoraCommon";
    const std::string mode = std::getenv ("QUILLET_STANDIN") != nullptr ? std::getenv ("QUILLET_STANDIN") : "invert";
    if (const char* pidFile = std::getenv ("QUILLET_STANDIN_PIDFILE"))
        std::ofstream (pidFile) << ::getpid() << "\n";
    if (const char* delay = std::getenv ("QUILLET_STANDIN_DELAY_MS"))
        std::this_thread::sleep_for (std::chrono::milliseconds (std::atoi (delay)));

    const auto request = readAll (folder / ".NuvoImg.dat");
    Cursor in { request };
    const auto name = in.block();
    const auto extraLength = in.integer();
    in.at += (size_t) std::max (0, extraLength);
    int32_t header[14];
    for (auto& field : header)
        field = in.integer();
    const auto profile = in.block();
    const auto pixels = in.block();
    const auto mask = in.block();

    if (const char* record = std::getenv ("QUILLET_STANDIN_RECORD"))
    {
        const fs::path to (record);
        fs::create_directories (to);
        std::ofstream seen (to / "seen.txt");
        for (int i = 1; i < argc; ++i)
            seen << "argument " << argv[i] << "\n";
        struct stat info {};
        ::stat (folder.c_str(), &info);
        char octal[8];
        std::snprintf (octal, sizeof octal, "%03o", (unsigned) (info.st_mode & 0777));
        seen << "folder " << octal << "\n";
        for (const auto& entry : fs::directory_iterator (folder))
        {
            ::stat (entry.path().c_str(), &info);
            std::snprintf (octal, sizeof octal, "%03o", (unsigned) (info.st_mode & 0777));
            seen << "file " << entry.path().filename().string() << " " << octal << "\n";
        }
        seen << "name " << std::string (name.begin(), std::find (name.begin(), name.end(), 0)) << "\n";
        seen << "extra " << extraLength << "\n";
        seen << "header";
        for (auto field : header)
            seen << " " << field;
        seen << "\nprofile " << profile.size() << "\npixels " << pixels.size() << "\nmask " << mask.size() << "\n";
        writeAll (to / "mask.bin", mask);
        writeAll (to / "pixels.bin", pixels);
        if (fs::exists (folder / ".NuvoActionData.dat"))
            fs::copy_file (folder / ".NuvoActionData.dat", to / "action.xml", fs::copy_options::overwrite_existing);
    }

    if (mode == "refuse")
        return 174;
    if (mode == "quit")
        return 0;
    if (mode == "crash")
        std::abort();

    const int planes = header[0] - header[1] + 1;
    const int imageMode = header[6];
    const int width = header[4] - header[2];
    const int height = header[5] - header[3];
    const int rowBytes = header[7];
    const bool sixteen = imageMode == 10 || imageMode == 11;
    const int colours = (imageMode == 3 || imageMode == 11) ? 3 : 1;
    const int samples = imageMode == 10 ? 1 : planes;
    std::vector<uint8_t> result = pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < colours; ++c)
            {
                const size_t at = (size_t) y * (size_t) rowBytes + (size_t) (x * samples + c) * (sixteen ? 2 : 1);
                if (sixteen)
                {
                    int out = 32768 - (result[at] | result[at + 1] << 8);
                    if (mode == "masked" && ! mask.empty())
                    {
                        const int m = mask[(size_t) y * (size_t) width + (size_t) x], before = 32768 - out;
                        out = before + (out - before) * m / 255;
                    }
                    result[at] = (uint8_t) out;
                    result[at + 1] = (uint8_t) (out >> 8);
                }
                else
                {
                    const int before = result[at];
                    const int m = mode == "masked" && ! mask.empty() ? mask[(size_t) y * (size_t) width + (size_t) x] : 255;
                    result[at] = (uint8_t) (before + ((255 - before) - before) * m / 255);
                }
            }

    std::vector<uint8_t> file;
    putText (file, "Quillet Art");
    putText (file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist><dict><key>EffectName</key><string>StandIn</string>"
                   "<key>size</key><string>" + std::to_string (width) + "x" + std::to_string (height) + "</string></dict></plist>\n");
    const size_t blockLength = mode == "short" ? result.size() - 1 : result.size();
    putInteger (file, (int32_t) blockLength);
    file.insert (file.end(), result.begin(), result.begin() + (long) blockLength);
    if (mode == "truncate")
        file.resize (file.size() - result.size() / 2);

    fs::remove (folder / ".NuvoData.dat");
    writeAll (folder / ".NuvoImg.dat", file);
    writeAll (folder / ".NuvoData.dat", { 32, 0, 0, 0 });
    return 0;
}
