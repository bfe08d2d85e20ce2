// quillet-art-gimp: Filters > Artistic > Quillet Art... in GIMP 2.10. It hands the
// drawable (with the selection and the image's colour profile) to Quillet Art
// through the exchange files, waits for Apply, and writes the result back as
// one undo step. With recorded action data it replays without a window.
#include "hosts/gimp/ExchangeSession.h"

#include <libgimp/gimp.h>

#include <climits>
#include <string>
#include <unistd.h>

namespace
{
using namespace quillet::gimp;

// Also the key under which the last applied action data is kept, so storing and fetching must both
// use it.
constexpr const char* procedureName = "plug-in-quillet-art";
// Starts with a space because it is appended to a finished sentence.
const char* const unchanged = " The image is unchanged.";

// The babl name must describe exactly the samples the layout counts, since buffers are sized from
// the layout. 16-bit grey needs no alpha variant: layoutFor sends that case as RGBA.
const char* formatName (const PixelLayout& layout, bool alpha)
{
    const bool rgb = layout.mode == 3 || layout.mode == 11;
    if (layout.sixteenBit())
        return rgb ? (alpha ? "R'G'B'A u16" : "R'G'B' u16") : "Y' u16";
    return rgb ? (alpha ? "R'G'B'A u8" : "R'G'B' u8") : (alpha ? "Y'A u8" : "Y' u8");
}

/** The image's own space for colour drawables, so that the profile sent
    beside the pixels describes them. */
const Babl* exchangeFormat (gint32 drawable, const PixelLayout& layout, bool alpha)
{
    const char* name = formatName (layout, alpha);
    if (gimp_drawable_is_rgb (drawable))
        return babl_format_with_space (name, babl_format_get_space (gimp_drawable_get_format (drawable)));
    // Grey drawables take babl's default space. For 16-bit grey with alpha the name is an RGBA
    // one, and babl's conversion fills the three colours from the grey value.
    return babl_format (name);
}

std::filesystem::path pluginFolder()
{
    char path[PATH_MAX];
    const auto n = ::readlink ("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    // readlink writes no terminator, which is why one byte of the buffer was held back above.
    path[n] = '\0';
    return std::filesystem::path (path).parent_path();
}

std::optional<std::string> keptActionData()
{
    const gint size = gimp_get_data_size (procedureName);
    // The data is stored with its terminator, so a size of 1 is an empty string and 0 means
    // nothing was kept.
    if (size <= 1)
        return std::nullopt;
    std::string data ((size_t) size, '\0');
    if (! gimp_get_data (procedureName, data.data()))
        return std::nullopt;
    // Cuts at the first terminator, so that the string's length no longer counts the stored zero
    // byte.
    data.resize (data.find ('\0') == std::string::npos ? data.size() : data.find ('\0'));
    return data.empty() ? std::nullopt : std::optional<std::string> (data);
}

/** The result into the drawable as one undo step. The program has already
    blended it through the selection, so GIMP merges it with the selection set
    aside for the moment (inside the same undo step) instead of blending again. */
void writeBack (gint32 image, gint32 drawable, const Babl* format, const std::vector<uint8_t>& samples, bool selected)
{
    const int width = gimp_drawable_width (drawable);
    const int height = gimp_drawable_height (drawable);
    // Everything up to the matching group end is undone together, including the temporary
    // selection channel; a return in between would leave the group open.
    gimp_image_undo_group_start (image);
    gint32 savedSelection = -1;
    if (selected)
    {
        // The copy has to be made before the selection is cleared, as it is the only source for
        // restoring it. The id stays -1 when there was no selection, and the restoring block is
        // then skipped.
        savedSelection = gimp_selection_save (image);
        gimp_selection_none (image);
    }
    GeglBuffer* shadow = gimp_drawable_get_shadow_buffer (drawable);
    gegl_buffer_set (shadow, GEGL_RECTANGLE (0, 0, width, height), 0, format, samples.data(), GEGL_AUTO_ROWSTRIDE);
    // Dropping the reference flushes the written tiles to GIMP, so it must come before the merge
    // reads the shadow buffer.
    g_object_unref (shadow);
    gimp_drawable_merge_shadow (drawable, TRUE);
    gimp_drawable_update (drawable, 0, 0, width, height);
    if (savedSelection != -1)
    {
        gimp_image_select_item (image, GIMP_CHANNEL_OP_REPLACE, savedSelection);
        gimp_image_remove_channel (image, savedSelection);
        // Saving the selection made its copy the active drawable; the user's comes back.
        if (gimp_item_is_layer_mask (drawable))
        {
            // Masks are tested before channels because GIMP counts a layer mask as a channel too.
            // Activating the layer alone is not enough, so editing is switched back to its mask as
            // well.
            gimp_image_set_active_layer (image, gimp_layer_from_mask (drawable));
            gimp_layer_set_edit_mask (gimp_layer_from_mask (drawable), TRUE);
        }
        else if (gimp_item_is_layer (drawable))
            gimp_image_set_active_layer (image, drawable);
        else if (gimp_item_is_channel (drawable))
            gimp_image_set_active_channel (image, drawable);
    }
    gimp_image_undo_group_end (image);
}

// The default value means success with nothing to tell the user; run passes on a message only when
// it is not empty.
struct Reply
{
    GimpPDBStatusType status = GIMP_PDB_SUCCESS;
    std::string message;
};

// Checks size, folder, lock and program before copying any pixels, then runs the session and
// writes back only an applied result. Each failure returns before writeBack, so the drawable is
// still untouched at that point.
Reply runFilter (GimpRunMode runMode, gint32 image, gint32 drawable, const std::optional<std::string>& replay)
{
    gint x = 0, y = 0, maskWidth = 0, maskHeight = 0;
    if (! gimp_drawable_mask_intersect (drawable, &x, &y, &maskWidth, &maskHeight))
        return {}; // nothing of the drawable is selected: nothing to do

    const int width = gimp_drawable_width (drawable);
    const int height = gimp_drawable_height (drawable);
    // The product is taken in 64 bits, because two sides that each pass the limit could still
    // overflow int when multiplied.
    if (width > largestSide || height > largestSide || (int64_t) width * height > largestPixelCount)
        return { GIMP_PDB_EXECUTION_ERROR, "Quillet Art takes pictures up to " + std::to_string (largestSide)
                                               + " pixels a side and " + std::to_string (largestPixelCount / 1000000)
                                               + " megapixels; this layer is " + std::to_string (width) + " x "
                                               + std::to_string (height) + "." + unchanged };

    const bool alpha = gimp_drawable_has_alpha (drawable);
    const auto precision = gimp_image_get_precision (image);
    // Every precision other than 8-bit, floating point included, travels as 16-bit samples; GEGL
    // converts in both directions.
    const bool sixteenBit = precision != GIMP_PRECISION_U8_LINEAR && precision != GIMP_PRECISION_U8_GAMMA;
    const auto layout = layoutFor (gimp_drawable_is_rgb (drawable), alpha, sixteenBit);
    const Babl* format = exchangeFormat (drawable, layout, alpha);

    std::string error;
    auto folder = ExchangeFolder::open (ExchangeFolder::defaultPath(), error);
    if (! folder)
        return { GIMP_PDB_EXECUTION_ERROR, "Quillet Art's exchange folder cannot be used: " + error + "." + unchanged };
    // The lock comes before runSession writes anything, so a second session cannot disturb the
    // files of one that is still waiting.
    if (! folder->tryLock())
        return { GIMP_PDB_EXECUTION_ERROR,
                 "Another Quillet Art session is still open. Apply or quit it before starting a new one." };
    const auto program = findProgram (pluginFolder(), std::getenv ("PATH"));
    if (! program)
        return { GIMP_PDB_EXECUTION_ERROR,
                 "Quillet Art was not found next to the plug-in or on PATH. Install it with Quillet Installer." };

    RequestImage request;
    request.width = width;
    request.height = height;
    request.layout = layout;
    // Rows are packed without padding: 100 RGBA pixels at 16 bits take 100 * 8 = 800 bytes.
    // unpackPixels later gets the same value as its row distance.
    request.rowBytes = width * layout.bytesPerPixel();
    // GEGL's samples have the same size as the exchange's; kept for the unselected pixels.
    std::vector<uint8_t> original ((size_t) request.rowBytes * (size_t) height);
    {
        GeglBuffer* buffer = gimp_drawable_get_buffer (drawable);
        gegl_buffer_get (buffer, GEGL_RECTANGLE (0, 0, width, height), 1.0, format, original.data(),
                         GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
        g_object_unref (buffer);
        request.pixels = packPixels (original.data(), width, height, layout);
    }
    // With no selection the mask stays empty, and that emptiness carries on: the request has no
    // mask, keepUnselected does nothing and writeBack leaves the selection alone.
    if (! gimp_selection_is_empty (image))
    {
        gint offsetX = 0, offsetY = 0;
        gimp_drawable_offsets (drawable, &offsetX, &offsetY);
        request.mask.resize ((size_t) width * (size_t) height);
        GeglBuffer* selection = gimp_drawable_get_buffer (gimp_image_get_selection (image));
        // The selection is as large as the image, so the layer's offsets shift the rectangle: for
        // a layer at (40, 10), its pixel (0, 0) reads selection pixel (40, 10). Parts of the layer
        // outside the image read as 0, which is unselected.
        gegl_buffer_get (selection, GEGL_RECTANGLE (offsetX, offsetY, width, height), 1.0, babl_format ("Y u8"),
                         request.mask.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
        g_object_unref (selection);
    }
    if (GimpColorProfile* profile = gimp_image_get_color_profile (image))
    {
        gsize length = 0;
        const guint8* icc = gimp_color_profile_get_icc_profile (profile, &length);
        // The bytes belong to the profile object, so they are copied before it is released.
        request.profile.assign (icc, icc + length);
        g_object_unref (profile);
    }

    gimp_progress_init (replay ? "Quillet Art: replaying" : "Quillet Art: waiting for Apply");
    auto outcome = runSession (*folder, *program, request, replay, [] { gimp_progress_pulse(); });
    gimp_progress_end();

    // Ending without Apply is a cancel for a user at the window, but an error for a replay, where
    // the caller expected a result.
    if (outcome.kind == SessionOutcome::Kind::notApplied)
        return { runMode == GIMP_RUN_INTERACTIVE ? GIMP_PDB_CANCEL : GIMP_PDB_EXECUTION_ERROR, outcome.message + unchanged };
    if (outcome.kind != SessionOutcome::Kind::applied)
        return { GIMP_PDB_EXECUTION_ERROR, outcome.message + unchanged };
    // GIMP stays usable during the wait, so the layer may have been deleted or resized. The
    // samples fit only the old size, while writeBack asks for the current one.
    if (! gimp_item_is_valid (drawable) || gimp_drawable_width (drawable) != width || gimp_drawable_height (drawable) != height)
        return { GIMP_PDB_EXECUTION_ERROR, "The layer changed while Quillet Art was open." + std::string (unchanged) };

    auto samples = unpackPixels (outcome.result.pixels.data(), request.rowBytes, width, height, layout);
    // Must run before the write: original and samples are both in GEGL's format here, so
    // unselected pixels return bit for bit instead of rounded by the exchange.
    keepUnselected (samples, original, request.mask, (size_t) layout.bytesPerPixel());
    writeBack (image, drawable, format, samples, ! request.mask.empty());
    // A non-interactive caller refreshes the displays itself when its own work is done.
    if (runMode != GIMP_RUN_NONINTERACTIVE)
        gimp_displays_flush();

    // Filters > Repeat replays these settings.
    if (! outcome.result.actionData.empty())
        gimp_set_data (procedureName, outcome.result.actionData.c_str(), (guint32) outcome.result.actionData.size() + 1);
    return {};
}

void query()
{
    // The order is a contract with run, which reads these by index: 0 run mode, 1 image, 2
    // drawable, 3 action data.
    static const GimpParamDef arguments[] = {
        { GIMP_PDB_INT32, (gchar*) "run-mode", (gchar*) "The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1), RUN-WITH-LAST-VALS (2) }" },
        { GIMP_PDB_IMAGE, (gchar*) "image", (gchar*) "Input image" },
        { GIMP_PDB_DRAWABLE, (gchar*) "drawable", (gchar*) "Input drawable" },
        { GIMP_PDB_STRING, (gchar*) "action-data",
          (gchar*) "Quillet Art's recorded settings (XML) to replay without its window; empty for the last ones applied" },
    };
    // The image types leave out indexed pictures, so the layouts need to cover only RGB and grey.
    gimp_install_procedure (procedureName, "Redraw the picture as line art in Quillet Art",
                            "Opens the drawable in Quillet Art; Apply there brings the line art back, inside the "
                            "selection, as one undo step. Non-interactively, or from Filters > Repeat, the recorded "
                            "settings are replayed without opening the window.",
                            "Nuvora Software", "Nuvora Software", "2027", "Quillet Art...", "RGB*, GRAY*", GIMP_PLUGIN,
                            G_N_ELEMENTS (arguments), 0, arguments, nullptr);
    gimp_plugin_menu_register (procedureName, "<Image>/Filters/Artistic");
}

void run (const gchar*, gint parameterCount, const GimpParam* parameters, gint* returnCount, GimpParam** returnValues)
{
    // Static, like the message, because GIMP reads the returned values after run has returned.
    static GimpParam values[2];
    static std::string message;
    *returnCount = 1;
    *returnValues = values;
    values[0].type = GIMP_PDB_STATUS;
    // Stands as the answer for the early returns below, until runFilter's status replaces it.
    values[0].data.d_status = GIMP_PDB_CALLING_ERROR;
    if (parameterCount < 3)
        return;

    const auto runMode = (GimpRunMode) parameters[0].data.d_int32;
    const gint32 image = parameters[1].data.d_image;
    const gint32 drawable = parameters[2].data.d_drawable;
    gegl_init (nullptr, nullptr);

    std::optional<std::string> replay;
    // Given action data counts only in a non-interactive call; an empty string falls through to
    // the kept data. An interactive run gets neither and so opens the window.
    if (runMode == GIMP_RUN_NONINTERACTIVE && parameterCount >= 4 && parameters[3].data.d_string != nullptr
        && parameters[3].data.d_string[0] != '\0')
        replay = std::string (parameters[3].data.d_string);
    else if (runMode != GIMP_RUN_INTERACTIVE)
        replay = keptActionData();
    if (runMode == GIMP_RUN_NONINTERACTIVE && ! replay)
    {
        message = "plug-in-quillet-art needs action data: none was given and none was kept from an earlier Apply.";
        values[1].type = GIMP_PDB_STRING;
        values[1].data.d_string = message.data();
        *returnCount = 2;
        return;
    }

    // Filters > Repeat before anything was applied opens the window.
    const auto reply = runFilter (replay ? runMode : GIMP_RUN_INTERACTIVE, image, drawable, replay);
    values[0].data.d_status = reply.status;
    if (! reply.message.empty())
    {
        message = reply.message;
        // GIMP does not itself report a cancelled procedure, so the reason is shown here; errors
        // reach the user through the returned string.
        if (reply.status == GIMP_PDB_CANCEL)
            gimp_message (message.c_str());
        values[1].type = GIMP_PDB_STRING;
        values[1].data.d_string = message.data();
        *returnCount = 2;
    }
}

const GimpPlugInInfo PLUG_IN_INFO = { nullptr, nullptr, query, run };
} // namespace

// Expands to the program's main function, which hands PLUG_IN_INFO to libgimp; the macro relies on
// that exact name.
MAIN()
