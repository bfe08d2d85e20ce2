// The host bridge with real exchange files but no window: the request is
// read from the host's folder and removed, Apply writes a complete result
// and only then the applied marker, the host's pixels stay outside its
// selection, and folders or files that are not this user's own are refused.
#include "app/HostBridge.h"

#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/AppFolders.h"
#include "presets/SxPropertySet.h"
#include "tests/common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace hx = quillet::app::hostexchange;
namespace hl = quillet::app::hostlaunch;

namespace
{
// Fixture that plays the host's side of the exchange on disk. A test writes a request into the
// exchange folder, asks bridge() for a HostBridge on the same folder, then checks the files the
// bridge leaves there. The folder, the launch description and the file names are the whole link
// between the two sides, so a test may change launch or the files up to the moment it calls
// bridge().
class HostBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Files left by an earlier test would count as part of this one's exchange, so the folder
        // starts out empty. The mode is set by chmod because createDirectory follows the umask:
        // with umask 002 the folder would be group-writable, which the bridge refuses.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory());
        ::chmod (folder.getFullPathName().toRawUTF8(), 0700);
        launch.hostKind = hl::photoshopHost;
        launch.hostName = "Photoshop";
        // With a count of 1 and a known parent the paths stay unresolved, as the end of the
        // refusal test shows, so the fixture needs the second argument.
        launch.argumentCount = 2;
    }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    /** An 8 x 6 RGBA request (alpha 200 in the left half, in and out of the selection) with a selection
        of the left three columns. */
    hx::HostRequest request() const
    {
        hx::HostRequest r;
        r.head.documentName = "Quillet";
        auto& h = r.header;
        h.highPlane = 3;
        h.right = 8;
        h.bottom = 6;
        h.mode = hx::rgbMode;
        // Two spare bytes follow the 32 bytes of pixels, so a row starts 34 bytes after the one
        // above. Code that steps by width times four reads the wrong pixels from the second row
        // on.
        h.rowBytes = 8 * 4 + 2;
        h.hasMask = 1;
        h.maskRowBytes = 8;
        r.pixels.assign ((size_t) h.rowBytes * 6, 0);
        r.mask.assign (8 * 6, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // Pixel (5, 2) starts at 2 * 34 + 5 * 4 = 88 and holds 150, 80, 90, 255. Red and
                // green tell column and row apart, and their largest values, 210 and 200, still
                // fit a byte.
                auto* p = &r.pixels[(size_t) y * (size_t) h.rowBytes + (size_t) x * 4];
                p[0] = (uint8_t) (x * 30);
                p[1] = (uint8_t) (y * 40);
                p[2] = 90;
                // Alpha 200 covers columns 0 to 3 but the selection ends at column 2, so column 3
                // is see-through and unselected. It shows whether transparency outside the
                // selection survives.
                p[3] = x < 4 ? 200 : 255;
                r.mask[(size_t) y * 8 + (size_t) x] = x < 3 ? 255 : 0;
            }
        return r;
    }

    // Puts down both files that a readable request needs. The flag's presence is what counts, so
    // it is empty. The helper returns void because the fatal ASSERT macros need that.
    void writeRequest (const hx::HostRequest& r)
    {
        const auto bytes = hx::writeRequest (r);
        ASSERT_TRUE (file (hx::imageFileName).replaceWithData (bytes.data(), bytes.size()));
        ASSERT_TRUE (file (hx::flagFileName).replaceWithText (""));
    }

    // Resolves the paths from launch as it stands at this call, before the bridge is handed out,
    // since reading needs resolved paths.
    std::unique_ptr<HostBridge> bridge()
    {
        auto b = std::make_unique<HostBridge> (launch, quillet::platform::userDataRoot());
        b->resolveExchangePaths();
        return b;
    }

    // SetUp deletes this folder with its content, so the user data root must be a disposable one
    // while these tests run.
    const juce::File folder = quillet::platform::userDataRoot().getChildFile (hx::commonFolderName);
    hl::Launch launch;
};

// Lets a unique_ptr own the buffer that loadHostImage hands out as a raw pointer. Such a buffer is
// given back through release(), not delete.
struct ReleaseBuffer
{
    void operator() (SxImageRgbaBytes* b) const
    {
        if (b != nullptr)
            b->release();
    }
};
} // namespace

TEST_F (HostBridgeTest, ApplyHandsBackTheResultInsideTheSelectionAndTheHostsPixelsOutside)
{
    const auto sent = request();
    writeRequest (sent);
    auto host = bridge();
    std::string why;
    ASSERT_TRUE (host->readHostRequest (why)) << why;
    EXPECT_EQ (host->getHead().documentName, "Quillet");
    SxImageRgbaBytes* loaded = nullptr;
    ASSERT_TRUE (host->loadHostImage (loaded, why)) << why;
    std::unique_ptr<SxImageRgbaBytes, ReleaseBuffer> working (loaded);
    EXPECT_FALSE (file (hx::imageFileName).exists()) << "the request is removed once read";
    ASSERT_NE (host->getHostMask(), nullptr);
    // The host's 255 for selected has become 0 here: index 0 is the selected pixel (0, 0), index 7
    // the unselected pixel (7, 0).
    EXPECT_EQ (host->getHostMask()->data[0], 0);
    EXPECT_EQ (host->getHostMask()->data[7], 255);

    // A "full result" that is plainly not the photo: opaque white.
    SxImageRgbaBytes full (8, 6);
    // Alpha is 255 as well, so an alpha of 200 in the written result can only have come from the
    // host's picture.
    std::fill (full.data, full.data + full.byteCount(), (uint8_t) 255);
    ASSERT_TRUE (host->writeExchangeResult (full, *working, "<plist/>", why)) << why;

    EXPECT_EQ (file (hx::dataFileName).getSize(), 4);
    juce::MemoryBlock marker;
    ASSERT_TRUE (file (hx::dataFileName).loadFileAsData (marker));
    EXPECT_EQ (std::vector<uint8_t> ((const uint8_t*) marker.getData(), (const uint8_t*) marker.getData() + 4),
               (std::vector<uint8_t> { 32, 0, 0, 0 }));
    // The other checks go through the constant and would follow a changed name. The literal pins
    // the name on disk that the host has to find.
    EXPECT_EQ (file (hx::dataFileName).getFileName(), ".NuvoData.dat");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file (hx::imageFileName).loadFileAsData (bytes));
    const auto result = hx::readResult ((const uint8_t*) bytes.getData(), bytes.getSize(), why);
    ASSERT_TRUE (result.has_value()) << why;
    EXPECT_EQ (result->applicationName, "Quillet Art");
    EXPECT_EQ (result->actionData, "<plist/>");
    // Fatal on a mismatch, because the loop below indexes both blocks with the same offsets. Both
    // should hold 34 * 6 = 204 bytes.
    ASSERT_EQ (result->pixels.size(), sent.pixels.size());
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // The result keeps the host's row distance, padding included, so one offset serves
            // both blocks: pixel (3, 1) is at 34 + 12 = 46 in each.
            const auto at = (size_t) y * (size_t) sent.header.rowBytes + (size_t) x * 4;
            SCOPED_TRACE (testing::Message() << x << ", " << y);
            if (x < 3) // selected: the result, with the host's transparency
                EXPECT_EQ (std::vector<uint8_t> (&result->pixels[at], &result->pixels[at] + 4),
                           (std::vector<uint8_t> { 255, 255, 255, 200 }));
            else // outside: exactly what the host sent, see-through or not
                EXPECT_EQ (std::vector<uint8_t> (&result->pixels[at], &result->pixels[at] + 4),
                           std::vector<uint8_t> (&sent.pixels[at], &sent.pixels[at] + 4));
        }
    struct stat info {};
    ASSERT_EQ (::stat (file (hx::imageFileName).getFullPathName().toRawUTF8(), &info), 0);
    // Masking with 0777 drops the file type bits. The picture may be read and written by its owner
    // and nobody else.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
}

TEST_F (HostBridgeTest, AFailedResultWriteLeavesNoMarker)
{
    writeRequest (request());
    auto host = bridge();
    std::string why;
    SxImageRgbaBytes* loaded = nullptr;
    ASSERT_TRUE (host->loadHostImage (loaded, why)) << why;
    std::unique_ptr<SxImageRgbaBytes, ReleaseBuffer> working (loaded);
    // Stands for the marker of an earlier Apply. If it outlived the failed write, the host would
    // take the missing result for a finished one.
    ASSERT_TRUE (file (hx::dataFileName).replaceWithText ("old"));

    // A folder where the result goes: refused even for root.
    ASSERT_TRUE (file (hx::imageFileName).createDirectory());
    SxImageRgbaBytes full (8, 6);
    EXPECT_FALSE (host->writeExchangeResult (full, *working, "<plist/>", why));
    EXPECT_FALSE (why.empty());
    EXPECT_FALSE (file (hx::dataFileName).exists()) << "a stale marker is gone and no new one is written";
    EXPECT_TRUE (file (hx::imageFileName).isDirectory());
    // A failed write must also clear up its partial file, or leftovers would collect in the folder
    // shared with the host.
    EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, "*.part").isEmpty());
}

TEST_F (HostBridgeTest, FoldersAndFilesThatAreNotTheUsersOwnAreRefused)
{
    // One way to spoil a request that is otherwise complete. arrange runs after both files are
    // written, so the refusal comes from that single change.
    struct Case
    {
        const char* what;
        std::function<void (const juce::File&)> arrange;
    };
    // Lies outside the exchange folder, so SetUp does not clear it and the loop has to delete it
    // before each case.
    const auto elsewhere = juce::File (quillet::test::testRootFolder()).getChildFile ("elsewhere");
    const Case cases[] = {
        { "no flag file", [] (const juce::File& f) { f.getChildFile (hx::flagFileName).deleteFile(); } },
        { "no request", [] (const juce::File& f) { f.getChildFile (hx::imageFileName).deleteFile(); } },
        { "a folder others may write", [] (const juce::File& f) { ::chmod (f.getFullPathName().toRawUTF8(), 0777); } },
        { "a folder its group may write", [] (const juce::File& f) { ::chmod (f.getFullPathName().toRawUTF8(), 0770); } },
        { "a linked request", [&elsewhere] (const juce::File& f) {
              const auto request = f.getChildFile (hx::imageFileName);
              // The link leads to the real, valid request. Its content gives no ground for
              // refusal, so what is tested is the link itself.
              ASSERT_TRUE (request.moveFileTo (elsewhere));
              ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), request.getFullPathName().toRawUTF8()), 0);
          } },
        { "a linked flag", [&elsewhere] (const juce::File& f) {
              const auto flag = f.getChildFile (hx::flagFileName);
              flag.deleteFile();
              ASSERT_TRUE (elsewhere.replaceWithText (""));
              ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), flag.getFullPathName().toRawUTF8()), 0);
          } },
        { "a linked folder", [&elsewhere] (const juce::File& f) {
              const auto real = elsewhere.getSiblingFile ("real-folder");
              // The previous content of real-folder has to go before the exchange folder is moved
              // there. The move keeps the files and their mode, and the old path becomes a link to
              // them.
              real.deleteRecursively();
              ASSERT_TRUE (f.moveFileTo (real));
              ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), f.getFullPathName().toRawUTF8()), 0);
          } },
        { "a folder as the request", [] (const juce::File& f) {
              f.getChildFile (hx::imageFileName).deleteFile();
              // The name exists but is not a regular file, so a mere test for existence would let
              // it through.
              ASSERT_TRUE (f.getChildFile (hx::imageFileName).createDirectory());
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Called by hand because the framework runs it once per test, not per case. It restores
        // the mode and the files that the previous case changed.
        SetUp();
        writeRequest (request());
        elsewhere.deleteFile();
        c.arrange (folder);
        auto host = bridge();
        std::string why;
        EXPECT_FALSE (host->readHostRequest (why));
        EXPECT_FALSE (why.empty());
        // Put a linked folder back for the next case.
        if (folder.isSymbolicLink())
            folder.deleteFile();
    }

    // Unresolved paths never fall back to the working folder.
    SetUp();
    writeRequest (request());
    // The folder and both files are in order here. One argument with a known parent is enough to
    // leave the paths unresolved, and reading then fails although a request is waiting.
    launch.argumentCount = 1;
    launch.parentKnown = true;
    auto host = bridge();
    EXPECT_FALSE (host->getPaths().resolved);
    std::string why;
    EXPECT_FALSE (host->readHostRequest (why));
}

TEST_F (HostBridgeTest, ActionDataGoesOutAsWrappedXmlAndComesBackWithItsEffectName)
{
    SxPropertySet settings;
    // 0.25 is exact in binary, so the value can be compared for equality after its trip through
    // text.
    settings.setDouble ("strokeLength", 0.25f);
    settings.setText ("note", "a rather long text that needs wrapping in the written document, more than sixty characters");
    const auto text = HostBridge::actionDataText (settings, "Quillet");
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text;
    EXPECT_TRUE (text.contains ("<key>EffectName</key>"));
    EXPECT_GT (juce::StringArray::fromLines (text).size(), 4);

    // No request or flag is written in this test: action data is read on its own, without a
    // picture.
    ASSERT_TRUE (file (hx::actionDataFileName).replaceWithText (text));
    auto host = bridge();
    SxPropertySet read;
    juce::String effect;
    std::string why;
    ASSERT_TRUE (host->readActionData (read, effect, why)) << why;
    EXPECT_EQ (effect, "Quillet");
    EXPECT_EQ (read.getValue ("strokeLength"), settings.getValue ("strokeLength"));

    // The first text is not XML. The second is well formed but has no EffectName entry, so the
    // effect it belongs to is unknown. The same bridge is asked again, which works because it
    // reads the file on each call.
    for (const char* bad : { "not xml at all", "<plist><dict><key>a</key><string>b</string></dict></plist>" })
    {
        ASSERT_TRUE (file (hx::actionDataFileName).replaceWithText (bad));
        EXPECT_FALSE (host->readActionData (read, effect, why)) << bad;
    }
}

TEST (HostLaunchTest, HostsAreToldApartByParentMarkerAndRunningPrograms)
{
    const auto dataRoot = quillet::platform::userDataRoot();
    const auto container = hl::containerFolder (dataRoot, hl::affinityIdentifier);
    ASSERT_TRUE (container.createDirectory());
    // The content is not a valid request, yet the Affinity case below expects a match, so
    // detection goes by the presence of the files and does not parse them.
    ASSERT_TRUE (container.getChildFile (hx::imageFileName).replaceWithText ("x"));
    ASSERT_TRUE (container.getChildFile (hx::flagFileName).replaceWithText (""));

    // The first three fields are what detection sees, the last three what it must answer.
    // hostLaunch is separate from kind because a launch can come from a host while kind is noHost,
    // as with PHOTOS.
    struct Case
    {
        juce::StringArray arguments;
        const char* parent;
        const char* running;
        int kind;
        juce::StringArray remaining;
        bool hostLaunch;
    };
    // A marker must be the whole first argument and is then taken off: "Photoshop", "extra" leaves
    // "extra", while /x/Photoshop/a.jpg stays an ordinary file. Lightroom is known by the start of
    // the parent's identifier, whatever its case, and its arguments are kept. Affinity needs a
    // request in its container as well. A .photosData file beside the picture marks a host launch
    // without any marker.
    const Case cases[] = {
        { {}, "bash", "", hl::noHost, {}, false },
        { { "/media/PHOTOS/a.jpg" }, "bash", "", hl::noHost, { "/media/PHOTOS/a.jpg" }, false },
        { { "/x/Photoshop/a.jpg" }, "bash", "", hl::noHost, { "/x/Photoshop/a.jpg" }, false },
        { { "Photoshop" }, "gimp", "", hl::photoshopHost, {}, true },
        { { "Photoshop", "extra" }, "gimp", "", hl::photoshopHost, { "extra" }, true },
        { { "PHOTOS", "/a.jpg" }, "bash", "", hl::noHost, { "/a.jpg" }, true },
        { { "/p/a.tif" }, "com.adobe.lightroom-fake", "", hl::lightroomHost, { "/p/a.tif" }, true },
        { { "/p/a.tif" }, "COM.ADOBE.LIGHTROOM6", "", hl::lightroomHost, { "/p/a.tif" }, true },
        { {}, "com.seriflabs.affinityphoto", "com.seriflabs.affinityphoto", hl::affinityHost, {}, true },
        // Affinity 2 runs, but its container holds no request.
        { {}, "com.seriflabs.affinityphoto2", "com.seriflabs.affinityphoto2", hl::noHost, {}, false },
        { { "/h/Containers/x.PhotosPlugin/p.jpg", "/h/Containers/x.PhotosPlugin/p.photosData" }, "bash", "", hl::noHost,
          { "/h/Containers/x.PhotosPlugin/p.jpg", "/h/Containers/x.PhotosPlugin/p.photosData" }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" ") + " from " + c.parent);
        hl::Inputs inputs;
        inputs.arguments = c.arguments;
        inputs.parentIdentifier = juce::String (c.parent);
        const juce::String running (c.running);
        // Replaces the system's process list, so the outcome does not depend on what runs on the
        // test machine. The name is captured by value and the function keeps its own copy.
        inputs.isRunning = [running] (const juce::String& name) { return name == running; };
        inputs.dataRoot = dataRoot;
        const auto launch = hl::detect (inputs);
        EXPECT_EQ (launch.hostKind, c.kind);
        EXPECT_EQ (launch.arguments, c.remaining);
        EXPECT_EQ (launch.isHostLaunch(), c.hostLaunch);
    }

    // Where the exchange files are, and when they are resolved at all.
    hl::Launch alone;
    alone.argumentCount = 1;
    // Has to run before the sandbox folder at the end is filled: a launch with the same single
    // argument resolves once that folder holds an image file.
    EXPECT_FALSE (hl::resolveExchangePaths (alone, dataRoot).resolved);
    alone.parentKnown = false;
    EXPECT_TRUE (hl::resolveExchangePaths (alone, dataRoot).resolved);
    hl::Launch affinity;
    // No argument count is set here: the host kind alone leads to the container, even though that
    // folder holds no request.
    affinity.hostKind = hl::affinity2Host;
    const auto paths = hl::resolveExchangePaths (affinity, dataRoot);
    ASSERT_TRUE (paths.resolved);
    EXPECT_EQ (paths.image, dataRoot.getFullPathName() + "/com.seriflabs.affinityphoto2/Data/Documents/.NuvoImg.dat");
    hl::Launch photoshop;
    photoshop.hostKind = hl::photoshopHost;
    photoshop.argumentCount = 2;
    EXPECT_EQ (hl::resolveExchangePaths (photoshop, dataRoot).flag, dataRoot.getFullPathName() + "/NuvoraCommon/.NuvoFlag.dat");
    hl::Launch elements;
    elements.argumentCount = 1;
    const auto sandbox = hl::containerFolder (dataRoot, "com.adobe.pse12editor");
    ASSERT_TRUE (sandbox.createDirectory());
    // The image file without a flag is enough to resolve the paths. Whether the request may be
    // read is decided later, by the bridge.
    ASSERT_TRUE (sandbox.getChildFile (hx::imageFileName).replaceWithText ("x"));
    EXPECT_TRUE (hl::resolveExchangePaths (elements, dataRoot).resolved);
}
