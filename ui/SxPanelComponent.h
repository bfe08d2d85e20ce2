#pragma once

#include "ui/SxComponent.h"

#include <memory>

class HorizontalTileComponent;

/** A framed panel: a 27-px title strip with a centred title, a dark body
    with a sunken inset, and a 27-px footer. Without a title the body starts
    at the top; a short body leaves 10 px free above the footer.

    Call buildBackground() once after construction (subclasses do it in
    their constructors); it adds "mainContainer" with every strip and inset,
    then buildTitle(). */
class SxPanelComponent : public SxComponent
{
public:
    SxPanelComponent (bool noTitle, bool shortBody);
    ~SxPanelComponent() override;

    /** Stores the title, and shows it when the title label exists. */
    void setTitle (const juce::String& text);
    const juce::String& getTitle() const noexcept { return title; }

    virtual void buildBackground();
    virtual void buildTitle (juce::Component& container);

    bool hasNoTitle() const noexcept { return noTitle; }
    bool hasShortBody() const noexcept { return shortBody; }
    /** "SxPanelComponentTitleLabel", or null without a title or before building. */
    juce::Label* getTitleLabel() const noexcept { return titleLabel.get(); }
    juce::Component* getMainContainer() const noexcept { return mainContainer.get(); }

    static constexpr int stripHeight = 27;

protected:
    /** Makes the title strip; dialogs use one stretched image instead. */
    virtual std::unique_ptr<juce::Component> makeTitleStrip();

    /** Keeps a built piece alive with the panel. */
    template <typename T>
    T& keep (std::unique_ptr<T> piece)
    {
        auto& ref = *piece;
        pieces.push_back (std::move (piece));
        return ref;
    }

private:
    const bool noTitle;
    const bool shortBody;
    juce::String title;
    std::unique_ptr<juce::Component> mainContainer;
    std::unique_ptr<juce::Label> titleLabel;
    std::vector<std::unique_ptr<juce::Component>> pieces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SxPanelComponent)
};

/** The frame of every dialog: a panel whose title strip is one stretched
    image. */
class SxDialogPanelComponent : public SxPanelComponent
{
public:
    SxDialogPanelComponent (bool noTitle = false, bool shortBody = false);

protected:
    std::unique_ptr<juce::Component> makeTitleStrip() override;
};
