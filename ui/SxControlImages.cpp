/*
 * Draws the controls' bitmaps in code and shares them through JUCE's image cache. Apart from
 * strip(), each image method picks a key and a size and hands cached() a drawing lambda, which
 * runs when the cache holds nothing under that key. drawBar() supplies the shaded, outlined bar
 * used by several of them. Returned images share their pixels, so a caller must copy one before
 * drawing on it.
 */
#include "ui/SxControlImages.h"

#include <functional>

namespace
{
// Private hash codes for JUCE's image cache; far from the small numbers that
// loaders derive from file hashes.
constexpr juce::int64 cacheBase = 0x5378436f6e7400LL;
} // namespace

juce::Image SxControlImages::cached (int key, int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    // The key alone identifies an image: on a hit, width, height and draw are ignored, so each
    // variant needs its own key.
    const auto hash = cacheBase + key;
    auto image = juce::ImageCache::getFromHashCode (hash);

    // JUCE drops cached images that have gone unused for a while, so draw may run again later and
    // must give the same result each time.
    if (image.isNull())
    {
        image = juce::Image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        draw (g);
        juce::ImageCache::addImageToCache (image, hash);
    }

    return image;
}

namespace
{
const juce::Colour turquoise (79, 195, 212);
const juce::Colour darkTurquoise (28, 112, 131);
} // namespace

void SxControlImages::drawBar (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius,
                               juce::Colour top, juce::Colour bottom, juce::Colour outline)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, area.getY(), bottom, 0.0f, area.getBottom(), false));
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (outline);
    // The 2-px stroke is centred on its path, so the inset of 1 keeps it inside area. For the
    // checkbox's box, 2 to 28, the path runs from 3 to 27 and the stroke covers 2 to 28.
    g.drawRoundedRectangle (area.reduced (1.0f), cornerRadius, 2.0f);
}

juce::Image SxControlImages::checkbox (bool checked)
{
    return cached (checked ? 1 : 0, 30, 30, [checked] (juce::Graphics& g)
    {
        const juce::Rectangle<float> box (2.0f, 2.0f, 26.0f, 26.0f);
        drawBar (g, box, 5.0f, juce::Colour (90, 90, 90), juce::Colour (60, 60, 60), juce::Colour (200, 200, 200));

        if (checked)
        {
            juce::Path tick;
            tick.startNewSubPath (8.0f, 15.5f);
            tick.lineTo (13.0f, 21.0f);
            tick.lineTo (22.5f, 9.0f);
            g.setColour (turquoise);
            g.strokePath (tick, juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    });
}

juce::Image SxControlImages::segment (bool large, bool selected)
{
    const int height = large ? 54 : 44;
    // Large adds 2 and selected adds 1, so the large selected segment has key 10 + 2 + 1 = 13.
    return cached (10 + (large ? 2 : 0) + (selected ? 1 : 0), 12, height, [=] (juce::Graphics& g)
    {
        const juce::Rectangle<float> area (0.0f, 0.0f, 12.0f, (float) height);

        if (selected)
            drawBar (g, area, 5.0f, turquoise.brighter (0.2f), darkTurquoise, juce::Colour (40, 40, 40));
        else
            drawBar (g, area, 5.0f, juce::Colour (92, 92, 92), juce::Colour (62, 62, 62), juce::Colour (40, 40, 40));
    });
}

juce::Image SxControlImages::popoverItem()
{
    return cached (20, 64, 32, [] (juce::Graphics& g)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (66, 66, 66), 0.0f, 0.0f,
                                                 juce::Colour (54, 54, 54), 0.0f, 32.0f, false));
        g.fillAll();
    });
}

juce::Image SxControlImages::popoverSeparator()
{
    return cached (21, 64, 2, [] (juce::Graphics& g) { g.fillAll (juce::Colour (110, 110, 110)); });
}

juce::Image SxControlImages::badge()
{
    return cached (22, 32, 32, [] (juce::Graphics& g)
    {
        g.setColour (juce::Colour (214, 52, 44));
        g.fillEllipse (1.0f, 1.0f, 30.0f, 30.0f);
        g.setColour (juce::Colours::white);
        g.drawEllipse (2.0f, 2.0f, 28.0f, 28.0f, 2.0f);
    });
}

juce::Image SxControlImages::doneButton()
{
    return cached (23, 142, 44, [] (juce::Graphics& g)
    {
        drawBar (g, { 0.0f, 0.0f, 142.0f, 44.0f }, 6.0f, juce::Colour (81, 196, 212), juce::Colour (61, 176, 192), turquoise);
    });
}

SxControlImages::ThreeSlice SxControlImages::threeSlice (bool pressed)
{
    const auto top = pressed ? turquoise.brighter (0.1f) : juce::Colour (96, 96, 96);
    const auto bottom = pressed ? darkTurquoise : juce::Colour (64, 64, 64);
    const int key = 30 + (pressed ? 3 : 0);

    // One 50-px bar cut into its ends and a middle column keeps the three
    // pieces' shading continuous.
    auto whole = cached (key, 50, 44, [=] (juce::Graphics& g)
    {
        drawBar (g, { 0.0f, 0.0f, 50.0f, 44.0f }, 10.0f, top, bottom, juce::Colour (40, 40, 40));
    });

    // The pieces are views on the one cached bar, not copies, and together cover its width: 24 + 2
    // + 24 = 50.
    return { whole.getClippedImage ({ 0, 0, 24, 44 }), whole.getClippedImage ({ 24, 0, 2, 44 }),
             whole.getClippedImage ({ 26, 0, 24, 44 }) };
}

juce::Image SxControlImages::arrow (bool pointsLeft)
{
    return cached (pointsLeft ? 40 : 41, 60, 54, [pointsLeft] (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (52, 52, 52));
        juce::Path triangle;
        // The two triangles mirror each other about x = 30, and their tips lie at y = 27, half the
        // height.
        if (pointsLeft)
            triangle.addTriangle (38.0f, 15.0f, 38.0f, 39.0f, 22.0f, 27.0f);
        else
            triangle.addTriangle (22.0f, 15.0f, 22.0f, 39.0f, 38.0f, 27.0f);
        g.setColour (juce::Colour (250, 250, 250));
        g.fillPath (triangle);
    });
}

juce::Image SxControlImages::strip (juce::Colour colour)
{
    // Not cached, since the colour is the caller's choice and has no key. The pixels start
    // uninitialised because clear() overwrites all of them.
    juce::Image image (juce::Image::ARGB, 4, 4, false);
    image.clear (image.getBounds(), colour);
    return image;
}
