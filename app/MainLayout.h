#pragma once

#include "app/EffectPanel.h"
#include "ui/SxColorComponent.h"
#include "ui/SxMainMenuButton.h"
#include "ui/SxNotifyButton.h"
#include "ui/SxToolTabController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EaseComponentAnimator;
class LayerManager;

namespace quillet::app
{
/** What may be used at a moment, as the main component decides it. */
struct ControlState
{
    bool imageLoaded = false;
    /** A modal panel or a tool mode holds the controls. */
    bool held = false;
    /** The maker's web page is known. */
    bool hasProductsPage = false;
};

/** The furniture of the main window: the top bar and its buttons, the
    effect panel with its arrows, the tool row and the preset panel's place.
    It adds everything to the main component (the owner) and places it by
    bounds texts, so the pieces follow each other when the window or a
    panel moves. Buttons report to the listener given. */
class MainLayout
{
public:
    static constexpr int topBarHeight = 33;
    /** The preset browser's height with a single effect category. */
    static constexpr int presetPanelHeight = 155;
    static constexpr int effectPanelSlideMs = 150;
    static constexpr int leftArrowFadeMs = 300;
    static constexpr const char* rightArrowBounds = "parent.width - 256 - 33, 33, left + 41, top + 30";
    static constexpr const char* leftArrowBounds = "parent.width - 35, 33, left + 41, top + 30";
    static constexpr const char* documentViewBounds =
        "0, subToolBarComp.height + subToolBarComp.top, left + effectControlComponent.left - left + 1, "
        "top + presetControlComponent.top - top + 1";

    MainLayout (juce::Component& owner, bool hostSession, juce::Button::Listener& listener, LayerManager* layers);
    ~MainLayout();

    /** Enables each control for the state given. */
    void applyControlState (const ControlState& state);

    // The effect panel's slide (the owner's timers finish each move).
    bool isEffectPanelOpen() const;
    void beginOpeningEffectPanel (EaseComponentAnimator& animator);
    void finishOpeningEffectPanel();
    void beginClosingEffectPanel (EaseComponentAnimator& animator);
    void finishClosingEffectPanel (EaseComponentAnimator& animator);

    EffectPanel& getEffectPanel() noexcept { return *effectPanel; }
    SxToolTabController& getToolTabs() noexcept { return *toolTabs; }
    juce::Component& getPresetPanel() noexcept { return *presetPanel; }
    SxNotifyButton& getNewsButton() noexcept { return *newsButton; }
    /** The get-photo button, or null in a host session. */
    juce::Button* getPhotoButton() const noexcept { return getPhoto.get(); }
    juce::Button& getSaveButton() noexcept { return *savePhoto; }
    /** A session that turned into a host's (Photos): the save button gives
        way to the text button "Apply to Photo" with this tooltip. */
    void replaceSaveButtonWithApply (const juce::String& tooltip);
    /** Every button of the top bar and the two arrows. */
    juce::Array<juce::Button*> getButtons() const;

private:
    SxMainMenuButton& addMenuButton (std::unique_ptr<SxMainMenuButton>& slot, const juce::String& name,
                                     int icon, const juce::String& description, const juce::String& tooltip,
                                     const juce::String& bounds);

    juce::Component& owner;
    juce::Button::Listener& listener;

    std::unique_ptr<SxColorComponent> topBar;
    std::unique_ptr<juce::ImageComponent> topBarShadow;
    std::unique_ptr<SxMainMenuButton> getPhoto, crop, zoomIn, undo, redo, zoomOut, original, info, products,
        randomize, rightArrow, leftArrow;
    std::unique_ptr<juce::Button> savePhoto;
    std::unique_ptr<SxNotifyButton> newsButton;
    std::unique_ptr<SxColorComponent> presetPanel;
    std::unique_ptr<EffectPanel> effectPanel;
    std::unique_ptr<SxColorComponent> subToolBar;
    std::unique_ptr<juce::Component> subToolInside;
    std::unique_ptr<SxToolTabController> toolTabs;

    JUCE_DECLARE_NON_COPYABLE (MainLayout)
};
} // namespace quillet::app
