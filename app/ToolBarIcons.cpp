/*
 * Builds each button face as an image from vector strokes and hands it to the shared image cache.
 * A request picks a colour from the state, shifts the origin to the middle of the face and lets
 * one switch draw the glyph in coordinates centred on (0, 0). Two helpers supply the shapes that
 * come in pairs, so zoom in and out, and undo and redo, cannot drift apart. The cache key is
 * computed from the enum positions, which makes the number of states part of the key scheme.
 */
#include "app/ToolBarIcons.h"

#include "ui/SxControlImages.h"

namespace quillet::app
{
namespace
{
constexpr int faceWidth = 50;
constexpr int faceHeight = 30;
// Distinct from the control and panel bitmaps' keys.
constexpr int cacheKeyBase = 2000;

// The normal state leaves the switch and takes the light grey at the end, so a value outside the
// enum gets that colour too and every path returns.
juce::Colour glyphColour (ToolBarIconState state)
{
    switch (state)
    {
        case ToolBarIconState::over: return juce::Colour (255, 255, 255);
        case ToolBarIconState::down: return juce::Colour (73, 198, 229);
        case ToolBarIconState::normal: break;
    }
    return juce::Colour (205, 205, 205);
}

// The lens spans -7 to 5 on both axes, so its centre is (-1, -1). The bar and the optional upright
// cross at that point; moving the lens means moving both. The handle starts just outside the lens
// radius of 6, where the stroke width still closes the gap.
juce::Path magnifier (bool plus)
{
    juce::Path p;
    p.addEllipse (-7.0f, -7.0f, 12.0f, 12.0f);
    p.startNewSubPath (3.5f, 3.5f);
    p.lineTo (8.0f, 8.0f);
    p.startNewSubPath (-4.0f, -1.0f);
    p.lineTo (2.0f, -1.0f);
    if (plus)
    {
        p.startNewSubPath (-1.0f, -4.0f);
        p.lineTo (-1.0f, 2.0f);
    }
    return p;
}

// The shape is defined once, pointing left, with the tip of its head at (-6, -2) where the shaft
// begins. The other direction is the same path with x negated, which works without a shift because
// glyphs are centred on x = 0.
juce::Path curvedArrow (bool towardsLeft)
{
    juce::Path p;
    p.startNewSubPath (-6.0f, -2.0f);
    p.cubicTo (-2.0f, -7.0f, 8.0f, -6.0f, 7.0f, 2.0f);
    p.cubicTo (6.5f, 6.0f, 3.0f, 7.0f, 0.0f, 7.0f);
    p.startNewSubPath (-7.0f, -7.0f);
    p.lineTo (-6.0f, -2.0f);
    p.lineTo (-1.0f, -1.5f);
    if (! towardsLeft)
        p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));
    return p;
}

// Each glyph is drawn around (0, 0) in a box of about 18 x 18.
void drawGlyph (juce::Graphics& g, ToolBarIcon icon, juce::Colour colour)
{
    // Curved joints and rounded caps let subpaths that merely touch, such as an arrow's shaft and
    // head, look like one line.
    const juce::PathStrokeType stroke (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (colour);
    juce::Path p;
    // Cases that only need an outline break to the common stroke at the end. Those that also fill
    // something stroke the path themselves and return; falling through to the end would draw their
    // outline a second time and thicken its soft edges.
    switch (icon)
    {
        case ToolBarIcon::getPhoto:
            // A picture with a mountain, and an arrow coming in.
            p.addRoundedRectangle (-9.0f, -6.0f, 15.0f, 13.0f, 1.5f);
            p.startNewSubPath (-7.0f, 5.0f);
            p.lineTo (-3.0f, 0.0f);
            p.lineTo (0.0f, 3.0f);
            p.lineTo (2.0f, 1.0f);
            p.lineTo (4.5f, 5.0f);
            p.startNewSubPath (9.0f, -9.0f);
            p.lineTo (9.0f, -1.0f);
            p.startNewSubPath (6.0f, -4.0f);
            p.lineTo (9.0f, -1.0f);
            p.lineTo (12.0f, -4.0f);
            g.strokePath (p, stroke);
            g.fillEllipse (1.0f, -4.0f, 3.0f, 3.0f);
            return;
        case ToolBarIcon::savePhoto:
            p.startNewSubPath (-8.0f, 2.0f);
            p.lineTo (-8.0f, 8.0f);
            p.lineTo (8.0f, 8.0f);
            p.lineTo (8.0f, 2.0f);
            p.startNewSubPath (0.0f, -9.0f);
            p.lineTo (0.0f, 4.0f);
            p.startNewSubPath (-4.5f, -0.5f);
            p.lineTo (0.0f, 4.0f);
            p.lineTo (4.5f, -0.5f);
            break;
        case ToolBarIcon::crop:
            p.startNewSubPath (-5.0f, -10.0f);
            p.lineTo (-5.0f, 5.0f);
            p.lineTo (10.0f, 5.0f);
            p.startNewSubPath (-10.0f, -5.0f);
            p.lineTo (5.0f, -5.0f);
            p.lineTo (5.0f, 10.0f);
            break;
        case ToolBarIcon::zoomIn: p = magnifier (true); break;
        case ToolBarIcon::zoomOut: p = magnifier (false); break;
        case ToolBarIcon::undo: p = curvedArrow (true); break;
        case ToolBarIcon::redo: p = curvedArrow (false); break;
        case ToolBarIcon::original:
        {
            // A frame half filled: the photo beside its line art.
            p.addRectangle (-8.0f, -7.0f, 16.0f, 14.0f);
            g.strokePath (p, stroke);
            // Covers x from -8 to 0, exactly the left half of the 16 wide frame.
            g.fillRect (-8.0f, -7.0f, 8.0f, 14.0f);
            return;
        }
        case ToolBarIcon::info:
            p.addEllipse (-8.5f, -8.5f, 17.0f, 17.0f);
            p.startNewSubPath (0.0f, -1.0f);
            p.lineTo (0.0f, 4.5f);
            g.strokePath (p, stroke);
            // The dot ends at y = -2.8 and the stem starts at -1, which leaves a visible gap even
            // after the stroke's rounded cap.
            g.fillEllipse (-1.2f, -5.2f, 2.4f, 2.4f);
            return;
        case ToolBarIcon::products:
            // A globe.
            p.addEllipse (-8.5f, -8.5f, 17.0f, 17.0f);
            p.addEllipse (-3.5f, -8.5f, 7.0f, 17.0f);
            p.startNewSubPath (-8.5f, 0.0f);
            p.lineTo (8.5f, 0.0f);
            break;
        case ToolBarIcon::news:
            // A bell.
            p.startNewSubPath (-7.0f, 5.0f);
            p.lineTo (7.0f, 5.0f);
            p.startNewSubPath (-5.5f, 5.0f);
            p.lineTo (-5.5f, -1.0f);
            p.cubicTo (-5.5f, -9.0f, 5.5f, -9.0f, 5.5f, -1.0f);
            p.lineTo (5.5f, 5.0f);
            p.startNewSubPath (-2.0f, 8.0f);
            p.lineTo (2.0f, 8.0f);
            break;
        case ToolBarIcon::randomize:
        {
            // A die showing five.
            p.addRoundedRectangle (-8.0f, -8.0f, 16.0f, 16.0f, 3.0f);
            g.strokePath (p, stroke);
            for (auto spot : { juce::Point<float> (-4, -4), { 4, -4 }, { 0, 0 }, { -4, 4 }, { 4, 4 } })
                g.fillEllipse (spot.x - 1.3f, spot.y - 1.3f, 2.6f, 2.6f);
            return;
        }
        case ToolBarIcon::arrowRight:
            p.startNewSubPath (-3.0f, -7.0f);
            p.lineTo (4.0f, 0.0f);
            p.lineTo (-3.0f, 7.0f);
            break;
        case ToolBarIcon::arrowLeft:
            p.startNewSubPath (3.0f, -7.0f);
            p.lineTo (-4.0f, 0.0f);
            p.lineTo (3.0f, 7.0f);
            break;
    }
    g.strokePath (p, stroke);
}
} // namespace

juce::Image toolBarIcon (ToolBarIcon icon, ToolBarIconState state)
{
    // Three consecutive keys belong to each icon. For crop (2) pressed (2) this gives 2000 + 2 * 3
    // + 2 = 2008, and zoomIn starts at 2009. A fourth state would run into the next icon's keys
    // unless the factor 3 grows with it.
    const int key = cacheKeyBase + (int) icon * 3 + (int) state;
    return SxControlImages::cached (key, faceWidth, faceHeight, [icon, state] (juce::Graphics& g) {
        // Moves the origin to (25, 15), the middle of the face, which the glyph coordinates count
        // on.
        g.addTransform (juce::AffineTransform::translation (faceWidth * 0.5f, faceHeight * 0.5f));
        drawGlyph (g, icon, glyphColour (state));
    });
}

void applyToolBarIcon (juce::ImageButton& button, ToolBarIcon icon)
{
    // The button keeps its present size; the images are rescaled to it with their proportions
    // kept. The empty colours mean no tint over the faces, since each state already has its own
    // glyph colour.
    button.setImages (false, true, true,
                      toolBarIcon (icon, ToolBarIconState::normal), 1.0f, {},
                      toolBarIcon (icon, ToolBarIconState::over), 1.0f, {},
                      toolBarIcon (icon, ToolBarIconState::down), 1.0f, {});
}
} // namespace quillet::app
