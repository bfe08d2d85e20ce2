/*
 * Remembers the intermediate pictures of a render so that a changed parameter repeats only the
 * work that depends on it. The stages run from orientation through smoothed to merged, and each
 * kept picture carries the source tag and parameters it was made from. A render asks
 * firstStageToRedo where to begin, then stores its new pictures in stage order, because keeping an
 * earlier one drops the later ones. For the boosted photo only a tag is held, not a picture.
 */
#include "layers/QuilletStageCache.h"

#include "imaging/RowParallel.h"
#include "imaging/SxImageRgbaBytes.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace
{
/** A 64-bit hash of bytes, eight at a time (multiply and rotate); about a
    millisecond for a preview-sized photo. */
uint64_t hashBytes (const uint8_t* bytes, size_t count, uint64_t seed)
{
    uint64_t h = seed ^ (count * 0x9e3779b97f4a7c15ull);
    size_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        // Copied with memcpy because the bytes need not be aligned for a 64-bit read.
        uint64_t word;
        std::memcpy (&word, bytes + i, 8);
        h ^= word * 0xff51afd7ed558ccdull;
        h = (h << 27 | h >> 37) * 0xc4ceb9fe1a85ec53ull;
    }
    // The last one to seven bytes go in singly: 12 bytes make one word and four single steps.
    for (; i < count; ++i)
        h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

uint64_t hashImage (const SxImageRgbaBytes& image)
{
    // An image without pixels hashes to 0.
    if (image.data == nullptr || image.isEmpty())
        return 0;

    // Rows in bands on both cores; the bands' hashes combine in band order.
    std::vector<std::pair<int, uint64_t>> bandHashes;
    std::mutex guard;
    RowParallel::forEachBand (image.height, image.byteCount(), [&] (int first, int end)
    {
        const size_t rowBytes = (size_t) image.width * 4;
        // Reads the band as one run of bytes, which relies on rows lying back to back without
        // padding. The first row serves as the seed, so equal bands at different heights hash
        // differently.
        const uint64_t h = hashBytes (image.getLine (first), rowBytes * (size_t) (end - first), (uint64_t) first);
        // Only the append is locked; the hashing itself runs in parallel.
        const std::lock_guard<std::mutex> lock (guard);
        bandHashes.emplace_back (first, h);
    });

    // Bands finish in any order, and sorting by first row makes the result repeatable for the same
    // split.
    std::sort (bandHashes.begin(), bandHashes.end());
    uint64_t h = 0xcbf29ce484222325ull;
    for (const auto& band : bandHashes)
        h = (h ^ band.second) * 0x100000001b3ull + (uint64_t) band.first;
    return h;
}

// Compares bits, so a NaN matches itself and does not force a redo each time, while 0 and -0 count
// as different.
bool sameFloat (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

bool sameForOrientation (const QuilletEffectParameters& a, const QuilletEffectParameters& b)
{
    return sameFloat (a.smoothing, b.smoothing);
}

// Each of these tests includes the one before it, since a later stage depends on everything the
// earlier ones used.
bool sameForSmoothed (const QuilletEffectParameters& a, const QuilletEffectParameters& b)
{
    return sameForOrientation (a, b) && sameFloat (a.preSharpen, b.preSharpen) && a.preSharpenSize == b.preSharpenSize
        && sameFloat (a.colorizeEdges, b.colorizeEdges) && a.strokeStyle == b.strokeStyle;
}

bool sameForMerged (const QuilletEffectParameters& a, const QuilletEffectParameters& b)
{
    return sameForSmoothed (a, b) && sameFloat (a.strokeLength, b.strokeLength) && sameFloat (a.sharpen, b.sharpen)
        && sameFloat (a.brightenLight, b.brightenLight);
}
} // namespace

bool QuilletStageCache::SourceTag::operator== (const SourceTag& other) const
{
    // The address alone would miss pixels edited in place or new pixels in reused memory; the
    // content hash catches those.
    return address == other.address && width == other.width && height == other.height
        && contentHash == other.contentHash && sameFloat (scale, other.scale)
        && fullSizeOrientation == other.fullSizeOrientation && engine == other.engine;
}

// Hashes the whole picture, so make the tag once per render and pass it on. The address is kept
// for comparison only and holds no reference.
QuilletStageCache::SourceTag QuilletStageCache::tagOf (const SxImageRgbaBytes& source, float scale, bool fullSizeOrientation,
                                                      int engine)
{
    SourceTag tag;
    tag.address = source.data;
    tag.width = source.width;
    tag.height = source.height;
    tag.contentHash = hashImage (source);
    tag.scale = scale;
    tag.fullSizeOrientation = fullSizeOrientation;
    tag.engine = engine;
    return tag;
}

QuilletStageCache::~QuilletStageCache()
{
    clear();
}

// The returned stage and those after it have to be redone. With the same source, a change of
// sharpen alone gives merged, and a change of contrast alone gives finishing.
QuilletStageCache::Stage QuilletStageCache::firstStageToRedo (const SourceTag& source, const QuilletEffectParameters& p) const
{
    if (orientationImage == nullptr || orientationMade.source != source || ! sameForOrientation (orientationMade.parameters, p))
        return Stage::orientation;
    if (smoothedImage == nullptr || smoothedMade.source != source || ! sameForSmoothed (smoothedMade.parameters, p))
        return Stage::smoothed;
    if (mergedImage == nullptr || mergedMade.source != source || ! sameForMerged (mergedMade.parameters, p))
        return Stage::merged;
    return Stage::finishing;
}

void QuilletStageCache::drop (SxImageRgbaBytes*& image)
{
    if (image != nullptr)
        image->release();
    image = nullptr;
}

// The cache takes its own reference and leaves the caller's untouched. Passing null empties the
// slot.
void QuilletStageCache::keep (SxImageRgbaBytes*& slot, SxImageRgbaBytes* image)
{
    if (image == slot)
        return;
    if (image != nullptr)
        image->retain();
    drop (slot);
    slot = image;
}

void QuilletStageCache::keepOrientation (SxImageRgbaBytes* image, const SourceTag& source, const QuilletEffectParameters& p)
{
    keep (orientationImage, image);
    orientationMade = { source, p };
    // The later pictures were built on the old orientation, so they go even if their own
    // parameters still match.
    drop (smoothedImage);
    drop (mergedImage);
}

void QuilletStageCache::keepSmoothed (SxImageRgbaBytes* image, const SourceTag& source, const QuilletEffectParameters& p)
{
    keep (smoothedImage, image);
    smoothedMade = { source, p };
    drop (mergedImage);
}

void QuilletStageCache::keepMerged (SxImageRgbaBytes* image, const SourceTag& source, const QuilletEffectParameters& p)
{
    keep (mergedImage, image);
    mergedMade = { source, p };
}

bool QuilletStageCache::boostedPhotoFits (const SourceTag& source, const QuilletEffectParameters& p) const
{
    // The flag is tested first, because the record means nothing until noteBoostedPhoto has filled
    // it.
    return haveBoostedTag && boostedMade.source == source && sameFloat (boostedMade.parameters.saturation, p.saturation)
        && sameFloat (boostedMade.parameters.contrast, p.contrast);
}

void QuilletStageCache::noteBoostedPhoto (const SourceTag& source, const QuilletEffectParameters& p)
{
    boostedMade = { source, p };
    haveBoostedTag = true;
}

// The empty slots alone make the next render start at orientation. The boosted photo has no slot
// here, so its flag must be reset as well.
void QuilletStageCache::clear()
{
    drop (orientationImage);
    drop (smoothedImage);
    drop (mergedImage);
    haveBoostedTag = false;
}

int QuilletStageCache::keptImageCount() const
{
    return (orientationImage != nullptr ? 1 : 0) + (smoothedImage != nullptr ? 1 : 0) + (mergedImage != nullptr ? 1 : 0);
}
