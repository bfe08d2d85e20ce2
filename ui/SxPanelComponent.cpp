/*
 * Builds a panel's background from parts stacked back to front: title strip and label, body,
 * footer, two insets and a dark fill. Each part is placed by a bounds text relative to its parent,
 * with variants for a panel without a title or with a short body. The title strip comes from a
 * virtual method, which is how dialog panels get a different one. buildBackground() has to run
 * before a panel adds its own controls, or the background would cover them.
 */
#include "ui/SxPanelComponent.h"

#include "ui/ColorComponent.h"
#include "ui/HorizontalTileComponent.h"
#include "ui/SxBoundsText.h"
#include "ui/SxPanelImages.h"

namespace
{
std::unique_ptr<juce::Component> tile (const SxPanelImages::Strip& strip)
{
    return std::make_unique<HorizontalTileComponent> (strip.left, strip.middle, strip.right);
}

std::unique_ptr<juce::Component> stretched (const juce::String& name, const juce::Image& image)
{
    auto component = std::make_unique<juce::ImageComponent> (name);
    component->setImage (image, juce::RectanglePlacement::stretchToFit);
    component->setInterceptsMouseClicks (false, false);
    return component;
}
} // namespace

SxPanelComponent::SxPanelComponent (bool withoutTitle, bool withShortBody)
    : SxComponent ({}), noTitle (withoutTitle), shortBody (withShortBody)
{
}

SxPanelComponent::~SxPanelComponent()
{
    // Children first: they are owned below but placed inside each other.
    titleLabel.reset();
    if (mainContainer != nullptr)
        mainContainer->removeAllChildren();
    pieces.clear();
}

// Works before and after the background is built: the text is kept for buildTitle() and also
// passed to a label already there.
void SxPanelComponent::setTitle (const juce::String& text)
{
    title = text;
    if (titleLabel != nullptr)
        titleLabel->setText (text, juce::dontSendNotification);
}

// Not called from this class's constructor, as makeTitleStrip() is virtual and a base constructor
// would not reach a derived override. A second call does nothing.
void SxPanelComponent::buildBackground()
{
    if (mainContainer != nullptr)
        return;

    mainContainer = std::make_unique<juce::Component> ("mainContainer");
    // The container itself ignores clicks but lets its children have them.
    mainContainer->setInterceptsMouseClicks (false, true);
    addAndMakeVisible (*mainContainer, -1);
    SxBoundsText::apply (*mainContainer, "0,0, left + parent.width, top + parent.height");
    buildTitle (*mainContainer);

    auto& body = keep (tile (SxPanelImages::bodyStrip()));
    mainContainer->addAndMakeVisible (body, -1);
    // In a panel 150 px high the body ends at 123, where the 27 px footer begins; it starts at 27
    // under a title and at 0 without one.
    SxBoundsText::apply (body, noTitle ? "0, 0, left + parent.width, top + parent.height - 27"
                                       : "0, 27, left + parent.width, top + parent.height - 27 - 27");

    auto& footer = keep (tile (SxPanelImages::footerStrip()));
    mainContainer->addAndMakeVisible (footer, -1);
    SxBoundsText::apply (footer, "0, parent.height - 27, left + parent.width, top+27");

    auto& topInset = keep (stretched ("topInsetImgComp", SxPanelImages::topInset()));
    mainContainer->addAndMakeVisible (topInset, -1);
    SxBoundsText::apply (topInset, noTitle ? "3, 23, left+parent.width - 6, top+27"
                                           : "3, 30, left+parent.width - 6, top+27");

    auto& centerInset = keep (stretched ("centerInsetImgComp", SxPanelImages::centerInset()));
    mainContainer->addAndMakeVisible (centerInset, -1);
    // The short body stops 10 px earlier: at a height of 150 it ends at 113 instead of 123.
    SxBoundsText::apply (centerInset, noTitle     ? "3, 23, left+parent.width - 6, top+parent.height - 27"
                                      : shortBody ? "3, 27, left+parent.width - 6, top+parent.height - 27 - 27 - 10"
                                                  : "3, 27, left+parent.width - 6, top+parent.height - 27 - 27");

    auto colour = std::make_unique<ColorComponent> ("", juce::Colour (32, 32, 32));
    colour->setInterceptsMouseClicks (false, false);
    auto& fill = keep (std::move (colour));
    mainContainer->addAndMakeVisible (fill, -1);
    // Same heights as the centre inset but 2 px narrower on each side, so the inset's edges stay
    // uncovered left and right.
    SxBoundsText::apply (fill, noTitle     ? "5, 23, left+parent.width - 10, top+parent.height - 27"
                               : shortBody ? "5, 27, left+parent.width - 10, top+parent.height - 27 - 27 - 10"
                                           : "5, 27, left+parent.width - 10, top+parent.height - 27 - 27");
}

std::unique_ptr<juce::Component> SxPanelComponent::makeTitleStrip()
{
    return tile (SxPanelImages::titleStrip());
}

void SxPanelComponent::buildTitle (juce::Component& container)
{
    if (noTitle || titleLabel != nullptr)
        return;

    auto& strip = keep (makeTitleStrip());
    strip.setInterceptsMouseClicks (false, false);
    container.addAndMakeVisible (strip, -1);
    SxBoundsText::apply (strip, "0, 0, left+parent.width, top+27");

    titleLabel = std::make_unique<juce::Label> ("SxPanelComponentTitleLabel", title);
    titleLabel->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setInterceptsMouseClicks (false, false);
    // The bounds text reads the label's own width, so the size is set first: in a panel 400 wide
    // the label starts at 200 - 95 = 105.
    titleLabel->setSize (190, 23);
    container.addAndMakeVisible (*titleLabel, -1);
    SxBoundsText::apply (*titleLabel, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");
}

SxDialogPanelComponent::SxDialogPanelComponent (bool withoutTitle, bool withShortBody)
    : SxPanelComponent (withoutTitle, withShortBody)
{
}

// Dialogs use one stretched image where plain panels have a strip made of left, middle and right
// parts.
std::unique_ptr<juce::Component> SxDialogPanelComponent::makeTitleStrip()
{
    return stretched ("", SxPanelImages::dialogTitle());
}
