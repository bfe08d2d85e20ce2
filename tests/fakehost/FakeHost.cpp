// Plays a host editor's plug-in for the tests: writes a request the way each
// host does, starts quillet-art as that host would, waits (bounded) for the
// applied marker or the program's exit, says what happened and keeps the
// result (a PNG of the returned pixels and the returned action data).
//
// Run as a copy named after a host's identifier (com.adobe.lightroom-fake,
// com.seriflabs.affinityphoto, com.seriflabs.affinityphoto2) it is that host
// for the program's detection, which reads the parent's executable name.
//
//   quillet-fakehost --app PATH --host photoshop|affinity|affinity2|lightroom|photos [options]
//   --size WxH          picture size (a colour gradient) unless --image is given
//   --image FILE        the picture to hand over (decoded to 8-bit RGBA)
//   --mode N --planes N image mode and planes (default 3 and 4)
//   --row-padding N     bytes after each row (default 3)
//   --mask ellipse      a selection: the ellipse inscribed in the picture
//   --profile FILE      ICC profile of the host document
//   --document NAME     host document name (default "Quillet")
//   --action-data FILE  replay this recorded action (extra data length 4)
//   --default-action    replay the line-art effect's default settings
//   --raw FILE          write these bytes as the request instead
//   --no-flag           do not make the flag file
//   --no-request        write no request at all
//   --link-request      put the request elsewhere and a symbolic link in its place
//   --folder-mode OCTAL the exchange folder's mode (default 700)
//   --photo FILE        Lightroom / Photos: the photo's path
//   --photos-data FILE  Photos: the adjustment-data path
//   --extra-argument A  one more launch argument (repeatable)
//   --timeout SECONDS   how long to wait (default 120)
//   --result-png FILE   write the returned pixels here
//   --result-xml FILE   write the returned action data here
// Prints "status: applied", "status: exit N" or "status: timeout", then
// "exit: N" once the program ended; exit status 0 when applied, 2 when the
// program ended without applying, 3 on a time-out, 1 on a usage error.
#include "app/HostBridge.h"
#include "app/HostExchangeFormat.h"
#include "layers/QuilletEffect.h"
#include "presets/SxPropertySet.h"
#include "app/HostLaunch.h"
#include "platform/AppFolders.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageEncoder.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Handed to posix_spawn below, so the started program sees the same environment as this one.
extern char** environ;

namespace hx = quillet::app::hostexchange;
namespace hl = quillet::app::hostlaunch;

namespace
{
// What the command line asked for, with the defaults in place. An empty string means the option
// was not given, and main tests for that rather than keeping separate flags.
struct Options
{
    std::string app, host = "photoshop", image, maskKind, profile, document = "Quillet", actionData, raw, photo,
                photosData, resultPng, resultXml;
    int width = 64, height = 48, mode = 3, planes = 4, rowPadding = 3;
    bool flag = true, request = true, linkRequest = false;
    int folderMode = 0700;
    double timeout = 120.0;
    std::vector<std::string> extraArguments;
};

// Ends the run with status 1. File, decoding and launch failures come here as well as bad options,
// and because it never returns, callers need no error path of their own.
[[noreturn]] void usage (const std::string& why)
{
    std::fprintf (stderr, "fakehost: %s\n", why.c_str());
    std::exit (1);
}

std::vector<uint8_t> readBytes (const std::string& path)
{
    // An unreadable file ends the program, while an empty one gives an empty vector.
    std::ifstream in (path, std::ios::binary);
    if (! in)
        usage ("cannot read " + path);
    return std::vector<uint8_t> ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
}

// Replaces the file's contents. Writing no bytes still creates the file, which is how main makes
// the flag file.
void writeBytes (const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), (std::streamsize) bytes.size());
    if (! out)
        usage ("cannot write " + path);
}

Options parse (int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        // Takes the next argument as the option's value. It advances the loop's own i, so the
        // value is not read again as an option.
        const auto value = [&] {
            if (i + 1 >= argc)
                usage (a + " needs a value");
            return std::string (argv[++i]);
        };
        if (a == "--app") o.app = value();
        else if (a == "--host") o.host = value();
        else if (a == "--image") o.image = value();
        else if (a == "--size")
        {
            const auto v = value();
            // Both numbers must be read: "64x48" gives 2, while "64" gives 1 and ends in the usage
            // error.
            if (std::sscanf (v.c_str(), "%dx%d", &o.width, &o.height) != 2)
                usage ("--size WxH");
        }
        else if (a == "--mode") o.mode = std::stoi (value());
        else if (a == "--planes") o.planes = std::stoi (value());
        else if (a == "--row-padding") o.rowPadding = std::stoi (value());
        else if (a == "--mask") o.maskKind = value();
        else if (a == "--profile") o.profile = value();
        else if (a == "--document") o.document = value();
        else if (a == "--action-data") o.actionData = value();
        else if (a == "--default-action") o.actionData = "default";
        else if (a == "--raw") o.raw = value();
        else if (a == "--no-flag") o.flag = false;
        else if (a == "--no-request") o.request = false;
        else if (a == "--link-request") o.linkRequest = true;
        else if (a == "--folder-mode") o.folderMode = std::stoi (value(), nullptr, 8);
        else if (a == "--photo") o.photo = value();
        else if (a == "--photos-data") o.photosData = value();
        else if (a == "--extra-argument") o.extraArguments.push_back (value());
        else if (a == "--timeout") o.timeout = std::stod (value());
        else if (a == "--result-png") o.resultPng = value();
        else if (a == "--result-xml") o.resultXml = value();
        else usage ("unknown option " + a);
    }
    if (o.app.empty())
        usage ("--app is needed");
    return o;
}

/** The picture as 8-bit RGBA rows. */
quillet::platform::DecodedImage picture (const Options& o)
{
    quillet::platform::DecodedImage image;
    // A given image wins over --size, and its own dimensions are used from here on.
    if (! o.image.empty())
    {
        const auto result = quillet::platform::ImageDecoder::decode (juce::File (o.image), image);
        if (result.failed())
            usage ("cannot decode " + o.image + ": " + result.getErrorMessage().toStdString());
        return image;
    }
    image.width = o.width;
    image.height = o.height;
    image.rgba.resize ((size_t) o.width * (size_t) o.height * 4);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
        {
            auto* p = image.rgba.data() + ((size_t) y * (size_t) o.width + (size_t) x) * 4;
            // Red rises from 0 in the first column to 255 in the last, and green does the same
            // down the rows. At width 64, column 1 gives 255 / 63 = 4. The max keeps a picture one
            // pixel wide or high from dividing by zero.
            p[0] = (uint8_t) (x * 255 / std::max (1, o.width - 1));
            p[1] = (uint8_t) (y * 255 / std::max (1, o.height - 1));
            // Blue is a checkerboard of 8-pixel squares: (0, 0) gives 40, (8, 0) gives 220 and (8,
            // 8) gives 40 again. Together with the ramps it makes shifted or swapped pixels
            // visible.
            p[2] = (uint8_t) ((x / 8 + y / 8) % 2 == 0 ? 40 : 220);
            p[3] = 255;
        }
    return image;
}

// Tests the pixel's centre against the inscribed ellipse, scaled to a unit circle. In a 4 x 4
// picture (0, 0) lies at -0.75, -0.75, whose squares sum to 1.125, so it is outside; (1, 0) sums
// to 0.625 and is inside.
bool insideEllipse (int x, int y, int width, int height)
{
    const double dx = (x + 0.5 - width / 2.0) / (width / 2.0), dy = (y + 0.5 - height / 2.0) / (height / 2.0);
    return dx * dx + dy * dy <= 1.0;
}

// Widens the byte to a 16-bit sample and stores it low byte first, whatever the machine's own byte
// order. The at16 helper in resultPicture undoes this.
void putSample (uint8_t* p, uint8_t byte)
{
    const auto v = hx::byteToSample16 (byte);
    p[0] = (uint8_t) v;
    p[1] = (uint8_t) (v >> 8);
}

// Builds the request in memory: the header first, since the row stride sized there places each
// pixel, then the pixels in the layout of mode and planes, then the optional mask.
hx::HostRequest makeRequest (const Options& o, const quillet::platform::DecodedImage& image)
{
    hx::HostRequest r;
    r.head.documentName = o.document;
    if (! o.actionData.empty())
    {
        // The announced length has to match the four bytes stored below it. Both the recorded and
        // the default action take this path.
        r.head.extraDataLength = 4;
        r.extraData = { 'N', 'u', 'v', 'o' };
    }
    auto& h = r.header;
    h.lowPlane = 0;
    // The plane range includes both ends, so four planes are 0 to 3.
    h.highPlane = o.planes - 1;
    h.left = 0;
    h.top = 0;
    h.right = image.width;
    h.bottom = image.height;
    h.mode = o.mode;
    // Zero means that this mode cannot have this number of planes. Stopping here keeps the loops
    // below from writing pixels without a layout.
    const int perPixel = hx::bytesPerPixel (o.mode, o.planes);
    if (perPixel == 0)
        usage ("mode and planes are not a layout");
    // A row of 64 four-byte pixels with the default padding of 3 takes 259 bytes. A reader that
    // ignored rowBytes would drift by three bytes on each row.
    h.rowBytes = image.width * perPixel + o.rowPadding;
    if (! o.profile.empty())
        r.profile = readBytes (o.profile);

    // Filled with zeros first, so the padding after each row has a known value.
    r.pixels.assign ((size_t) h.rowBytes * (size_t) image.height, 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const auto* s = image.rgba.data() + ((size_t) y * (size_t) image.width + (size_t) x) * 4;
            auto* p = r.pixels.data() + (size_t) y * (size_t) h.rowBytes + (size_t) x * (size_t) perPixel;
            // The plain average of the three colours: 255, 0 and 10 give 88.
            const auto grey = (uint8_t) ((s[0] + s[1] + s[2]) / 3);
            const uint8_t selected = insideEllipse (x, y, image.width, image.height) ? 255 : 0;
            // In plane order. A fifth plane carries the ellipse as an extra channel, independent
            // of --mask, which fills the separate mask block further down.
            const uint8_t channels[5] = { s[0], s[1], s[2], s[3], selected };
            switch (o.mode)
            {
                case hx::greyMode:
                    p[0] = grey;
                    if (o.planes == 2)
                        p[1] = s[3];
                    break;
                case hx::grey16Mode: putSample (p, grey); break;
                case hx::rgbMode:
                    for (int c = 0; c < o.planes; ++c)
                        p[c] = channels[c];
                    break;
                case hx::rgb16Mode:
                    for (int c = 0; c < o.planes; ++c)
                        putSample (p + 2 * c, channels[c]);
                    break;
                default: break;
            }
        }

    if (o.maskKind == "ellipse")
    {
        h.hasMask = 1;
        h.maskRight = image.width;
        h.maskBottom = image.height;
        // One byte wider than the picture, so the mask's stride differs from its width: 65 bytes
        // for 64 pixels. Code that mixes up the two gets a slanted mask.
        h.maskRowBytes = image.width + 1;
        r.mask.assign ((size_t) h.maskRowBytes * (size_t) image.height, 0);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                r.mask[(size_t) y * (size_t) h.maskRowBytes + (size_t) x] = insideEllipse (x, y, image.width, image.height) ? 255 : 0;
    }
    return r;
}

/** The returned block as RGBA for a PNG. */
quillet::platform::DecodedImage resultPicture (const hx::ImageHeader& h, const std::vector<uint8_t>& block)
{
    quillet::platform::DecodedImage image;
    image.width = h.width();
    image.height = h.height();
    const int perPixel = hx::bytesPerPixel (h.mode, h.planes());
    // A block shorter than its header promises gives an empty image instead of a read past its
    // end; main then reports that there is no picture. The product is taken in 64 bits so that a
    // large picture does not overflow.
    if ((int64_t) block.size() < (int64_t) h.rowBytes * image.height)
        return {};
    image.rgba.resize ((size_t) image.width * (size_t) image.height * 4);
    const auto at16 = [] (const uint8_t* p) { return hx::sample16ToByte ((uint16_t) (p[0] | (p[1] << 8))); };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const auto* p = block.data() + (size_t) y * (size_t) h.rowBytes + (size_t) x * (size_t) perPixel;
            auto* out = image.rgba.data() + ((size_t) y * (size_t) image.width + (size_t) x) * 4;
            // Opaque by default; the 8-bit grey and both colour layouts replace it when they have
            // an alpha plane.
            out[3] = 255;
            switch (h.mode)
            {
                case hx::greyMode:
                    out[0] = out[1] = out[2] = p[0];
                    if (h.planes() == 2)
                        out[3] = p[1];
                    break;
                case hx::grey16Mode: out[0] = out[1] = out[2] = at16 (p); break;
                case hx::rgbMode:
                    out[0] = p[0], out[1] = p[1], out[2] = p[2];
                    if (h.planes() >= 4)
                        out[3] = p[3];
                    break;
                case hx::rgb16Mode:
                    out[0] = at16 (p), out[1] = at16 (p + 2), out[2] = at16 (p + 4);
                    if (h.planes() >= 4)
                        out[3] = at16 (p + 6);
                    break;
                default: break;
            }
        }
    return image;
}

// True when the file holds exactly the four marker bytes. Asking for eight reveals a longer file,
// and a missing or half-written one fails the count, so the caller can simply poll again.
bool holdsMarker (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    char bytes[8] = {};
    in.read (bytes, sizeof (bytes));
    const auto marker = hx::appliedMarkerBytes();
    return in.gcount() == 4 && std::memcmp (bytes, marker.data(), 4) == 0;
}
} // namespace

int main (int argc, char** argv)
{
    const auto o = parse (argc, argv);
    const auto dataRoot = quillet::platform::userDataRoot();
    int kind = hl::photoshopHost;
    if (o.host == "affinity") kind = hl::affinityHost;
    else if (o.host == "affinity2") kind = hl::affinity2Host;
    else if (o.host == "lightroom") kind = hl::lightroomHost;
    else if (o.host == "photos") kind = hl::photosHost;
    else if (o.host != "photoshop") usage ("unknown host " + o.host);

    const auto folder = hl::exchangeFolder (dataRoot, kind);
    const auto path = [&folder] (const char* name) { return folder.getChildFile (name).getFullPathName().toStdString(); };
    std::optional<hx::HostRequest> sent;
    // The other two hosts exchange no files: they pass a photo path as an argument, and their
    // outcome is judged by the exit status.
    const bool exchangeHost = kind == hl::photoshopHost || kind == hl::affinityHost || kind == hl::affinity2Host;
    if (exchangeHost)
    {
        // The mode is set separately because chmod, unlike folder creation, is not narrowed by the
        // umask. The old data file has to go before the launch, or a marker left by an earlier run
        // would count as applied.
        folder.createDirectory();
        ::chmod (folder.getFullPathName().toRawUTF8(), (mode_t) o.folderMode);
        ::unlink (path (hx::dataFileName).c_str());
        // Raw bytes take precedence over a built request and leave sent empty, so --result-png
        // then writes nothing.
        if (! o.raw.empty())
            writeBytes (path (hx::imageFileName), readBytes (o.raw));
        else if (o.request)
        {
            sent = makeRequest (o, picture (o));
            writeBytes (path (hx::imageFileName), hx::writeRequest (*sent));
        }
        if (o.actionData == "default")
        {
            // A freshly made effect supplies the default settings, so the replayed action follows
            // the effect's code instead of a stored file.
            QuilletEffect effect;
            SxPropertySet settings;
            effect.saveSettings (settings, false, 0);
            const auto text = HostBridge::actionDataText (settings, effect.getTypeName()).toStdString();
            writeBytes (path (hx::actionDataFileName), std::vector<uint8_t> (text.begin(), text.end()));
        }
        else if (! o.actionData.empty())
            writeBytes (path (hx::actionDataFileName), readBytes (o.actionData));
        // Written after the request and the action data, so both are in place when the flag
        // appears.
        if (o.flag)
            writeBytes (path (hx::flagFileName), {});
        if (o.linkRequest)
        {
            // The real file moves beside the exchange folder, and the link takes over the name the
            // program looks for.
            const auto elsewhere = folder.getSiblingFile ("linked-request.dat").getFullPathName().toStdString();
            ::rename (path (hx::imageFileName).c_str(), elsewhere.c_str());
            if (::symlink (elsewhere.c_str(), path (hx::imageFileName).c_str()) != 0)
                usage ("cannot link the request");
        }
    }

    // The first entry is the program's own path, as argv expects. What follows depends on the
    // host; the two Affinity kinds add nothing of their own.
    std::vector<std::string> arguments { o.app };
    if (kind == hl::photoshopHost)
        arguments.push_back (hl::photoshopMarker);
    if (kind == hl::lightroomHost || kind == hl::photosHost)
        arguments.push_back (o.photo);
    // The adjustment data comes second, after the photo, so its position tells the two paths
    // apart.
    if (kind == hl::photosHost && ! o.photosData.empty())
        arguments.push_back (o.photosData);
    arguments.insert (arguments.end(), o.extraArguments.begin(), o.extraArguments.end());
    // These pointers lead into the strings of arguments, which must not change or grow between
    // here and the spawn. The list ends with a null pointer, as the call requires.
    std::vector<char*> argvOut;
    for (auto& a : arguments)
        argvOut.push_back (a.data());
    argvOut.push_back (nullptr);

    pid_t child = 0;
    // The error comes back as the return value, not through errno. The program is spawned
    // directly, without a shell, so this process is the parent whose name it can look up.
    if (const int error = ::posix_spawn (&child, o.app.c_str(), nullptr, nullptr, argvOut.data(), environ); error != 0)
        usage ("cannot start " + o.app + ": " + std::strerror (error));
    std::printf ("pid: %d\n", (int) child);
    // Flushed at once so that a test reading through a pipe learns the pid while the program still
    // runs.
    std::fflush (stdout);

    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&started] { return std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count(); };
    bool applied = false, exited = false;
    int status = 0;
    // Polls about every 20 ms for the marker and for the exit. Applying does not end the loop: the
    // program also has to finish within the same time limit.
    while (! exited && elapsed() < o.timeout)
    {
        if (exchangeHost && ! applied && holdsMarker (path (hx::dataFileName)))
        {
            applied = true;
            std::printf ("status: applied\nseconds: %.3f\n", elapsed());
            std::fflush (stdout);
        }
        // WNOHANG makes this return 0 at once while the program is running, so the marker goes on
        // being checked.
        if (::waitpid (child, &status, WNOHANG) == child)
            exited = true;
        else
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
    // The program may write the marker and exit between the check and waitpid in one round of the
    // loop. Without this second look such a run would count as not applied.
    if (exchangeHost && ! applied && holdsMarker (path (hx::dataFileName)))
    {
        applied = true;
        std::printf ("status: applied\nseconds: %.3f\n", elapsed());
    }
    // Reached also when the marker was seen but the program stayed open, so "applied" can be
    // printed before "timeout" and the status is still 3. The second waitpid collects the killed
    // child.
    if (! exited)
    {
        std::printf ("status: timeout\n");
        ::kill (child, SIGKILL);
        ::waitpid (child, &status, 0);
        return 3;
    }
    // Death by a signal is mapped as shells do it: signal 9 becomes 137.
    const int exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
    if (! applied)
        std::printf ("status: exit %d\n", exitStatus);
    std::printf ("exit: %d\n", exitStatus);

    // Read only after the program has ended, so the reply is no longer being written. It arrives
    // in the same file that carried the request.
    if (applied)
    {
        const auto bytes = readBytes (path (hx::imageFileName));
        std::string error;
        const auto result = hx::readResult (bytes.data(), bytes.size(), error);
        if (! result.has_value())
        {
            std::printf ("result: unreadable (%s)\n", error.c_str());
            return 2;
        }
        std::printf ("application: %s\nblock: %zu\n", result->applicationName.c_str(), result->pixels.size());
        if (! o.resultXml.empty())
            writeBytes (o.resultXml, std::vector<uint8_t> (result->actionData.begin(), result->actionData.end()));
        // The returned block is interpreted with the header of the request, so a picture can be
        // made only when this run built that request itself.
        if (! o.resultPng.empty() && sent.has_value())
        {
            const auto image = resultPicture (sent->header, result->pixels);
            if (! image.isValid()
                || quillet::platform::ImageEncoder::encode (image, quillet::platform::ImageFileFormat::png, 1.0f, juce::File (o.resultPng)).failed())
                std::printf ("result: no picture\n");
        }
    }
    std::fflush (stdout);
    // For an exchange host the marker decides, even if the program then exits with an error; for
    // the others a zero exit status does.
    return (exchangeHost ? applied : exitStatus == 0) ? 0 : 2;
}
