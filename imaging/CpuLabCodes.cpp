/*
 * Converts rows of 8-bit pixels, alpha byte first, between RGB and scaled Lab codes, one direction
 * for each of two process-wide tables. toLab and toRgb hand the row to Memo::convert, which looks
 * each colour up and, on a miss, calls searchCode or rgbOfCode and stores the packed answer for
 * later pixels and other threads. The forward direction is a search, not a plain rounding: it
 * looks for a nearby code that converts back close to the colour it came from. Both directions
 * share the float formulas at the top, so a change to one formula must be matched in its inverse.
 */
#include "imaging/CpuLabCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include <sys/mman.h>

namespace
{
// The shaders' constants (GPUImageLabFunctions.glsl), in single precision.
constexpr float offsetA = 88.0f, offsetB = 110.0f;
// A scaled a of 0..1 covers -88..100 and a scaled b covers -110..96. A neutral grey (a* = 0) falls
// at 88 / 188 * 255 = 119.36, between two codes, so even greys pick up a rounding error.
constexpr float rangeL = 100.0f, rangeA = 188.0f, rangeB = 206.0f;
constexpr float whiteX = 0.95047f, whiteY = 1.0f, whiteZ = 1.08883f;
// Where the cube root meets the straight line: labKappa * labEpsilon is 8, and (8 + 16) / 116
// equals 6 / 29, the cube root of 216 / 24389. The two constants must change together or the curve
// gets a step.
constexpr float labEpsilon = 216.0f / 24389.0f;
constexpr float labKappa = 24389.0f / 27.0f;

struct Vec3
{
    float x, y, z;
};

// The clamp lets linearOf pass shifted channels below 0 or above 1.
float toLinear (float c)
{
    c = std::clamp (c, 0.0f, 1.0f);
    return c <= 0.04045f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}

float toSrgb (float c)
{
    c = std::clamp (c, 0.0f, 1.0f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow (c, 1.0f / 2.4f) - 0.055f;
}

float compand (float t)
{
    return t <= labEpsilon ? (labKappa * t + 16.0f) / 116.0f : std::pow (std::max (t, 0.0f), 1.0f / 3.0f);
}

// Inverse of compand. Testing the cube against labEpsilon is the same as testing f against 6 / 29,
// as the cube rises with f; a negative f takes the straight line and gives a negative result.
float expand (float f)
{
    const float cube = f * f * f;
    return cube <= labEpsilon ? (116.0f * f - 16.0f) / labKappa : cube;
}

Vec3 rgbToScaledLab (Vec3 rgb)
{
    const float r = toLinear (rgb.x), g = toLinear (rgb.y), b = toLinear (rgb.z);
    const float x = 0.4124564f * r + 0.3575761f * g + 0.1804375f * b;
    const float y = 0.2126729f * r + 0.7151522f * g + 0.0721750f * b;
    const float z = 0.0193339f * r + 0.1191920f * g + 0.9503041f * b;
    const float fx = compand (x / whiteX), fy = compand (y / whiteY), fz = compand (z / whiteZ);
    return { (116.0f * fy - 16.0f) / rangeL, (500.0f * (fx - fy) + offsetA) / rangeA, (200.0f * (fy - fz) + offsetB) / rangeB };
}

Vec3 scaledLabToRgb (Vec3 scaled)
{
    const float l = scaled.x * rangeL, a = scaled.y * rangeA - offsetA, b = scaled.z * rangeB - offsetB;
    const float fy = (l + 16.0f) / 116.0f;
    const float x = expand (fy + a / 500.0f) * whiteX, y = expand (fy) * whiteY, z = expand (fy - b / 200.0f) * whiteZ;
    return { toSrgb (3.2404542f * x - 1.5371385f * y - 0.4985314f * z),
             toSrgb (-0.9692660f * x + 1.8760108f * y + 0.0415560f * z),
             toSrgb (0.0556434f * x - 0.2040259f * y + 1.0572252f * z) };
}

// Largest channel error, in levels of 255, when code (0..255) is converted back and compared with
// rgb (0..1). The converted colour is not rounded to bytes first, so the miss can be fractional.
float roundTripMiss (Vec3 code, Vec3 rgb)
{
    const Vec3 back = scaledLabToRgb ({ code.x / 255.0f, code.y / 255.0f, code.z / 255.0f });
    return std::max ({ std::abs (back.x - rgb.x), std::abs (back.y - rgb.y), std::abs (back.z - rgb.z) }) * 255.0f;
}

// fyOf, fxOf and fzOf are the first half of scaledLabToRgb taken apart, so that searchCode can
// reuse each term across its candidates.
float fyOf (float code)
{
    return (code / 255.0f * rangeL + 16.0f) / 116.0f;
}

float fxOf (float fy, float code)
{
    return fy + (code / 255.0f * rangeA - offsetA) / 500.0f;
}

float fzOf (float fy, float code)
{
    return fy - (code / 255.0f * rangeB - offsetB) / 200.0f;
}

bool inside (Vec3 v, Vec3 low, Vec3 high)
{
    return v.x >= low.x && v.y >= low.y && v.z >= low.z && v.x <= high.x && v.y <= high.y && v.z <= high.z;
}

// Shifts in sRGB, then linearises. toLinear is increasing, so comparing linear values with these
// bounds equals comparing sRGB values, without a toSrgb power for each candidate.
Vec3 linearOf (Vec3 c, float shift)
{
    return { toLinear (c.x + shift), toLinear (c.y + shift), toLinear (c.z + shift) };
}

float clampCode (float v)
{
    return std::clamp (v, 0.0f, 255.0f);
}

// The marker bit keeps black, whose three bytes are 0, apart from an empty slot. The values must
// be within 0..255; fractions are cut off, so callers round first.
uint32_t pack (float first, float second, float third)
{
    return 0x1000000u | (uint32_t) first << 16 | (uint32_t) second << 8 | (uint32_t) third;
}

/** A table of every colour (or code), filled as colours are met: 0 means
    not yet known, else 0x1000000 | the three bytes. */
class Memo
{
public:
    // computeFn must depend on its three arguments alone, since its first answer is kept and
    // threads may race to store it.
    explicit Memo (uint32_t (*computeFn) (int, int, int)) : compute (computeFn) {}
    ~Memo()
    {
        if (mapping != MAP_FAILED)
            munmap (mapping, mappedBytes);
    }

    /** The table (null when it cannot be had: then every value is computed).
        Fresh anonymous pages read as 0; large pages where the system gives
        them, because the lookups jump across the whole table and would
        otherwise miss the address cache at almost every pixel. */
    uint32_t* table()
    {
        // Threads arriving together wait here until the mapping is made. A failed mmap also counts
        // as done, so it is not tried again and values stays null.
        std::call_once (made, [this]
        {
            mapping = mmap (nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapping == MAP_FAILED)
                return;
            // Rounds up to a 2 MiB boundary, for example 0x12345000 to 0x12400000. The extra
            // largePage in mappedBytes makes room for this shift; the destructor must unmap from
            // mapping, not from values.
            const auto start = (reinterpret_cast<uintptr_t> (mapping) + largePage - 1) & ~(uintptr_t) (largePage - 1);
            values = reinterpret_cast<uint32_t*> (start);
            madvise (values, tableBytes, MADV_HUGEPAGE);
        });
        return values;
    }

    // Each component must be within 0..255; (1, 2, 3) gives 65536 + 512 + 3 = 66051, and the
    // largest slot is the last of the 2^24 entries.
    static size_t slotOf (int first, int second, int third)
    {
        return (size_t) first << 16 | (size_t) second << 8 | (size_t) third;
    }

    uint32_t get (uint32_t* known, int first, int second, int third) const
    {
        if (known == nullptr)
            return compute (first, second, third);

        uint32_t* slot = known + slotOf (first, second, third);
        // Relaxed order is enough, because the slot holds the whole answer and no other memory is
        // published through it.
        uint32_t value = __atomic_load_n (slot, __ATOMIC_RELAXED);
        if (value == 0)
        {
            // Two threads may compute the same colour; both store the same value.
            value = compute (first, second, third);
            __atomic_store_n (slot, value, __ATOMIC_RELAXED);
        }
        return value;
    }

    /** Converts count pixels (alpha first, then three channels) in place or
        from in to out. */
    void convert (const uint8_t* in, uint8_t* out, size_t count)
    {
        uint32_t* known = table();
        for (size_t i = 0; i < count; ++i, in += 4, out += 4)
        {
            // The lookups jump across the table: asking for a value some
            // pixels ahead lets the memory work on several at once.
            if (known != nullptr && i + lookAhead < count)
                __builtin_prefetch (known + slotOf (in[lookAhead * 4 + 1], in[lookAhead * 4 + 2], in[lookAhead * 4 + 3]));
            // All three input bytes are read before any output byte is written, which is what
            // makes converting in place work.
            const uint32_t v = get (known, in[1], in[2], in[3]);
            out[0] = in[0];
            out[1] = (uint8_t) (v >> 16);
            out[2] = (uint8_t) (v >> 8);
            out[3] = (uint8_t) v;
        }
    }

private:
    static constexpr size_t lookAhead = 32;
    static constexpr size_t tableBytes = (size_t (1) << 24) * sizeof (uint32_t);
    static constexpr size_t largePage = size_t (2) << 20;
    static constexpr size_t mappedBytes = tableBytes + largePage;

    uint32_t (*compute) (int, int, int);
    std::once_flag made;
    void* mapping = MAP_FAILED;
    uint32_t* values = nullptr;
};

Memo& codes()
{
    static Memo memo (CpuLabCodes::searchCode);
    return memo;
}

Memo& colours()
{
    static Memo memo (CpuLabCodes::rgbOfCode);
    return memo;
}
} // namespace

// Tries three stages: the rounded code, then its 27 neighbours within one or two levels of the
// colour, then a 4 x 4 x 4 block by cost. The later stages run only when the earlier ones find
// nothing acceptable.
uint32_t CpuLabCodes::searchCode (int red, int green, int blue)
{
    // GPUImageRGBToLabColorConversion.frag, step by step.
    const Vec3 colour { (float) red / 255.0f, (float) green / 255.0f, (float) blue / 255.0f };
    const Vec3 scaled = rgbToScaledLab (colour);
    const Vec3 exact { std::clamp (scaled.x, 0.0f, 1.0f) * 255.0f, std::clamp (scaled.y, 0.0f, 1.0f) * 255.0f,
                       std::clamp (scaled.z, 0.0f, 1.0f) * 255.0f };
    Vec3 best { std::floor (exact.x + 0.5f), std::floor (exact.y + 0.5f), std::floor (exact.z + 0.5f) };

    if (roundTripMiss (best, colour) > 1.0f)
    {
        const Vec3 lowOne = linearOf (colour, -1.0f / 255.0f), highOne = linearOf (colour, 1.0f / 255.0f);
        const Vec3 lowTwo = linearOf (colour, -2.0f / 255.0f), highTwo = linearOf (colour, 2.0f / 255.0f);
        const Vec3 nearest = best;
        // The columns of scaledLabToRgb's matrix times the white point: linear RGB becomes a sum
        // of one vector each for x, y and z. The coefficients must stay equal to those above.
        const Vec3 xToLinear { 3.2404542f * whiteX, -0.9692660f * whiteX, 0.0556434f * whiteX };
        const Vec3 yToLinear { -1.5371385f * whiteY, 1.8760108f * whiteY, -0.2040259f * whiteY };
        const Vec3 zToLinear { -0.4985314f * whiteZ, 0.0415560f * whiteZ, 1.0572252f * whiteZ };
        auto times = [] (float s, Vec3 v) { return Vec3 { s * v.x, s * v.y, s * v.z }; };

        // fx and fz each depend on lightness and one other code, so 3 + 9 + 9 = 21 expansions
        // serve all 27 candidates instead of 81.
        Vec3 fromY[3], fromX[9], fromZ[9];
        for (int i = 0; i < 3; ++i)
        {
            const float fy = fyOf (clampCode (nearest.x + (float) (i - 1)));
            fromY[i] = times (expand (fy), yToLinear);
            for (int j = 0; j < 3; ++j)
            {
                fromX[i * 3 + j] = times (expand (fxOf (fy, clampCode (nearest.y + (float) (j - 1)))), xToLinear);
                fromZ[i * 3 + j] = times (expand (fzOf (fy, clampCode (nearest.z + (float) (j - 1)))), zToLinear);
            }
        }

        Vec3 nearestWithinOne = best, nearestWithinTwo = best;
        // A real distance here is at most 3 * 1.5 * 1.5 = 6.75, so a value still near 1e9 means
        // that no candidate fitted.
        float distanceOne = 1.0e9f, distanceTwo = 1.0e9f;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                for (int k = 0; k < 3; ++k)
                {
                    const Vec3 code { clampCode (nearest.x + (float) (i - 1)), clampCode (nearest.y + (float) (j - 1)),
                                      clampCode (nearest.z + (float) (k - 1)) };
                    const float dl = code.x - exact.x, da = code.y - exact.y, db = code.z - exact.z;
                    const float distance = dl * dl + da * da + db * db;
                    const Vec3& vx = fromX[i * 3 + j];
                    const Vec3& vy = fromY[i];
                    const Vec3& vz = fromZ[i * 3 + k];
                    const Vec3 linear { std::clamp (vx.x + vy.x + vz.x, 0.0f, 1.0f), std::clamp (vx.y + vy.y + vz.y, 0.0f, 1.0f),
                                        std::clamp (vx.z + vy.z + vz.z, 0.0f, 1.0f) };
                    // The strict comparison keeps the first of equal candidates, including the
                    // duplicates clampCode makes at 0 and 255.
                    if (distance < distanceOne && inside (linear, lowOne, highOne))
                    {
                        distanceOne = distance;
                        nearestWithinOne = code;
                    }
                    if (distance < distanceTwo && inside (linear, lowTwo, highTwo))
                    {
                        distanceTwo = distance;
                        nearestWithinTwo = code;
                    }
                }

        best = distanceOne < 1.0e8f ? nearestWithinOne : nearestWithinTwo;

        // The one-level bounds lie inside the two-level ones, so this also means that nothing
        // fitted within one level.
        if (distanceTwo > 1.0e8f)
        {
            // Four codes an axis around the exact value: 119.36 gives 118 .. 121.
            const Vec3 base { std::floor (exact.x) - 1.0f, std::floor (exact.y) - 1.0f, std::floor (exact.z) - 1.0f };
            float bestCost = 1.0e9f;
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    for (int k = 0; k < 4; ++k)
                    {
                        const Vec3 code { clampCode (base.x + (float) i), clampCode (base.y + (float) j), clampCode (base.z + (float) k) };
                        const float dl = code.x - exact.x, da = code.y - exact.y, db = code.z - exact.z;
                        // The squared distance is at most 12 here, so a miss of 1.5 levels,
                        // costing 500, loses to any code within one level; distance decides among
                        // those.
                        const float cost = std::max (roundTripMiss (code, colour) - 1.0f, 0.0f) * 1000.0f + dl * dl + da * da + db * db;
                        if (cost < bestCost)
                        {
                            bestCost = cost;
                            best = code;
                        }
                    }
        }
    }

    return pack (best.x, best.y, best.z);
}

// Codes outside sRGB are clamped channel by channel, so several codes can give the same colour.
uint32_t CpuLabCodes::rgbOfCode (int lightness, int a, int b)
{
    const Vec3 rgb = scaledLabToRgb ({ (float) lightness / 255.0f, (float) a / 255.0f, (float) b / 255.0f });
    auto level = [] (float v) { return std::floor (std::clamp (v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return pack (level (rgb.x), level (rgb.y), level (rgb.z));
}

void CpuLabCodes::toLab (const uint8_t* rgbPixels, uint8_t* labPixels, size_t count)
{
    codes().convert (rgbPixels, labPixels, count);
}

void CpuLabCodes::toRgb (const uint8_t* labPixels, uint8_t* rgbPixels, size_t count)
{
    colours().convert (labPixels, rgbPixels, count);
}
