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
        // The inset leaves room for the outline, which is 2 px thick and so reaches 1 px beyond
        // the area.
        const auto area = juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height).reduced (2.0f);
        g.setColour (fill);
        g.fillRoundedRectangle (area, 8.0f);
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        g.drawRoundedRectangle (area, 8.0f, 2.0f);
        return image;
    }

}

SxMainTabComponent::SxMainTabComponent (bool fullWidth, bool scrollable, int itemSpacing)
    : SxLayoutComponent (fullWidth, scrollable, itemSpacing),
      normalTabImage (defaultTabImage (juce::Colour (0xff5a5a5a))),
      hoverTabImage (defaultTabImage (juce::Colour (0xff7a7a7a))),
      selectedTabImage (defaultTabImage (juce::Colour (0xff3fb8af)))
{
    makeTabButton();
}

SxMainTabComponent::~SxMainTabComponent() = default;

void SxMainTabComponent::makeTabButton()
{
    // Deletes any earlier button, so a reference taken from getTabButton() before this call must
    // be fetched again.
    tabButton = std::make_unique<SxImageButton> ("SxHomeTabButton");
    tabButton->setImages (false, true, true,
                          normalTabImage, 1.0f, juce::Colours::transparentBlack,
                          hoverTabImage, 1.0f, juce::Colours::transparentBlack,
                          selectedTabImage, 1.0f, juce::Colours::transparentBlack);
    // The default faces, 60 by 44, give a button of 30 by 22.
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

void SxMainTabComponent::notifyShown()
{
    if (pageCallback != nullptr)
        pageCallback->tabPageShown (this);
}

void SxMainTabComponent::toolActiveChanged (SxToolRowItem*, bool)
{
    updateFromModel();
}

// Updates every registered child, the sender included if registered. A child whose
// updateFromModel() reported back here would start the pass again, so updates have to stay silent.
void SxMainTabComponent::controlChanged (juce::Component*)
{
    updateFromModel();
}
