#include "app/PanelFlow.h"

#include "app/AboutBox.h"
#include "app/AppSettingsKeys.h"
#include "app/GenericAppComponent.h"
#include "app/MainLayout.h"
#include "app/PresetBrowserController.h"
#include "ui/Ease.h"
#include "ui/SxBoundsText.h"

namespace keys = quillet::app::settingsKeys;

namespace quillet::app
{
PanelFlow::PanelFlow (GenericAppComponent& windowToUse) : window (windowToUse) {}

PanelFlow::~PanelFlow()
{
    animator.cancelAllAnimations (false);
    preferences.reset();
    stopTimer (GenericAppComponent::effectPanelClosedTimerId);
    stopTimer (GenericAppComponent::effectPanelOpenedTimerId);
    stopTimer (GenericAppComponent::preferencesGoneTimerId);
}

void PanelFlow::restore()
{
    auto* settings = window.getSettings();
    auto* layout = window.getLayout();
    if (layout == nullptr || settings == nullptr)
        return;
    if (settings->getBoolValue (keys::effectControlComponentOpened, true) && ! layout->isEffectPanelOpen())
        openEffectPanel();
}

void PanelFlow::openEffectPanel()
{
    window.getLayout()->beginOpeningEffectPanel (animator);
    rememberEffectPanel (true);
    startTimer (GenericAppComponent::effectPanelOpenedTimerId, MainLayout::effectPanelSlideMs);
}

void PanelFlow::closeEffectPanel()
{
    window.getLayout()->beginClosingEffectPanel (animator);
    rememberEffectPanel (false);
    startTimer (GenericAppComponent::effectPanelClosedTimerId, MainLayout::effectPanelSlideMs);
}

bool PanelFlow::isEffectPanelMoving() const
{
    auto* layout = window.getLayout();
    return layout != nullptr && animator.isAnimating (&layout->getEffectPanel());
}

void PanelFlow::rememberEffectPanel (bool open)
{
    if (auto* settings = window.getSettings())
    {
        settings->setValue (keys::effectControlComponentOpened, open);
        settings->saveIfNeeded();
    }
}

void PanelFlow::toggle()
{
    auto* layout = window.getLayout();
    if (layout == nullptr)
        return;
    auto* browser = window.getPresetBrowser() != nullptr ? &window.getPresetBrowser()->getBrowser() : nullptr;
    if (isEffectPanelMoving() || (browser != nullptr && browser->isSliding()))
        return;

    const bool presetsHidden = browser != nullptr && ! browser->isShown();
    const bool effectHidden = ! layout->isEffectPanelOpen();
    if (presetsHidden || effectHidden)
    {
        if (presetsHidden)
            browser->slideIn();
        if (effectHidden)
            openEffectPanel();
        return;
    }
    if (browser != nullptr)
        browser->slideOut();
    closeEffectPanel();
}

void PanelFlow::openPreferences()
{
    if (preferences != nullptr || window.getSettings() == nullptr)
        return;

    preferences = std::make_unique<SxPreferenceComponent> (*window.getSettings(), window);
    preferences->setSize (450, 235);
    window.addAndMakeVisible (*preferences, -1);
    SxBoundsText::apply (*preferences, "(parent.width / 2) - (width / 2), -236, left+450, top+235");
    const auto from = preferences->getBounds();
    animator.animateComponent (preferences.get(), from.withY (from.getY() + from.getHeight() - 25), 1.0f,
                               GenericAppComponent::preferencesSlideMs, false, 0.5, 0.0, EaseType::backOut);
    window.showModalPanel (preferences.get(), true);
}

void PanelFlow::closePreferences()
{
    if (preferences == nullptr || preferencesClosing)
        return;

    preferencesClosing = true;
    const auto from = animator.getComponentDestination (preferences.get());
    animator.animateComponent (preferences.get(), from.withY (-from.getHeight() - 1), 1.0f,
                               GenericAppComponent::preferencesSlideMs, false, 0.5, 0.0, EaseType::backIn);
    startTimer (GenericAppComponent::preferencesGoneTimerId, GenericAppComponent::preferencesSlideMs);
}

bool PanelFlow::arePreferencesMoving() const
{
    return preferences != nullptr && animator.isAnimating (preferences.get());
}

void PanelFlow::showAbout()
{
    const auto version = juce::JUCEApplication::getInstance() != nullptr
                             ? juce::JUCEApplication::getInstance()->getApplicationVersion()
                             : juce::String (quillet::version::text);
    auto* about = new AboutBox (window.getProductName(), window.getMakerName(), version);
    window.addAndMakeVisible (about, -1);
    about->setCentrePosition (window.getLocalBounds().getCentre());
    // Centred over the picture once the panels it refers to exist.
    SxBoundsText::apply (*about, AboutBox::boundsText);
    window.adoptPiece (about);
}

void PanelFlow::timerCallback (int timerId)
{
    stopTimer (timerId);
    auto* layout = window.getLayout();
    if (timerId == GenericAppComponent::effectPanelClosedTimerId && layout != nullptr)
        layout->finishClosingEffectPanel (animator);
    else if (timerId == GenericAppComponent::effectPanelOpenedTimerId && layout != nullptr)
        layout->finishOpeningEffectPanel();
    else if (timerId == GenericAppComponent::preferencesGoneTimerId && preferences != nullptr)
    {
        // Through the modal rule, so the controls come back with it.
        animator.cancelAnimation (preferences.get(), false);
        window.dismissModalPanel (preferences.get());
        window.removeChildComponent (preferences.get());
        preferences.reset();
        preferencesClosing = false;
    }
}
} // namespace quillet::app
