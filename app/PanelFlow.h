#pragma once

#include "ui/EaseComponentAnimator.h"
#include "ui/SxPreferenceComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class GenericAppComponent;

namespace quillet::app
{
/** The window's sliding pieces: the effect panel (open or closed, as the
    settings remember), Hide Panels for both panels, the preferences that
    drop in from above, and the about box. */
class PanelFlow : private juce::MultiTimer
{
public:
    explicit PanelFlow (GenericAppComponent& window);
    ~PanelFlow() override;

    /** Opens the effect panel if the user left it open last time. */
    void restore();
    void openEffectPanel();
    void closeEffectPanel();
    bool isEffectPanelMoving() const;
    /** Shows both panels when either is hidden, else hides both. Ignored
        while either panel is still moving. */
    void toggle();

    /** Drops the preferences in from above; nothing while they show. */
    void openPreferences();
    /** Slides them away; they go once the slide has ended. */
    void closePreferences();
    bool arePreferencesMoving() const;
    SxPreferenceComponent* getPreferences() const noexcept { return preferences.get(); }

    /** "aboutBox", closed by the next click outside it. */
    void showAbout();

private:
    void timerCallback (int timerId) override;
    void rememberEffectPanel (bool open);

    GenericAppComponent& window;
    EaseComponentAnimator animator;
    std::unique_ptr<SxPreferenceComponent> preferences;
    bool preferencesClosing = false;
};
} // namespace quillet::app
