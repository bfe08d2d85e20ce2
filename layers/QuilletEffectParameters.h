#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <mutex>

class SxPropertySet;

/** The eleven parameters of the line-art effect with the values a new effect
    holds before it is randomised. Floats run from 0 to 1; the two integers
    select a detail style (0 Sharp, 1 Soft, 2 Glow) and a taper style
    (0 Light, 1 Dark). */
struct QuilletEffectParameters
{
    float preSharpen = 0.25f;
    int preSharpenSize = 0;
    float colorizeEdges = 0.25f;
    float strokeLength = 0.5f;
    float sharpen = 0.25f;
    float brightenLight = 0.125f;
    float smoothing = 0.25f;
    float postSharpen = 0.25f;
    float saturation = 0.25f;
    float contrast = 0.25f;
    int strokeStyle = 0;

    static constexpr int detailStyleCount = 3;
    static constexpr int taperStyleCount = 2;
    static constexpr int darkTaperStyle = 1;

    /** One row of the parameter table: the key and where the value lives.
        Exactly one of floatField and intField is set; integers run from 0 to
        intMaximum. */
    struct Descriptor
    {
        const char* key;
        float QuilletEffectParameters::* floatField;
        int QuilletEffectParameters::* intField;
        int intMaximum;
    };

    /** The table in storage order. */
    static const std::array<Descriptor, 11>& descriptors();
    /** The row of a key, or null. */
    static const Descriptor* find (const juce::String& key);

    /** Puts every value into its range: floats into [0, 1] (a value that is
        not a finite number takes the initial value), integers into
        [0, maximum]. Files from elsewhere can then never index outside a
        table or drive a render with absurd lengths. */
    void clampToRanges();

    /** Reads the eleven keys (a missing key reads as 0), then clamps. */
    void readFrom (const SxPropertySet& set);
    /** Writes the eleven keys in table order: floats as numbers, the two
        integers as integers. */
    void writeTo (SxPropertySet& set) const;

    /** Sets one value from text as typed by a user (a decimal point, no
        locale). Refuses, with a message naming the key and its range, an
        unknown key, text that is not a number, a fraction for an integer key
        and a value outside the range; then nothing changes. */
    juce::Result setFromText (const juce::String& key, const juce::String& text);

    /** Draws every value except the taper style from random, each from its
        own interval (detail 0.1 to 0.35, detail style 0 to 2, colourise 0 to
        0.2, ...). */
    void randomize (juce::Random& random);

    /** The range of a key as text, for messages: "0 to 1", "0 to 2". */
    static juce::String rangeText (const Descriptor& descriptor);

    bool operator== (const QuilletEffectParameters& other) const;
    bool operator!= (const QuilletEffectParameters& other) const { return ! (*this == other); }
};

/** The live parameters of one effect and the short lock that guards them.
    Only the message thread writes them: the controls (bound to the fields,
    writing under the lock) and set. A render takes one snapshot under the
    lock when it starts and never reads the live values again. */
class QuilletLiveParameters
{
public:
    /** For the message thread, the only writer: reading needs no lock. */
    const QuilletEffectParameters& get() const noexcept { return values; }
    QuilletEffectParameters snapshot() const
    {
        const std::lock_guard<std::mutex> guard (lock);
        return values;
    }
    void set (const QuilletEffectParameters& newValues)
    {
        const std::lock_guard<std::mutex> guard (lock);
        values = newValues;
    }

    /** What a control binds to: the fields it writes and the lock it writes them under. */
    QuilletEffectParameters& fieldsForControls() noexcept { return values; }
    std::mutex& controlLock() noexcept { return lock; }

private:
    QuilletEffectParameters values;
    mutable std::mutex lock;
};
