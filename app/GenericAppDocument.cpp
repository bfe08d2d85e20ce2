#include "app/GenericAppDocument.h"

GenericAppDocument::GenericAppDocument() : juce::Component ("GenericAppDocument")
{
    setComponentID ("documentView");
}

void GenericAppDocument::setImage (const juce::Image& newImage)
{
    image = newImage;
    repaint();
}

juce::Rectangle<int> GenericAppDocument::getImageRectangle() const
{
    if (! image.isValid())
        return {};
    const auto placement = juce::RectanglePlacement (juce::RectanglePlacement::centred
                                                     | juce::RectanglePlacement::onlyReduceInSize);
    return placement.appliedTo (image.getBounds().toFloat(), getLocalBounds().reduced (8).toFloat()).toNearestInt();
}

void GenericAppDocument::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (120, 120, 120));
    if (image.isValid())
        g.drawImage (image, getImageRectangle().toFloat());
}
