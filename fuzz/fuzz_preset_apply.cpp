// A preset file as the preset browser and the headless render apply it: read
// through the one preset reader (VER3, VER2 or a property list), then loaded
// into a document's line-art effect, or, for a stored stack, restored as the
// document's whole layer stack.
#include "app/RenderDocument.h"
#include "app/RenderPresetReader.h"
#include "fuzz/FuzzSupport.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/QuilletEffect.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    quillet::fuzz::usePrivateFolders();
    quillet::fuzz::useSmallPixelLimit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace quillet::app;
    const auto file = quillet::fuzz::privateFile ("fuzz.pre");
    if (! quillet::fuzz::writeFile (file, data, size))
        return 0;

    SxPropertySet set;
    if (RenderPresetReader::read (file, set).failed())
        return 0;

    RenderDocument document (RenderDocument::BufferHandle (quillet::fuzz::makeSeedImage (8, 6)), false);
    if (RenderPresetReader::holdsLayerStack (set))
        document.restoreStack (set);
    else if (auto* effect = document.getEffect())
        effect->loadSettings (set, false);

    // Whatever was applied, the document keeps a line-art effect.
    if (document.getEffect() == nullptr)
        __builtin_trap();
    return 0;
}
