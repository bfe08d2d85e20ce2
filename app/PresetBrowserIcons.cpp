/*
 * Draws the glyph faces from vector shapes and hands them out as images. The face function opens a
 * transparent bitmap at double scale and lets drawGlyph paint one glyph into it in unscaled
 * coordinates; apply calls it twice to dress an image button for its normal and hover states. The
 * shadow function stands apart and uses no glyph. Nothing is cached or shared, so a call draws its
 * image anew.
 */
#include "app/PresetBrowserIcons.h"

namespace quillet::app::presetIcons
{
namespace
{
    juce::Path star (juce::Rectangle<float> area)
    {
        juce::Path p;
        p.addStar (area.getCentre(), 5, area.getWidth() * 0.22f, area.getWidth() * 0.5f, 0.0f);
        return p;
    }

    // Builds a triangle that points down at angle 0, with its corners rounded before it is turned
    // about the centre of the rectangle. Positive angles turn clockwise because y grows downwards,
    // so a quarter turn makes it point left.
    juce::Path triangle (juce::Rectangle<float> a, float angle)
    {
        juce::Path p;
        p.addTriangle (a.getX(), a.getY(), a.getRight(), a.getY(), a.getCentreX(), a.getBottom());
        auto rounded = p.createPathWithRoundedCorners (1.5f);
        rounded.applyTransform (juce::AffineTransform::rotation (angle, a.getCentreX(), a.getCentreY()));
        return rounded;
    }

    // Only the glyphs drawn with ink (add, remove, randomize and the arrows) react to the over
    // flag; the badges and stars look the same in both states.
    void drawGlyph (juce::Graphics& g, Glyph glyph, juce::Rectangle<float> area, bool over)
    {
        const auto ink = over ? juce::Colours::white : juce::Colour (215, 215, 215);
        const auto turquoise = juce::Colour (78, 191, 208);
        const auto square = area.withSizeKeepingCentre (juce::jmin (area.getWidth(), area.getHeight()),
                                                       juce::jmin (area.getWidth(), area.getHeight()));
        switch (glyph)
        {
            case Glyph::add:
            case Glyph::remove:
            {
                // For a 100 pixel square the disc is 56 wide and the bars are 28 long. Remove is
                // the horizontal bar alone, and add puts the vertical one across it.
                const auto c = square.reduced (square.getWidth() * 0.22f);
                g.setColour (juce::Colour (60, 60, 60));
                g.fillEllipse (c);
                g.setColour (ink);
                g.drawEllipse (c, 1.5f);
                const auto bar = c.reduced (c.getWidth() * 0.25f);
                g.fillRect (bar.withSizeKeepingCentre (bar.getWidth(), 2.5f));
                if (glyph == Glyph::add)
                    g.fillRect (bar.withSizeKeepingCentre (2.5f, bar.getHeight()));
                break;
            }
            case Glyph::randomize:
            {
                const auto die = square.reduced (square.getWidth() * 0.25f);
                g.setColour (ink);
                g.drawRoundedRectangle (die, 3.0f, 1.5f);
                const float d = die.getWidth() * 0.16f;
                for (auto p : { die.getCentre(), die.getTopLeft() + juce::Point<float> (d * 1.6f, d * 1.6f),
                                die.getBottomRight() - juce::Point<float> (d * 1.6f, d * 1.6f) })
                    g.fillEllipse (juce::Rectangle<float> (d, d).withCentre (p));
                break;
            }
            case Glyph::arrowDown:
            case Glyph::arrowUp:
            case Glyph::arrowLeft:
            case Glyph::arrowRight:
            {
                // Indexed by the distance from Glyph::arrowDown, so the order must match the enum:
                // down, up, left, right. Reordering or inserting arrows there needs the same
                // change here.
                const float angles[] = { 0.0f, juce::MathConstants<float>::pi,
                                         juce::MathConstants<float>::halfPi, -juce::MathConstants<float>::halfPi };
                const auto a = square.reduced (square.getWidth() * 0.3f);
                g.setColour (ink);
                g.fillPath (triangle (a.withHeight (a.getHeight() * 0.6f).withCentre (a.getCentre()),
                                      angles[(int) glyph - (int) Glyph::arrowDown]));
                break;
            }
            case Glyph::deleteBadge:
            {
                const auto c = square.reduced (2.0f);
                g.setColour (juce::Colour (40, 120, 220));
                g.fillEllipse (c);
                g.setColour (juce::Colours::white);
                g.drawEllipse (c, 1.5f);
                const auto x = c.reduced (c.getWidth() * 0.3f);
                g.drawLine ({ x.getTopLeft(), x.getBottomRight() }, 2.0f);
                g.drawLine ({ x.getBottomLeft(), x.getTopRight() }, 2.0f);
                break;
            }
            case Glyph::favouriteOn:
            case Glyph::favouriteOff:
            {
                // The same star is filled twice, first as a faint black copy one pixel lower, so
                // the coloured one appears raised.
                const auto s = star (square.reduced (1.5f));
                g.setColour (juce::Colours::black.withAlpha (0.35f));
                g.fillPath (s, juce::AffineTransform::translation (0.0f, 1.0f));
                g.setColour (glyph == Glyph::favouriteOn ? juce::Colour (255, 205, 60) : juce::Colour (90, 90, 90));
                g.fillPath (s);
                g.setColour (juce::Colours::white);
                g.strokePath (s, juce::PathStrokeType (1.0f));
                break;
            }
            case Glyph::layerBadge:
            {
                const auto c = square.reduced (3.0f);
                g.setColour (turquoise);
                // Two overlapping squares: at size 23 the inner area is 17 wide, and each square
                // is 13 wide, shifted by 4 from the other.
                g.fillRoundedRectangle (c.withTrimmedRight (4).withTrimmedBottom (4), 2.0f);
                g.setColour (juce::Colours::white);
                g.drawRoundedRectangle (c.withTrimmedLeft (4).withTrimmedTop (4), 2.0f, 1.5f);
                break;
            }
        }
    }
} // namespace

juce::Image face (Glyph glyph, int width, int height, bool over)
{
    // Drawn at twice the size so the faces stay sharp on dense screens.
    juce::Image image (juce::Image::ARGB, width * 2, height * 2, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    drawGlyph (g, glyph, juce::Rectangle<float> ((float) width, (float) height), over);
    return image;
}

void apply (juce::ImageButton& button, Glyph glyph, int width, int height)
{
    const auto normal = face (glyph, width, height, false);
    const auto over = face (glyph, width, height, true);
    // The button must not resize itself to the image, which is twice the wanted size; rescaling
    // fits the image to the button's own bounds instead. The pressed state reuses the hover face
    // at 80 % opacity.
    button.setImages (false, true, true, normal, 1.0f, {}, over, 1.0f, {}, over, 0.8f, {});
}

juce::Image shadow (int size)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, size), juce::jmax (1, size), true);
    juce::Graphics g (image);
    for (int i = 0; i < 3; ++i)
    {
        // The layers add up towards the middle: the outermost ring is 18 % black, the next about
        // 33 %, and the rest about 45 %, which gives the soft edge.
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.fillRoundedRectangle (juce::Rectangle<float> ((float) size, (float) size).reduced ((float) i), 3.0f);
    }
    return image;
}
} // namespace quillet::app::presetIcons
