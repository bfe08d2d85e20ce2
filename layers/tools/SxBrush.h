#pragma once

#include "imaging/InclusiveRect.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

class SxImageAlphaByte;

/** A brush tip: a round stamp of the given diameter whose values fall off
    smoothly from the peak (the strength) to nothing at the rim. */
class SxBrush
{
public:
    SxBrush (float diameter, float hardness, float strength);
    virtual ~SxBrush();

    /** Rebuilds the stamp from diameter, hardness, strength (and texture). */
    virtual void makeStamp();
    /** The stamp resampled for a scale; kept until the scale changes. */
    virtual const SxImageAlphaByte* getScaledStamp (float scale);
    /** The byte of the scaled stamp at (int(x), int(y)); 0 outside it. */
    virtual uint8_t stampValueAt (float x, float y) const;

    /** The tip at its own size (built on first use). */
    const SxImageAlphaByte& getStamp();

    float getDiameter() const noexcept { return diameter; }
    float getHardness() const noexcept { return hardness; }
    float getStrength() const noexcept { return strength; }

private:
    SxImageAlphaByte* stamp = nullptr;
    SxImageAlphaByte* scaledStamp = nullptr;
    /** Shapes the tip when set; no brush of this program has one. */
    SxImageAlphaByte* texture = nullptr;
    float diameter;
    float hardness;
    float strength;

    JUCE_DECLARE_NON_COPYABLE (SxBrush)
};

/** The rectangle a stamp at position touches and is redrawn for:
    position ± (stamp width / 2 + 1). */
InclusiveRect stampRectangle (juce::Point<float> position, const SxImageAlphaByte& stamp);

/** Moves the mask toward 255 (the photo shows) under the stamp centred at
    position; opacityByte = int(opacity * 255 * pressure). Bytes outside the
    mask are never touched. */
void stampRemove (SxImageAlphaByte& mask, juce::Point<float> position, int opacityByte, const SxImageAlphaByte& stamp);

/** Moves the mask toward 0 (the strokes show); amount = opacity * 0.35 * pressure. */
void stampRestore (SxImageAlphaByte& mask, juce::Point<float> position, float amount, const SxImageAlphaByte& stamp);

/** The opacity byte of a removing stamp for an opacity and a pen pressure. */
int removingOpacityByte (float opacity, float pressure);
/** The amount of a restoring stamp for an opacity and a pen pressure. */
float restoringAmount (float opacity, float pressure);
