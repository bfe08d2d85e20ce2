#include "ui/SxCallOutBox.h"

#include "ui/SxModalHost.h"

/** Draws the bubble for every call-out box; the box's own opacity is read
    from the box. */
class SxCallOutBox::BoxLookAndFeel : public juce::LookAndFeel_V2,
                                     private juce::DeletedAtShutdown
{
public:
    // Created on first use and deleted by JUCE at shutdown; the destructor clears the pointer so
    // that it never dangles.
    static BoxLookAndFeel& get()
    {
        if (instance == nullptr)
            instance = new BoxLookAndFeel();
        return *instance;
    }

    ~BoxLookAndFeel() override
    {
        if (instance == this)
            instance = nullptr;
    }

    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& outline, juce::Image&) override
    {
        const auto* sxBox = dynamic_cast<SxCallOutBox*> (&box);
        const float opacity = sxBox != nullptr ? sxBox->backgroundOpacity : 1.0f;
        // The box's opacity scales only the fill; the outline keeps its own alpha of 0.8.
        g.setColour (juce::Colour::greyLevel (0.23f).withMultipliedAlpha (opacity));
        g.fillPath (outline);
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.strokePath (outline, juce::PathStrokeType (2.0f));
    }

private:
    static inline BoxLookAndFeel* instance = nullptr;
};

SxCallOutBox::SxCallOutBox (juce::Component& contentComponent, juce::Rectangle<int> area, juce::Component* parent, bool arrow)
    : juce::CallOutBox (contentComponent, area, parent), content (contentComponent)
{
    setLookAndFeel (&BoxLookAndFeel::get());

    if (! arrow)
        setArrowSize (0.0f);
}

SxCallOutBox::~SxCallOutBox()
{
    setLookAndFeel (nullptr);
}

bool SxCallOutBox::hitTest (int x, int y)
{
    bool clicksOnBox = true, clicksOnContent = true;
    getInterceptsMouseClicks (clicksOnBox, clicksOnContent);
    return clicksOnBox && juce::CallOutBox::hitTest (x, y);
}

void SxCallOutBox::showModally()
{
    if (auto* host = SxModalHost::getCurrent())
        host->showModalPanel (this, false);
    else
        enterModalState (false, nullptr, false);
}

void SxCallOutBox::endModally()
{
    dismissCallback = nullptr;
    if (! isCurrentlyModal (false))
        return;
    if (auto* host = SxModalHost::getCurrent())
        host->dismissModalPanel (this);
    else
        exitModalState (0);
}

// The order matters: the box leaves the modal state, hides, and only then tells its callback. The
// callback pointer is cleared before the call, so a second dismissal notifies nobody.
void SxCallOutBox::inputAttemptWhenModal()
{
    dismissed = true;

    auto* host = SxModalHost::getCurrent();

    if (host != nullptr && host->isBusyWithModalOperation())
        return;

    if (host != nullptr)
        host->dismissModalPanel (this);
    else
        exitModalState (0);

    setVisible (false);

    // The callback usually deletes this box: nothing may touch it afterwards.
    if (auto* told = std::exchange (dismissCallback, nullptr))
        told->controlChanged (this);
}

bool SxCallOutBox::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        inputAttemptWhenModal();
        // The box may already be deleted here, so no member is read after the dismissal.
        return true;
    }

    return false;
}

// Accepts the document view itself and anything nested in it; without a host or a view, every
// target stays blocked.
bool SxCallOutBox::canModalEventBeSentToComponent (const juce::Component* target)
{
    if (! allowDocumentClicks || target == nullptr)
        return false;

    auto* host = SxModalHost::getCurrent();
    auto* view = host != nullptr ? host->getDocumentView() : nullptr;
    return view != nullptr && (target == view || view->isParentOf (target));
}
