#include "ui/ActivityIndicator.h"

ActivityIndicator::ActivityIndicator (const juce::Image& spinner, const juce::Image& stoppedPicture)
    : spinnerImage (spinner.isValid() ? spinner : drawSpokes (100, true)),
      stoppedImage (stoppedPicture.isValid() ? stoppedPicture : drawSpokes (100, false))
{
    setInterceptsMouseClicks (false, false);
}

ActivityIndicator::~ActivityIndicator()
{
    stopTimer();
}

void ActivityIndicator::start()
{
    step = 0;
    startTimer (tickMilliseconds);
}

void ActivityIndicator::stop()
{
    stopTimer();
}

void ActivityIndicator::setStopped (bool shouldBeStopped)
{
    stopped = shouldBeStopped;

    if (stopped)
    {
        stopTimer();
        setTransform ({});
    }

    repaint();
}

void ActivityIndicator::timerCallback()
{
    if (stopped)
        return;

    const auto centre = getBounds().toFloat().getCentre();
    setTransform (juce::AffineTransform::rotation ((float) step * stepAngle, centre.x, centre.y));
    step = (step + 1) % stepCount;
}

void ActivityIndicator::paint (juce::Graphics& g)
{
    const auto& image = stopped ? stoppedImage : spinnerImage;
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

juce::Image ActivityIndicator::drawSpokes (int size, bool turning)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    const float centre = (float) size * 0.5f;
    const float thickness = (float) size * 0.08f;

    for (int i = 0; i < stepCount / 2; ++i)
    {
        // A turning spinner fades along its spokes; a stopped one is evenly dim.
        const float level = turning ? 0.25f + 0.75f * (float) i / (float) (stepCount / 2 - 1) : 0.35f;
        juce::Path spoke;
        spoke.addRoundedRectangle (centre - thickness * 0.5f, (float) size * 0.08f, thickness,
                                   (float) size * 0.25f, thickness * 0.5f);
        spoke.applyTransform (juce::AffineTransform::rotation ((float) i * 2.0f * stepAngle, centre, centre));
        g.setColour (juce::Colours::white.withAlpha (level));
        g.fillPath (spoke);
    }

    return image;
}
