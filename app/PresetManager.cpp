/*
 * Builds the preset browser and passes what the user does in it to the callback. Button clicks are
 * told apart by component name in buttonClicked(), while slides and delayed segment changes are
 * completed in timerCallback(). A slide changes shown at once and animates the panel, which is
 * this component's parent; when the timer fires, placeShown() sets the final bounds and the open
 * state is stored. Sliding and placing need the panel to have a parent of its own and do nothing
 * otherwise.
 */
#include "app/PresetManager.h"

#include "app/AppSettingsKeys.h"
#include "app/PresetBrowserIcons.h"
#include "ui/SxBoundsText.h"
#include "ui/SxLabel.h"

#include <utility>

namespace icons = quillet::app::presetIcons;
namespace keys = quillet::app::settingsKeys;

namespace
{
    constexpr int arrowWidth = 30;
    constexpr int headerButtonSize = 44;

    juce::Image headerPicture()
    {
        // Eight pixels of width are enough because the gradient runs from top to bottom and the
        // header stretches the picture to fit. The dark line fills the last row, 27 of 0 to 27.
        juce::Image image (juce::Image::ARGB, 8, PresetManager::headerHeight, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (74, 74, 74), 0.0f, 0.0f, juce::Colour (58, 58, 58), 0.0f,
                                                 (float) PresetManager::headerHeight, false));
        g.fillAll();
        g.setColour (juce::Colour (40, 40, 40));
        g.drawHorizontalLine (PresetManager::headerHeight - 1, 0.0f, 8.0f);
        return image;
    }
} // namespace

PresetSegmentController::PresetSegmentController()
{
    setName ("presetSegmentController");
    setComponentID ("presetSegmentController");
}

//==============================================================================
PresetManager::PresetManager (PresetManagerCallback& managerCallback, juce::PropertiesFile* settingsForOpenState)
    : callback (managerCallback), settings (settingsForOpenState)
{
    setName ("PresetManager");

    mainInside = std::make_unique<juce::Component> ("mainInsideComponent");
    mainInside->setComponentID ("mainInsideComponent");
    addAndMakeVisible (*mainInside);
    // Bounds texts give left, top, right and bottom: "0, 0, left + 41, top + 30" is a box 41 wide
    // and 30 high.
    SxBoundsText::apply (*mainInside, "0, 0, left + parent.width, top + parent.height");

    scrollerParent = std::make_unique<juce::Component> ("scrollerParent");
    scrollerParent->setComponentID ("scrollerParent");
    mainInside->addAndMakeVisible (*scrollerParent);

    scroller = std::make_unique<SxScroller> ("presetScroller");
    scroller->setScrollBarsShown (false, false, false, true);
    scroller->setScrollsHorizontally (true);
    scroller->setDragToScroll (true);
    scroller->setScrollerCallback (this);
    scrollerParent->addAndMakeVisible (*scroller);

    // The header and its effect bar are inside the scrolled content and move with the thumbnails.
    // The title and the buttons belong to mainInside and stay in place.
    scrollerContent = std::make_unique<juce::Component> ("presetScrollerContent");
    header = std::make_unique<juce::ImageComponent> ("presetHeader");
    header->setImage (headerPicture(), juce::RectanglePlacement::stretchToFit);
    scrollerContent->addAndMakeVisible (*header);
    segments = std::make_unique<PresetSegmentController>();
    segments->setCallback (this);
    header->addAndMakeVisible (*segments);
    list = std::make_unique<PresetImageList> (*this);
    scrollerContent->addAndMakeVisible (*list);
    scroller->setViewedComponent (scrollerContent.get(), false);

    title = std::make_unique<SxLabel> ("presetTitleLabel", "PRESETS");
    title->setFont (juce::Font (13.0f, juce::Font::bold));
    title->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    title->setJustificationType (juce::Justification::centred);
    // The title is added after the scroller and lies over it, so clicks have to pass through to
    // what is beneath.
    title->setInterceptsMouseClicks (false, false);
    mainInside->addAndMakeVisible (*title);
    SxBoundsText::apply (*title, "parent.width / 2 - 40, 0, left + 80, 30");

    // The two scroll arrows fill the 30 pixel margins that resized() leaves beside the scroller.
    // At a width of 800 the scroller spans 30 to 770, the left arrow 0 to 30 and the right one 770
    // to 800.
    auto& left = addHeaderButton (leftArrowButton, "leftArrowButton", (int) icons::Glyph::arrowLeft,
                                  "scrollerParent.left - 30, 0, left + 30, top + " + juce::String (headerHeight + listHeight),
                                  {});
    auto& right = addHeaderButton (rightArrowButton, "rightArrowButton", (int) icons::Glyph::arrowRight,
                                   "scrollerParent.right, 0, left + 30, top + " + juce::String (headerHeight + listHeight),
                                   {});
    // addHeaderButton() has given these two the 41 pixel arrow size because of their names; they
    // are set again to fit the 30 pixel margins.
    icons::apply (left, icons::Glyph::arrowLeft, arrowWidth, 30);
    icons::apply (right, icons::Glyph::arrowRight, arrowWidth, 30);
    addHeaderButton (arrowDownButton, "presetArrowDownButton", (int) icons::Glyph::arrowDown,
                     "0, 0, left + 41, top + 30", "Click to hide the Style Browser.");
    // From -8, a height of 44 ends at 36, which puts the centre at 14, the middle of the 28 pixel
    // header. The two buttons after this one sit the same way.
    addHeaderButton (randomizeButton, "randomizeEffectButton", (int) icons::Glyph::randomize,
                     "parent.width - 150, -8, left + 44, top + 44",
                     "Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust settings.");
    addHeaderButton (addButton, "addPresetButton", (int) icons::Glyph::add, "parent.width - 103, -8, left + 44, top + 44",
                     "Save Preset. This saves the current settings to a file located in the 'Style Browser' and "
                     "allows you to apply the settings to future projects.");
    addHeaderButton (removeButton, "removePresetButton", (int) icons::Glyph::remove,
                     "parent.width - 55, -8, left + 44, top + 44",
                     "Blue delete icons will appear on the preset thumbnails in the 'Style Browser'- use them to "
                     "delete. If you delete a default preset (one that came with the app), go to the File menu in "
                     "Preferences and choose 'Rebuild Default Presets'.");

    // Not added to this component: it has to stay in view while the panel is out, so placeShown()
    // adds it to the panel's parent.
    upArrowButton = std::make_unique<juce::ImageButton> ("upArrowButton");
    icons::apply (*upArrowButton, icons::Glyph::arrowUp, 41, 30);
    upArrowButton->setTooltip ("Click to show the Style Browser.");
    upArrowButton->addListener (this);

    segments->addSegments (callback.getEffectNames());
    segments->setSelectedIndex (0);
}

PresetManager::~PresetManager()
{
    animator.cancelAllAnimations (false);
    // The up arrow may still be a child of the panel's parent, outside this component, so it is
    // taken off there.
    if (auto* owner = upArrowButton->getParentComponent())
        owner->removeChildComponent (upArrowButton.get());
}

// The slot owns the new button; the reference returned lets the caller adjust it. The name does
// two jobs: buttonClicked() acts on it, and "Arrow" in it selects a 41 x 30 icon instead of 44 x
// 44. Renaming a button can change both.
juce::ImageButton& PresetManager::addHeaderButton (std::unique_ptr<juce::ImageButton>& slot, const juce::String& name,
                                                   int glyph, const juce::String& bounds, const juce::String& tooltip)
{
    slot = std::make_unique<juce::ImageButton> (name);
    icons::apply (*slot, (icons::Glyph) glyph, name.contains ("Arrow") ? 41 : headerButtonSize,
                  name.contains ("Arrow") ? 30 : headerButtonSize);
    slot->setTooltip (tooltip);
    slot->addListener (this);
    mainInside->addAndMakeVisible (*slot);
    SxBoundsText::apply (*slot, bounds);
    return *slot;
}

juce::Button* PresetManager::findButton (const juce::String& name) const
{
    for (auto* button : { leftArrowButton.get(), rightArrowButton.get(), arrowDownButton.get(), upArrowButton.get(),
                          addButton.get(), removeButton.get(), randomizeButton.get() })
        if (button->getName() == name)
            return button;
    return nullptr;
}

void PresetManager::resized()
{
    // The text contains this component's height as a number, so it is written anew at each resize.
    SxBoundsText::apply (*scrollerParent, "30, 0, left + parent.width-60, top + " + juce::String (getHeight()));
    scroller->setBounds (0, 0, juce::jmax (0, getWidth() - 60), getHeight());
    layoutScrollerContent();
}

void PresetManager::layoutScrollerContent()
{
    // The content is at least as wide as the scroller, so the header reaches across even with few
    // thumbnails. With a scroller of 740, a list of 500 gives 740 and a list of 1200 gives 1200.
    const int width = juce::jmax (scroller->getWidth(), list->getWidth());
    scrollerContent->setSize (width, headerHeight + listHeight);
    header->setBounds (0, 0, width, headerHeight);
    // Right of the hide arrow, which lies over the header's left end.
    segments->setBounds (50, 4, 110, headerHeight - 8);
    list->setBounds (0, headerHeight, list->getWidth(), listHeight);
}

void PresetManager::setFolder (const juce::File& folder)
{
    list->setFolder (folder);
    rebuild();
}

void PresetManager::rebuild()
{
    // Only the height is set here. The layout follows the list's rebuild because it reads the
    // list's width.
    list->setSize (list->getWidth(), listHeight);
    list->rebuild();
    layoutScrollerContent();
    callback.presetListShown (true);
}

//==============================================================================
juce::String PresetManager::shownBounds() const
{
    // The text is applied to the panel, so the panel's height counts, and "parent" in it is the
    // panel's own parent. A panel 156 high in a parent of 600 spans 444 to 600; hiddenBounds()
    // starts it at 600, just below the edge.
    const juce::String height (getParentComponent() != nullptr ? getParentComponent()->getHeight() : getHeight());
    return "0, parent.height - " + height + ", left + parent.width, top + " + height;
}

juce::String PresetManager::hiddenBounds() const
{
    const juce::String height (getParentComponent() != nullptr ? getParentComponent()->getHeight() : getHeight());
    return "0, parent.height, left + parent.width, top + " + height;
}

void PresetManager::rememberOpenState (bool open)
{
    // Called when a slide has ended, not from placeShown(), so placing the panel at start-up does
    // not write the setting.
    if (settings == nullptr)
        return;
    settings->setValue (keys::presetManagerOpened, open);
    settings->saveIfNeeded();
}

void PresetManager::placeShown (bool show)
{
    auto* panel = getParentComponent();
    if (panel == nullptr || panel->getParentComponent() == nullptr)
        return;
    shown = show;
    // The panel is made visible even when it is being hidden: its position below the parent's
    // bottom edge keeps it out of sight.
    panel->setVisible (true);
    SxBoundsText::apply (*panel, show ? shownBounds() : hiddenBounds());
    if (show)
        panel->getParentComponent()->removeChildComponent (upArrowButton.get());
    else
    {
        panel->getParentComponent()->addAndMakeVisible (*upArrowButton);
        SxBoundsText::apply (*upArrowButton, upArrowBounds);
    }
}

void PresetManager::slideOut()
{
    auto* panel = getParentComponent();
    if (panel == nullptr || panel->getParentComponent() == nullptr || ! shown)
        return;
    // Changed before the animation starts, so a second slideOut() during the slide returns early.
    shown = false;
    list->closeHoverPreview();
    animator.animateComponent (panel, panel->getBounds().withY (panel->getParentHeight()), 1.0f, slideMs, false, 0.0, 0.0, 0);
    // Runs as long as the animation. placeShown() then replaces the animated pixel position with
    // the bounds text and brings in the up arrow.
    startTimer (slidOutTimerId, slideMs);
}

void PresetManager::slideIn()
{
    auto* panel = getParentComponent();
    if (panel == nullptr || panel->getParentComponent() == nullptr || shown)
        return;
    shown = true;
    panel->setVisible (true);
    // This may run inside the up arrow's own click. Taking it off its parent does not delete it,
    // as upArrowButton still owns it.
    panel->getParentComponent()->removeChildComponent (upArrowButton.get());
    animator.animateComponent (panel, panel->getBounds().withY (panel->getParentHeight() - panel->getHeight()), 1.0f,
                               slideMs, false, 0.0, 0.0, 0);
    startTimer (slidInTimerId, slideMs);
}

//==============================================================================
void PresetManager::presetClicked (const juce::File& preset)
{
    callback.presetSelected (preset);
}

void PresetManager::deleteRequested (const juce::File& preset)
{
    // After the click has finished: the delete rebuilds the list, and with
    // it the button being clicked.
    juce::Component::SafePointer<PresetManager> self (this);
    // The file is captured by value because the reference may not outlive the click. self turns
    // null if the browser is deleted before the message runs.
    juce::MessageManager::callAsync ([self, preset] {
        if (self != nullptr)
            self->callback.deletePreset (preset);
    });
}

void PresetManager::segmentChanged (int index, juce::Component*)
{
    // Holds the latest choice until it is delivered: if segment 2 and then 3 are chosen during the
    // delay, only 3 reaches the callback. Without a scroll to wait for, timerCallback() is called
    // directly.
    pendingSegment = index;
    // The strip goes back to its start before the other effect's list shows.
    if (scroller->scrollTo ({ 0, 0 }, false, true))
        startTimer (segmentChangeAfterScrollTimerId, segmentChangeDelayMs);
    else
        timerCallback (segmentChangeTimerId);
}

void PresetManager::buttonClicked (juce::Button* button)
{
    // These names must match those given in the constructor. The right arrow scrolls to the end:
    // content of 1200 in a view of 740 goes to 460, and content narrower than the view stays at 0.
    const auto name = button->getName();
    if (name == "presetArrowDownButton")
        slideOut();
    else if (name == "upArrowButton")
        slideIn();
    else if (name == "addPresetButton")
        callback.savePresetRequested();
    else if (name == "removePresetButton")
        list->toggleDeleteMode();
    else if (name == "randomizeEffectButton")
        callback.randomizeSelectedLayer();
    else if (name == "leftArrowButton")
        scroller->scrollTo ({ 0, 0 }, false, true);
    else if (name == "rightArrowButton")
        scroller->scrollTo ({ juce::jmax (0, scrollerContent->getWidth() - scroller->getViewWidth()), 0 }, false, true);
}

void PresetManager::timerCallback (int timerId)
{
    // A MultiTimer repeats until stopped, so this makes each timer fire once. Stopping an id that
    // is not running, as in the direct call from segmentChanged(), does nothing.
    stopTimer (timerId);
    if (timerId == slidOutTimerId)
    {
        placeShown (false);
        rememberOpenState (false);
    }
    else if (timerId == slidInTimerId)
    {
        placeShown (true);
        rememberOpenState (true);
    }
    else if (timerId == segmentChangeTimerId || timerId == segmentChangeAfterScrollTimerId)
    {
        // The index is reset to -1 before the callback runs, so a choice made during the callback
        // is not overwritten and a second timer finds nothing to deliver.
        if (pendingSegment >= 0)
            callback.effectSegmentSelected (std::exchange (pendingSegment, -1));
    }
}

bool PresetManager::areHoverPreviewsOn()
{
    // Previews are on when there are no settings or the key has not been stored.
    return settings == nullptr || settings->getBoolValue (keys::showToolTips, true);
}
