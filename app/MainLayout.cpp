/*
 * Builds the main window's bars, buttons and panels as children of the owner, each placed by a
 * bounds text that may refer to the parent or to other pieces by name. The order of construction
 * also sets the stacking, since later children lie in front. Afterwards applyControlState switches
 * the controls on and off. The effect panel moves in two steps: a begin call starts the animation,
 * and a finish call applies the lasting bounds text and settles the arrows.
 */
#include "app/MainLayout.h"

#include "app/ToolBarIcons.h"
#include "layers/LayerManager.h"
#include "ui/Ease.h"
#include "ui/EaseComponentAnimator.h"
#include "ui/SxBoundsText.h"

namespace quillet::app
{
namespace
{
// The centred row of editing buttons sits this far right of the middle.
constexpr int centredRowOffset = 140;

// A larger offset lies further left. The 25 is half the button's width of 50, so the offset moves
// the button's centre. In a parent 1024 wide, 320 gives a left edge of 512 - 25 - 320 + 140 = 307,
// and 20 gives 607; the six buttons in between step by 60.
juce::String centredRowBounds (int offsetFromMiddle)
{
    return "(parent.width / 2 - 25) - " + juce::String (offsetFromMiddle) + " + " + juce::String (centredRowOffset)
           + ", 1, left + 50, top + 30";
}

// Returns the button without tooltip, listener, parent or bounds; both callers add these. It has
// the same name as the icon button whose place it takes.
std::unique_ptr<juce::TextButton> makeApplyButton()
{
    auto button = std::make_unique<juce::TextButton> ("Apply to Photo");
    button->setName ("savePhotoButton");
    // The literals have no alpha byte, which juce::Colour reads as fully transparent; withAlpha
    // makes them opaque.
    button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xD4C34Fu).withAlpha (1.0f));
    button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xD4C34Fu).withAlpha (1.0f));
    button->setColour (juce::ComboBox::outlineColourId, juce::Colour (0x818181u).withAlpha (1.0f));
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (0x272727u).withAlpha (1.0f));
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x313131u).withAlpha (1.0f));
    return button;
}
} // namespace

// The owner and the listener are kept as references and used again in the destructor, so both must
// outlive this object. The layer manager is only handed on to the tool tabs.
MainLayout::MainLayout (juce::Component& ownerToUse, bool hostSession, juce::Button::Listener& listenerToUse,
                        LayerManager* layers)
    : owner (ownerToUse), listener (listenerToUse)
{
    topBar = std::make_unique<SxColorComponent> ("topBar");
    topBar->setComponentID ("topBar");
    topBar->setColour (0x414141FFu);
    owner.addAndMakeVisible (*topBar);
    SxBoundsText::apply (*topBar, "0, 0, left+parent.width, top+33");

    topBarShadow = std::make_unique<juce::ImageComponent> ("topBarShadow");
    topBarShadow->setComponentID ("topBarShadow");
    owner.addChildComponent (*topBarShadow);
    // Stacked below the bar, so that it cannot paint over it.
    topBarShadow->toBehind (topBar.get());
    SxBoundsText::apply (*topBarShadow, "0, " + juce::String (topBarHeight) + ", topBar.width, top+8");

    // A host session gets neither a get-photo nor a crop button. Those two pointers stay null, and
    // code that walks the buttons has to allow for it.
    if (! hostSession)
    {
        addMenuButton (getPhoto, "getPhotoButton", (int) ToolBarIcon::getPhoto, "Click to get your photo!",
                       "Load a photo or project", "16, 1, left + 50, top + 30");
        // addMenuButton fills only a slot of the menu button type, while savePhoto holds any
        // juce::Button, because a text button may take its place. Moving the pointer leaves the
        // object where it is, so its parent and listener links stay valid.
        std::unique_ptr<SxMainMenuButton> save;
        addMenuButton (save, "savePhotoButton", (int) ToolBarIcon::savePhoto, "Click to save your photo!",
                       "Save your image or project", "82, 1, left + 50, top + 30");
        savePhoto = std::move (save);
        addMenuButton (crop, "cropButton", (int) ToolBarIcon::crop, "Click to Crop your Image!",
                       "Cut out an area of your image hiding the rest", centredRowBounds (320));
    }
    else
    {
        savePhoto = makeApplyButton();
        savePhoto->setTooltip ("Save your image or project");
        savePhoto->addListener (&listener);
        owner.addAndMakeVisible (*savePhoto);
        SxBoundsText::apply (*savePhoto, "15, 5, left + 130, top + 24");
    }

    addMenuButton (zoomIn, "zoomInButton", (int) ToolBarIcon::zoomIn, "Click to zoom in!",
                   "Zoom in to examine small details : keyboard (+)", centredRowBounds (260));
    addMenuButton (undo, "undoButton", (int) ToolBarIcon::undo, "Click to undo your last change!",
                   "Undo the last edit", centredRowBounds (200));
    addMenuButton (redo, "redoButton", (int) ToolBarIcon::redo, "Click to redo your last change!",
                   "Redo the last edit that was undone", centredRowBounds (140));
    addMenuButton (zoomOut, "zoomOutButton", (int) ToolBarIcon::zoomOut, "Click to zoom out!",
                   "Zoom Out to view a larger proportion of your image : keyboard (-)", centredRowBounds (80));
    addMenuButton (original, "originalButton", (int) ToolBarIcon::original, {},
                   "Hold down to view the original image for a quick comparison", centredRowBounds (20));
    // Held down shows the photo; released, the result again.
    original->setTriggeredOnMouseDown (true);
    addMenuButton (info, "infoButton", (int) ToolBarIcon::info, {}, "Opens up the Product Tips dialog",
                   "parent.width - 180, 1, left + 50, top + 30");
    addMenuButton (products, "productsButton", (int) ToolBarIcon::products, {}, "Takes you to our website",
                   "parent.width - 126, 1, left + 50, top + 30");

    // Set up by hand because its type does not fit addMenuButton's slot. It starts hidden, with
    // its place kept 54 to the left of the info button.
    newsButton = std::make_unique<SxNotifyButton> ("newsButton");
    newsButton->setButtonText ("News from Nuvora");
    newsButton->setTooltip ("Shows the Latest News.");
    applyToolBarIcon (*newsButton, ToolBarIcon::news);
    newsButton->addListener (&listener);
    owner.addChildComponent (*newsButton);
    SxBoundsText::apply (*newsButton, "parent.width - 234, 1, left + 50, top + 30");

    addMenuButton (randomize, "randomizeButton", (int) ToolBarIcon::randomize, {},
                   "Randomizes the Styles. This feature creates thousands of variations by switching 'Styles' "
                   "and adjusting their settings.",
                   "parent.width - 68, 1, left + 50, top + 30");

    // The preset browser fills this place; it waits below the bottom edge.
    presetPanel = std::make_unique<SxColorComponent> ("presetControlComponent");
    presetPanel->setComponentID ("presetControlComponent");
    presetPanel->setColour (0x343434FFu);
    owner.addChildComponent (*presetPanel);
    SxBoundsText::apply (*presetPanel, "0, parent.height, left + parent.width, top + " + juce::String (presetPanelHeight));

    effectPanel = std::make_unique<EffectPanel>();
    owner.addAndMakeVisible (*effectPanel);
    SxBoundsText::apply (*effectPanel, EffectPanel::closedBounds);

    addMenuButton (rightArrow, "arrowRightButton", (int) ToolBarIcon::arrowRight, {}, "Click to hide the Adjust Tab.",
                   rightArrowBounds);
    // addMenuButton shows what it adds, but the panel starts closed, when only the left arrow is
    // wanted.
    rightArrow->setVisible (false);
    addMenuButton (leftArrow, "leftArrowButton", (int) ToolBarIcon::arrowLeft, {},
                   "Click to hide/show layers and settings", leftArrowBounds);

    subToolBar = std::make_unique<SxColorComponent> ("subToolBarComp");
    subToolBar->setComponentID ("subToolBarComp");
    subToolBar->setColour (0x4D4D4DFFu);
    owner.addAndMakeVisible (*subToolBar);
    // The right edge is tied to the effect panel's left edge, so the row gets narrower as the
    // panel comes in.
    SxBoundsText::apply (*subToolBar, "0, " + juce::String (topBarHeight) + ", effectControlComponent.left, top+30");

    subToolInside = std::make_unique<juce::Component> ("subToolInsideControlComponent");
    subToolInside->setComponentID ("subToolInsideControlComponent");
    owner.addAndMakeVisible (*subToolInside);
    // In the third part "left" cancels out, leaving the panel's left edge as the right edge: with
    // the panel at 1000, this piece runs from 10 to 1000.
    SxBoundsText::apply (*subToolInside, "10, " + juce::String (topBarHeight)
                                             + ", left + effectControlComponent.left - left, top+30");

    // A child of the inner row, not of the owner, so it moves with that row and leaves the owner
    // together with it.
    toolTabs = std::make_unique<SxToolTabController> (layers);
    subToolInside->addAndMakeVisible (*toolTabs);
    SxBoundsText::apply (*toolTabs, "4, 0, left + parent.width, top + parent.height");

    // The arrows sit on the tool row.
    rightArrow->toFront (false);
    // False raises the arrow without giving it the keyboard focus.
    leftArrow->toFront (false);
}

// Undoes both links of the constructor, listener and parent, while the members still exist;
// getButtons reads them, so this cannot come after their destruction.
MainLayout::~MainLayout()
{
    for (auto* button : getButtons())
        button->removeListener (&listener);
    for (juce::Component* piece : { (juce::Component*) topBar.get(), (juce::Component*) topBarShadow.get(),
                                    (juce::Component*) presetPanel.get(), (juce::Component*) effectPanel.get(),
                                    (juce::Component*) subToolBar.get(), (juce::Component*) subToolInside.get() })
        owner.removeChildComponent (piece);
    for (auto* button : getButtons())
        owner.removeChildComponent (button);
}

// The slot owns the button, and the returned reference lasts until the slot is refilled or
// cleared. The name doubles as component ID. The icon travels as an int, so the declaration in the
// header need not mention ToolBarIcon.
SxMainMenuButton& MainLayout::addMenuButton (std::unique_ptr<SxMainMenuButton>& slot, const juce::String& name,
                                             int icon, const juce::String& description, const juce::String& tooltip,
                                             const juce::String& bounds)
{
    slot = std::make_unique<SxMainMenuButton> (name);
    slot->setComponentID (name);
    slot->setDescription (description);
    slot->setTooltip (tooltip);
    applyToolBarIcon (*slot, (ToolBarIcon) icon);
    slot->addListener (&listener);
    owner.addAndMakeVisible (*slot);
    SxBoundsText::apply (*slot, bounds);
    return *slot;
}

// The pointers are borrowed, and empty slots are left out: 14 entries normally, 12 in a host
// session. Fetch the list anew after replaceSaveButtonWithApply, which destroys one of the
// buttons.
juce::Array<juce::Button*> MainLayout::getButtons() const
{
    juce::Array<juce::Button*> buttons;
    for (juce::Button* b : { (juce::Button*) getPhoto.get(), savePhoto.get(), (juce::Button*) crop.get(),
                             (juce::Button*) zoomIn.get(), (juce::Button*) undo.get(), (juce::Button*) redo.get(),
                             (juce::Button*) zoomOut.get(), (juce::Button*) original.get(), (juce::Button*) info.get(),
                             (juce::Button*) products.get(), (juce::Button*) newsButton.get(),
                             (juce::Button*) randomize.get(), (juce::Button*) rightArrow.get(),
                             (juce::Button*) leftArrow.get() })
        if (b != nullptr)
            buttons.add (b);
    return buttons;
}

void MainLayout::replaceSaveButtonWithApply (const juce::String& tooltip)
{
    // Already a text button: only the tooltip changes, so a repeated call does not build it again.
    if (savePhoto != nullptr && dynamic_cast<juce::TextButton*> (savePhoto.get()) != nullptr)
        return savePhoto->setTooltip (tooltip);
    if (savePhoto != nullptr)
        owner.removeChildComponent (savePhoto.get());
    // The assignment destroys the old button, and references from getSaveButton go stale with it.
    // The new one does not take over the old enabled state; that comes with the next
    // applyControlState.
    savePhoto = makeApplyButton();
    savePhoto->setTooltip (tooltip);
    savePhoto->addListener (&listener);
    owner.addAndMakeVisible (*savePhoto);
    SxBoundsText::apply (*savePhoto, "15, 5, left + 130, top + 24");
}

// The two arrows are left out on purpose of this method's lists: the slide methods below enable
// and disable them. With nothing held and no image, getting a photo, info and news work; while
// held, everything set here is off, image or not.
void MainLayout::applyControlState (const ControlState& state)
{
    const bool free = ! state.held;
    const bool editing = free && state.imageLoaded;

    // Getting a photo and the links need no picture; everything that works
    // on the picture does.
    if (getPhoto != nullptr)
        getPhoto->setEnabled (free);
    for (juce::Button* b : { savePhoto.get(), (juce::Button*) crop.get(), (juce::Button*) zoomIn.get(),
                             (juce::Button*) undo.get(), (juce::Button*) redo.get(), (juce::Button*) zoomOut.get(),
                             (juce::Button*) original.get(), (juce::Button*) randomize.get() })
        if (b != nullptr)
            b->setEnabled (editing);
    for (juce::Button* b : { (juce::Button*) info.get(), (juce::Button*) newsButton.get() })
        b->setEnabled (free);
    products->setEnabled (free && state.hasProductsPage);

    // Disabling a parent component disables its children too, so one call covers all that the
    // panel contains.
    presetPanel->setEnabled (editing);
    toolTabs->setEnabled (editing);
    effectPanel->getTabs().setEnabled (editing);
}

//==============================================================================
bool MainLayout::isEffectPanelOpen() const
{
    // Judged by the present position, not by a flag: during a slide it is true as long as the
    // panel's left edge is inside the owner.
    return effectPanel->getX() < owner.getWidth();
}

// The target is relative to where the panel is now: 256 wide at x 1024, it heads for 768. It
// should therefore start from the closed position; begun halfway, it would aim too far left.
void MainLayout::beginOpeningEffectPanel (EaseComponentAnimator& animator)
{
    const auto from = effectPanel->getBounds();
    animator.animateComponent (effectPanel.get(), from.translated (-from.getWidth(), 0), 1.0f, effectPanelSlideMs,
                               false, 1.0, 1.0, EaseType::sineOut);
    SxBoundsText::apply (*rightArrow, rightArrowBounds);
    rightArrow->setEnabled (true);
    animator.fadeIn (rightArrow.get(), effectPanelSlideMs);
    // The left arrow goes at once, so it cannot be clicked again while the panel is moving.
    leftArrow->setVisible (false);
    leftArrow->setEnabled (false);
    SxBoundsText::apply (*leftArrow, leftArrowBounds);
}

// To be called when the slide has ended. The bounds text replaces the animation's fixed target, so
// the panel follows later changes of the window's size.
void MainLayout::finishOpeningEffectPanel()
{
    SxBoundsText::apply (*effectPanel, EffectPanel::openBounds);
    rightArrow->setVisible (true);
}

// The mirror of opening, and likewise relative: the panel must be fully open when this starts.
void MainLayout::beginClosingEffectPanel (EaseComponentAnimator& animator)
{
    const auto from = effectPanel->getBounds();
    animator.animateComponent (effectPanel.get(), from.translated (from.getWidth(), 0), 1.0f, effectPanelSlideMs,
                               false, 1.0, 1.0, EaseType::sineIn);
    animator.fadeOut (rightArrow.get(), effectPanelSlideMs);
    SxBoundsText::apply (*rightArrow, rightArrowBounds);
    // Still visible while it fades, but no longer clickable, so a second closing cannot begin from
    // it.
    rightArrow->setEnabled (false);
}

// Ends the closing slide. Only now does the left arrow return, so its 300 ms fade follows the 150
// ms slide instead of overlapping it.
void MainLayout::finishClosingEffectPanel (EaseComponentAnimator& animator)
{
    SxBoundsText::apply (*effectPanel, EffectPanel::closedBounds);
    rightArrow->setVisible (false);
    SxBoundsText::apply (*leftArrow, leftArrowBounds);
    leftArrow->setEnabled (true);
    // Transparent first, so the arrow does not flash up before its fade.
    leftArrow->setAlpha (0.0f);
    animator.fadeIn (leftArrow.get(), leftArrowFadeMs);
}
} // namespace quillet::app
