/*
 * Draws each button face as a stroked outline on a transparent square image. The glyph functions
 * work in a 24-unit box centred on the origin, with y pointing down, and toolFaceImage scales that
 * box to the image and picks the colour from the state. The shape depends only on the face, so the
 * states of one tool line up exactly.
 */
#include "layers/tools/SxToolFaces.h"

namespace
{
constexpr int faceSide = 48;

juce::Colour glyphColour (SxToolFaceState state)
{
    switch (state)
    {
        case SxToolFaceState::over: return juce::Colour (255, 255, 255);
        case SxToolFaceState::down: return juce::Colour (73, 198, 229);
        case SxToolFaceState::normal: break;
    }
    // Serves the normal state, and keeps a return value for a state outside the enumerators.
    return juce::Colour (205, 205, 205);
}

/** Four arrows out of a centre: moving the picture. */
juce::Path moveGlyph()
{
    juce::Path p;
    p.startNewSubPath (-9.0f, 0.0f);
    p.lineTo (9.0f, 0.0f);
    p.startNewSubPath (0.0f, -9.0f);
    p.lineTo (0.0f, 9.0f);
    // The head is drawn pointing up and turned in quarter steps: its tip (0, -9) goes to (9, 0),
    // (0, 9) and (-9, 0), the ends of the two lines.
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        juce::Path head;
        head.startNewSubPath (-3.0f, -6.0f);
        head.lineTo (0.0f, -9.0f);
        head.lineTo (3.0f, -6.0f);
        head.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi * (float) quarter));
        p.addPath (head);
    }
    return p;
}

/** A round brush leaning right, with a plus (restore) or a minus (remove). */
juce::Path brushGlyph (bool plus)
{
    juce::Path p;
    // Handle and ferrule.
    p.startNewSubPath (8.0f, -9.0f);
    p.lineTo (1.0f, -2.0f);
    // Crosses the handle at its lower end: the middle of this line is (1, -2).
    p.startNewSubPath (2.5f, -0.5f);
    p.lineTo (-0.5f, -3.5f);
    // Bristles.
    p.startNewSubPath (0.0f, 0.0f);
    p.cubicTo (-2.0f, 2.0f, -5.0f, 1.0f, -6.0f, 4.0f);
    p.cubicTo (-6.5f, 6.0f, -7.5f, 7.5f, -9.0f, 8.0f);
    p.cubicTo (-5.0f, 8.5f, -1.0f, 7.0f, 1.0f, 1.5f);
    // The sign, top left.
    p.startNewSubPath (-9.0f, -5.0f);
    p.lineTo (-3.0f, -5.0f);
    // The upright has the same length as the bar and crosses it at its middle, (-6, -5), making
    // the plus.
    if (plus)
    {
        p.startNewSubPath (-6.0f, -8.0f);
        p.lineTo (-6.0f, -2.0f);
    }
    return p;
}
} // namespace

juce::Image toolFaceImage (SxToolFace face, SxToolFaceState state)
{
    juce::Image image (juce::Image::ARGB, faceSide, faceSide, true);
    juce::Graphics g (image);
    // Scales first, then moves the origin to the centre: with factor 2 and offset 24, the point
    // (-9, 0) lands on pixel position (6, 24). The stroke width doubles too, from 1.6 to 3.2
    // pixels.
    g.addTransform (juce::AffineTransform::scale ((float) faceSide / 24.0f).translated ((float) faceSide / 2.0f, (float) faceSide / 2.0f));

    juce::Path glyph;
    switch (face)
    {
        case SxToolFace::pan:      glyph = moveGlyph(); break;
        case SxToolFace::brushOn:  glyph = brushGlyph (true); break;
        case SxToolFace::brushOff: glyph = brushGlyph (false); break;
    }
    g.setColour (glyphColour (state));
    g.strokePath (glyph, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}
