/*
 * Draws the bitmaps for panels, dialogs, buttons and the icon with juce::Graphics and hands them
 * out through one cache. A getter passes a key, a size and a drawing lambda to cached(), which
 * adds keyBase and forwards to SxControlImages::cached. The getters for title, body and footer
 * then cut the picture into three pieces with cutStrip(), while the others return it whole. A key
 * stands for one picture, so a new bitmap needs a number that no other getter here uses.
 */
#include "ui/SxPanelImages.h"

#include "ui/SxControlImages.h"

namespace
{
// Moves the small numbers used below, 1 to 14, to 1001 to 1014 in the key space of
// SxControlImages::cached.
constexpr int keyBase = 1000;

const juce::Colour panelTop (74, 74, 74);
const juce::Colour panelBottom (52, 52, 52);
const juce::Colour bodyGrey (41, 41, 41);
const juce::Colour edge (24, 24, 24);

juce::Image cached (int key, int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    return SxControlImages::cached (keyBase + key, width, height, draw);
}

/** Cuts a drawn strip into its left end, one-column middle and right end. */
SxPanelImages::Strip cutStrip (const juce::Image& whole, int endWidth)
{
    // The picture must be 2 * endWidth + 1 columns wide: with 13 columns and endWidth 6, the left
    // end takes columns 0 to 5, the middle column 6 and the right end columns 7 to 12. The upright
    // edge lines fall in the ends, so stretching the middle does not widen them.
    const int h = whole.getHeight();
    return { whole.getClippedImage ({ 0, 0, endWidth, h }),
             whole.getClippedImage ({ endWidth, 0, 1, h }),
             whole.getClippedImage ({ endWidth + 1, 0, endWidth, h }) };
}
} // namespace

SxPanelImages::Strip SxPanelImages::titleStrip()
{
    auto whole = cached (1, 13, 27, [] (juce::Graphics& g)
    {
        g.setGradientFill (juce::ColourGradient (panelTop, 0.0f, 0.0f, panelBottom, 0.0f, 27.0f, false));
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.fillRect (0, 0, 13, 1);
        // The edge colour goes on after the highlight, so columns 0 and 12 stay dark right up to
        // the top row.
        g.setColour (edge);
        g.fillRect (0, 26, 13, 1);
        g.fillRect (0, 0, 1, 27);
        g.fillRect (12, 0, 1, 27);
    });
    return cutStrip (whole, 6);
}

SxPanelImages::Strip SxPanelImages::bodyStrip()
{
    auto whole = cached (2, 13, 8, [] (juce::Graphics& g)
    {
        g.fillAll (bodyGrey);
        g.setColour (edge);
        g.fillRect (0, 0, 1, 8);
        g.fillRect (12, 0, 1, 8);
    });
    return cutStrip (whole, 6);
}

SxPanelImages::Strip SxPanelImages::footerStrip()
{
    auto whole = cached (3, 13, 27, [] (juce::Graphics& g)
    {
        g.setGradientFill (juce::ColourGradient (panelBottom, 0.0f, 0.0f, juce::Colour (40, 40, 40), 0.0f, 27.0f, false));
        g.fillAll();
        g.setColour (edge);
        g.fillRect (0, 26, 13, 1);
        g.fillRect (0, 0, 1, 27);
        g.fillRect (12, 0, 1, 27);
    });
    return cutStrip (whole, 6);
}

juce::Image SxPanelImages::topInset()
{
    return cached (4, 8, 8, [] (juce::Graphics& g)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), 0.0f, 0.0f,
                                                 juce::Colours::transparentBlack, 0.0f, 8.0f, false));
        g.fillAll();
    });
}

juce::Image SxPanelImages::centerInset()
{
    return cached (5, 16, 16, [] (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (28, 28, 28));
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        g.drawRect (0, 0, 16, 16, 1);
    });
}

juce::Image SxPanelImages::dialogTitle()
{
    return cached (6, 8, 27, [] (juce::Graphics& g)
    {
        // Unlike titleStrip(), this has no upright edge lines, because stretching the whole
        // picture would widen them too.
        g.setGradientFill (juce::ColourGradient (juce::Colour (82, 82, 82), 0.0f, 0.0f, panelBottom, 0.0f, 27.0f, false));
        g.fillAll();
        g.setColour (juce::Colours::white.withAlpha (0.2f));
        g.fillRect (0, 0, 8, 1);
        g.setColour (edge);
        g.fillRect (0, 26, 8, 1);
    });
}

juce::Image SxPanelImages::applicationIcon()
{
    return cached (7, 256, 256, [] (juce::Graphics& g)
    {
        const juce::Rectangle<float> area (16.0f, 16.0f, 224.0f, 224.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (250, 246, 236), 0.0f, 16.0f,
                                                 juce::Colour (214, 206, 190), 0.0f, 240.0f, false));
        g.fillRoundedRectangle (area, 44.0f);

        // Short tapered strokes following a curve: the program's look.
        juce::Random random (17);
        // The fixed seed gives the same strokes on each drawing. The number of nextFloat() calls
        // per stroke matters as well: adding one shifts the random values of the strokes after it.
        for (int i = 0; i < 44; ++i)
        {
            const float t = (float) i / 43.0f;
            const float x = 48.0f + t * 160.0f;
            // The strokes' centres follow an arch, moved up or down by at most 9 px: around y =
            // 188 at t = 0 and around 78 at t = 0.5, where the sine is almost 1.
            const float y = 188.0f - std::sin (t * 3.1f) * 110.0f + (random.nextFloat() - 0.5f) * 18.0f;
            const float angle = std::cos (t * 3.1f) * -0.9f + (random.nextFloat() - 0.5f) * 0.5f;
            const float length = 22.0f + random.nextFloat() * 16.0f;
            juce::Path stroke;
            // The triangle is centred on the origin, so the rotation turns it about its own middle
            // before it moves to (x, y).
            stroke.addTriangle (-length / 2, 0.0f, length / 2, -1.2f, length / 2, 1.2f);
            stroke.applyTransform (juce::AffineTransform::rotation (angle).translated (x, y));
            g.setColour (juce::Colour (32, 40, 56).withAlpha (0.55f + 0.4f * random.nextFloat()));
            g.fillPath (stroke);
        }

        g.setColour (juce::Colour (79, 195, 212));
        // A 6-px line centred 3 px inside the area has its outer side on the area's border.
        g.drawRoundedRectangle (area.reduced (3.0f), 42.0f, 6.0f);
    });
}

juce::Image SxPanelImages::activityBackground()
{
    return cached (8, 460, 300, [] (juce::Graphics& g)
    {
        const juce::Rectangle<float> area (4.0f, 4.0f, 452.0f, 292.0f);
        g.setColour (juce::Colour (30, 30, 30).withAlpha (0.88f));
        g.fillRoundedRectangle (area, 28.0f);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.drawRoundedRectangle (area.reduced (2.0f), 26.0f, 4.0f);
    });
}

juce::Image SxPanelImages::wideButton (int width, int height)
{
    // Clamping comes before the key is made. With height at most 512, below the factor 600, no two
    // sizes share a key, and the lowest, 100601, lies far above 14. A 180 x 24 face gets 100000 +
    // 108000 + 24 = 208024 before keyBase is added.
    width = juce::jlimit (1, 2048, width);
    height = juce::jlimit (1, 512, height);
    return cached (100000 + width * 600 + height, width, height, [=] (juce::Graphics& g)
    {
        SxControlImages::drawBar (g, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (1.0f),
                                  (float) height * 0.25f, juce::Colour (96, 96, 96), juce::Colour (64, 64, 64),
                                  juce::Colour (150, 150, 150));
    });
}

juce::Image SxPanelImages::pluginApplyButton()
{
    return cached (9, 200, 62, [] (juce::Graphics& g)
    {
        SxControlImages::drawBar (g, { 2.0f, 2.0f, 196.0f, 58.0f }, 12.0f, juce::Colour (95, 205, 222),
                                  juce::Colour (44, 150, 170), juce::Colour (200, 240, 245));
    });
}

juce::Image SxPanelImages::pluginOtherButton()
{
    return cached (10, 200, 62, [] (juce::Graphics& g)
    {
        SxControlImages::drawBar (g, { 2.0f, 2.0f, 196.0f, 58.0f }, 12.0f, juce::Colour (100, 100, 100),
                                  juce::Colour (64, 64, 64), juce::Colour (160, 160, 160));
    });
}

juce::Image SxPanelImages::toolSeparator()
{
    return cached (11, 2, 8, [] (juce::Graphics& g)
    {
        g.setColour (juce::Colour (30, 30, 30));
        g.fillRect (0, 0, 1, 8);
        g.setColour (juce::Colour (100, 100, 100));
        g.fillRect (1, 0, 1, 8);
    });
}

juce::Image SxPanelImages::cropApplyButton (bool down)
{
    // Each state has its own key; with a shared one, the cache would go on returning the face
    // drawn first.
    return cached (down ? 13 : 12, 92, 31, [down] (juce::Graphics& g)
    {
        SxControlImages::drawBar (g, { 1.0f, 1.0f, 90.0f, 29.0f }, 7.0f,
                                  down ? juce::Colour (36, 128, 146) : juce::Colour (95, 205, 222),
                                  down ? juce::Colour (24, 96, 110) : juce::Colour (44, 150, 170),
                                  juce::Colour (200, 240, 245));
    });
}

juce::Image SxPanelImages::cropCornerHandle()
{
    return cached (14, 40, 40, [] (juce::Graphics& g)
    {
        // A white disc with a dark rim reads on light and dark photos alike.
        g.setColour (juce::Colour (30, 30, 30).withAlpha (0.8f));
        // Both discs are centred on (20, 20), with radii 18 and 13, which leaves a 5-px rim.
        g.fillEllipse (2.0f, 2.0f, 36.0f, 36.0f);
        g.setColour (juce::Colours::white);
        g.fillEllipse (7.0f, 7.0f, 26.0f, 26.0f);
    });
}
