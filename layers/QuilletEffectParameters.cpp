/*
 * Loads, stores, checks, compares and randomises the line-art parameters. One table ties each key
 * to a member pointer, and every operation except randomize walks or searches it, so a row there
 * is enough to include a field in them. Numbers from outside arrive by two paths: stored ones are
 * read leniently and forced into range, while typed ones are checked strictly and refused with a
 * message. Nothing here takes a lock; the functions work on whichever object they are called on,
 * so a caller changing values shared with a render must guard them itself.
 */
#include "layers/QuilletEffectParameters.h"

#include "presets/SxPropertySet.h"

#include <cmath>

namespace
{
    using P = QuilletEffectParameters;

    /** A plain decimal number: optional sign, digits with at most one point,
        an optional exponent. Anything else (words, two numbers, "1,5") is
        refused rather than read as a prefix. */
    bool isPlainNumber (const juce::String& text)
    {
        // The terminating null matches none of the characters tested below, so the scan cannot run
        // past the end of the text.
        auto p = text.getCharPointer();
        if (*p == '+' || *p == '-')
            ++p;

        // Digits on both sides of the point count together, so ".5" and "5." pass while "." alone
        // does not. A second point ends the loop and is then refused as leftover text.
        int digits = 0;
        bool point = false;
        for (; ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c >= '0' && c <= '9')
                ++digits;
            else if (c == '.' && ! point)
                point = true;
            else
                break;
        }
        if (digits == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '+' || *p == '-')
                ++p;
            // An exponent needs a digit of its own: "1e-3" passes, "1e" and "1e-" do not.
            int exponentDigits = 0;
            for (; *p >= '0' && *p <= '9'; ++p)
                ++exponentDigits;
            if (exponentDigits == 0)
                return false;
        }
        // Anything left over means refusal: "1,5" stops at the comma with one digit counted and
        // text remaining.
        return p.isEmpty();
    }

    /** The stored text of a key as a number; a missing key reads as 0. */
    double storedNumber (const SxPropertySet& set, const char* key)
    {
        // No isPlainNumber check here: unreadable stored text does not make loading fail.
        return set.getValue (key, "0").getDoubleValue();
    }
} // namespace

const std::array<P::Descriptor, 11>& QuilletEffectParameters::descriptors()
{
    // The stored keys, in storage order: projects, presets and undo states
    // hold these texts, so they never change.
    static const std::array<Descriptor, 11> table {{
        { "preSharpen",     &P::preSharpen,   nullptr,            0 },
        { "preSharpenSize", nullptr,          &P::preSharpenSize, detailStyleCount - 1 },
        { "colorizeEdges",  &P::colorizeEdges, nullptr,           0 },
        { "strokeLength",   &P::strokeLength, nullptr,            0 },
        { "sharpen",        &P::sharpen,      nullptr,            0 },
        { "brightenLight",  &P::brightenLight, nullptr,           0 },
        { "smoothing",      &P::smoothing,    nullptr,            0 },
        { "postSharpen",    &P::postSharpen,  nullptr,            0 },
        { "saturation",     &P::saturation,   nullptr,            0 },
        { "contrast",       &P::contrast,     nullptr,            0 },
        { "strokeStyle",    nullptr,          &P::strokeStyle,    taperStyleCount - 1 },
    }};
    return table;
}

// The match is exact, including case. The returned pointer refers to the static table, so it stays
// valid and must not be deleted.
const P::Descriptor* QuilletEffectParameters::find (const juce::String& key)
{
    for (const auto& descriptor : descriptors())
        if (key == descriptor.key)
            return &descriptor;
    return nullptr;
}

juce::String QuilletEffectParameters::rangeText (const Descriptor& descriptor)
{
    return descriptor.floatField != nullptr ? juce::String ("0 to 1") : "0 to " + juce::String (descriptor.intMaximum);
}

void QuilletEffectParameters::clampToRanges()
{
    const QuilletEffectParameters initial;

    for (const auto& d : descriptors())
    {
        if (d.floatField != nullptr)
        {
            // The finite test comes first because jlimit would let a NaN through, every comparison
            // with it being false. Infinity also takes the initial value rather than the nearer
            // limit.
            float& value = this->*d.floatField;
            value = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : initial.*d.floatField;
        }
        else
        {
            int& value = this->*d.intField;
            value = juce::jlimit (0, d.intMaximum, value);
        }
    }
}

// A missing key gives 0, not the initial value: without strokeLength in the set the field becomes
// 0, not 0.5. Integers are limited and then truncated, so a stored strokeStyle of 7 becomes 1 and
// a preSharpenSize of 1.9 becomes 1.
void QuilletEffectParameters::readFrom (const SxPropertySet& set)
{
    const QuilletEffectParameters initial;

    for (const auto& d : descriptors())
    {
        const double number = storedNumber (set, d.key);

        // Clamped while still a double: converting a non-finite or
        // out-of-range double to float or int is undefined.
        if (d.floatField != nullptr)
            this->*d.floatField = std::isfinite (number) ? (float) juce::jlimit (0.0, 1.0, number) : initial.*d.floatField;
        else
            this->*d.intField = std::isfinite (number) ? (int) juce::jlimit (0.0, (double) d.intMaximum, number)
                                                       : initial.*d.intField;
    }
}

// Values are written as they stand, without clamping; limits are applied on reading.
void QuilletEffectParameters::writeTo (SxPropertySet& set) const
{
    for (const auto& d : descriptors())
    {
        if (d.floatField != nullptr)
            set.setDouble (d.key, this->*d.floatField);
        else
            set.setInt (d.key, this->*d.intField);
    }
}

// Every check comes before the single assignment in its branch, which is why a refusal leaves the
// object untouched.
juce::Result QuilletEffectParameters::setFromText (const juce::String& key, const juce::String& text)
{
    const auto* d = find (key);
    if (d == nullptr)
    {
        juce::StringArray keys;
        for (const auto& each : descriptors())
            keys.add (each.key);
        return juce::Result::fail ("unknown parameter \"" + key + "\" (known: " + keys.joinIntoString (", ") + ")");
    }

    const auto trimmed = text.trim();
    // Built once for all the refusals below, for example "preSharpenSize takes a whole number from
    // 0 to 2".
    const auto expected = juce::String (d->key) + " takes " + (d->floatField != nullptr ? "a number" : "a whole number")
                          + " from " + rangeText (*d);

    if (! isPlainNumber (trimmed))
        return juce::Result::fail ("\"" + text + "\" is not a number: " + expected);

    const double number = trimmed.getDoubleValue();

    if (d->floatField != nullptr)
    {
        // Written as a negated "inside" test so that a NaN would be refused too.
        if (! (number >= 0.0 && number <= 1.0))
            return juce::Result::fail (trimmed + " is out of range: " + expected);
        this->*d->floatField = (float) number;
    }
    else
    {
        // The floor comparison refuses fractions: 1.5 differs from its floor 1, while "2.0" is
        // accepted for preSharpenSize as 2. A fraction gets the same message as a value outside
        // the range.
        if (! (number >= 0.0 && number <= (double) d->intMaximum) || number != std::floor (number))
            return juce::Result::fail (trimmed + " is out of range: " + expected);
        this->*d->intField = (int) number;
    }

    return juce::Result::ok();
}

void QuilletEffectParameters::randomize (juce::Random& random)
{
    // nextFloat is at least 0 and below 1, so a draw starts at base and spans spread. The largest
    // possible result is about 0.65, for postSharpen, so no clamping is needed afterwards.
    const auto draw = [&random] (float base, float spread) { return base + spread * random.nextFloat(); };

    preSharpen = draw (0.1f, 0.25f);
    // Scaling by 3 and truncating gives the three styles equal shares: 0.2 gives 0, 0.5 gives 1,
    // 0.7 gives 2. jmin keeps the index valid even if the product reached 3. The literal 3.0f has
    // to follow detailStyleCount.
    preSharpenSize = juce::jmin ((int) (3.0f * random.nextFloat()), detailStyleCount - 1);
    colorizeEdges = draw (0.0f, 0.2f);
    strokeLength = draw (0.1f, 0.25f);
    sharpen = draw (0.1f, 0.35f);
    brightenLight = draw (0.1f, 0.45f);
    smoothing = draw (0.1f, 0.35f);
    postSharpen = draw (0.3f, 0.35f);
    saturation = draw (0.2f, 0.35f);
    // strokeStyle is left as it was. The draws consume random in this order, so moving or
    // inserting one changes the result for a given seed.
    contrast = draw (0.1f, 0.35f);
}

// Floats are compared exactly, without a tolerance, so the smallest slider movement counts as a
// change.
bool QuilletEffectParameters::operator== (const QuilletEffectParameters& other) const
{
    for (const auto& d : descriptors())
    {
        if (d.floatField != nullptr ? this->*d.floatField != other.*d.floatField
                                    : this->*d.intField != other.*d.intField)
            return false;
    }
    return true;
}
