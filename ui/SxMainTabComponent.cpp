#include "ui/SxMainTabComponent.h"

#include "ui/SxMainTabComponentCallback.h"

namespace
{
    /** The default tab faces: a rounded badge at twice its on-screen size. */
    juce::Image defaultTabImage (juce::Colour fill)
    {
        constexpr int width = 60, height = 44;
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (2.0f);
        g.setColour (fill);
        g.fillRoundedRectangle (area, 8.0f);
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        g.drawRoundedRectangle (area, 8.0f, 2.0f);
        return image;
    }

    /** Unless the page is full width its column sits 5 px in from the left
        and is 13 px narrower, leaving room for the scroll bar. */
    constexpr int columnInset = 5;
    constexpr int columnNarrowing = 13;
}

SxMainTabComponent::SxMainTabComponent (bool fullWidth, bool scrollable, int itemSpacing)
    : SxLayoutComponent (fullWidth, scrollable),
      normalTabImage (defaultTabImage (juce::Colour (0xff5a5a5a))),
      hoverTabImage (defaultTabImage (juce::Colour (0xff7a7a7a))),
      selectedTabImage (defaultTabImage (juce::Colour (0xff3fb8af))),
      spacing (itemSpacing)
{
    makeTabButton();
}

SxMainTabComponent::~SxMainTabComponent()
{
    items.clear();
}

void SxMainTabComponent::makeTabButton()
{
    tabButton = std::make_unique<SxImageButton> ("SxHomeTabButton");
    tabButton->setImages (false, true, true,
                          normalTabImage, 1.0f, juce::Colours::transparentBlack,
                          hoverTabImage, 1.0f, juce::Colours::transparentBlack,
                          selectedTabImage, 1.0f, juce::Colours::transparentBlack);
    tabButton->setSize (normalTabImage.getWidth() / 2, normalTabImage.getHeight() / 2);
    tabButton->setButtonText (tabName);
}

void SxMainTabComponent::setTabImages (const juce::Image& normal, const juce::Image& hover, const juce::Image& selected)
{
    normalTabImage = normal;
    hoverTabImage = hover;
    selectedTabImage = selected;
    makeTabButton();
}

void SxMainTabComponent::setName (const juce::String& newName)
{
    SxLayoutComponent::setName (newName);
    tabName = newName;
    tabButton->setButtonText (newName);
}

void SxMainTabComponent::addItem (juce::Component* item)
{
    if (item == nullptr || items.contains (item))
        return;

    items.add (item);
    addAndMakeVisible (item);
    layoutItems();
}

void SxMainTabComponent::removeItem (juce::Component* item)
{
    if (! items.contains (item))
        return;

    removeChildComponent (item);
    items.removeObject (item);
    layoutItems();
}

int SxMainTabComponent::layoutItems()
{
    const int x = isFullWidth() ? 0 : columnInset;
    const int width = juce::jmax (0, isFullWidth() ? getWidth() : getWidth() - columnNarrowing);
    int y = topMargin;
    bool first = true;

    for (auto* item : items)
    {
        // A hidden row (alpha 0) takes no space.
        if (item->getAlpha() == 0.0f)
            continue;

        if (! first)
            y += spacing;
        first = false;

        const int height = item->getHeight() > 0 ? item->getHeight() : defaultItemHeight;
        item->setBounds (x, y, width, height);
        y += height;
    }
    return y;
}

void SxMainTabComponent::notifyShown()
{
    if (pageCallback != nullptr)
        pageCallback->tabPageShown (this);
}

void SxMainTabComponent::toolActiveChanged (SxTool*, bool)
{
    updateFromModel();
}

void SxMainTabComponent::controlChanged (juce::Component*)
{
    updateFromModel();
}

void SxMainTabComponent::resized()
{
    layoutItems();
}
