#pragma once

#include "app/PresetImageListCallback.h"
#include "ui/EaseComponentAnimator.h"
#include "ui/SxScaleToFillImageButton.h"
#include "ui/WhiteTurquoiseThickBorderComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PresetImageButtonHoverOverComponent;
class SxCallOutBox;
class SxLabel;

/** One thumbnail: named by the index of its preset in the sorted list. It
    draws at 90 % opacity, fully while the mouse is over it or it is down. */
class PresetImageListButton : public SxScaleToFillImageButton,
                              public juce::MultiTimer
{
public:
    /** Id of the one-shot timer that ends this thumbnail's hover preview. */
    static constexpr int hoverPreviewTimerId = 1;
    static constexpr int hoverPreviewMs = 10000;

    PresetImageListButton (int index, const juce::File& preset);
    const juce::File& getPreset() const noexcept { return preset; }
    void timerCallback (int timerId) override;
    void mouseEnter (const juce::MouseEvent&) override;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    juce::File preset;
};

/** The thumbnails of one effect folder as a horizontal strip: favourites
    first, then the rest, each in natural order of their names. */
class PresetImageList : public juce::Component,
                        public juce::Button::Listener,
                        public juce::MultiTimer
{
public:
    static constexpr int labelHeight = 39;
    static constexpr int spacing = 5;
    static constexpr int fadeMs = 300;
    static constexpr int rebuildAfterDeleteModeTimerId = 200;
    static constexpr int rebuildAfterDeleteModeMs = 350;

    explicit PresetImageList (PresetImageListCallback& callback);
    ~PresetImageList() override;

    /** The folder whose presets are shown; rebuild() reads it. */
    void setFolder (const juce::File& folder) { effectFolder = folder; }
    const juce::File& getFolder() const noexcept { return effectFolder; }

    /** Reads the folder and recreates every item; the width follows. */
    void rebuild();
    /** The width the items need for the given height. */
    static int innerWidth (int itemCount, int height);
    int getItemSize() const noexcept { return itemSize; }

    /** The enlarged thumbnail in a call-out box at the button; the one
        shown before closes. Nothing unless the callback has them on. */
    void showHoverPreview (PresetImageListButton& button);
    /** Closes the hover preview (of that button only, when one is given). */
    void closeHoverPreview (const PresetImageListButton* ofButton = nullptr);
    PresetImageButtonHoverOverComponent* getHoverPreview() const noexcept { return hoverContent.get(); }

    /** The side of a thumbnail in screen pixels (its size times the scale). */
    int lookSide() const;
    /** Asks for every thumbnail's look on the photo, the visible ones first;
        kept looks show at once. */
    void requestLooks();
    /** A look arrived: the thumbnail (or the hover preview) of that preset shows it. */
    void showLook (const juce::File& preset, int side, const juce::Image& look);

    void setDeleteMode (bool on);
    void toggleDeleteMode() { setDeleteMode (! deleteMode); }
    bool isDeleteMode() const noexcept { return deleteMode; }

    // What is shown, for the browser and the tests.
    int getNumItems() const noexcept { return (int) items.size(); }
    /** The presets in the order they are shown, left to right. */
    juce::Array<juce::File> getShownPresets() const;
    PresetImageListButton* getButtonFor (const juce::String& presetName) const;
    juce::Button* getFavouriteButtonFor (const juce::String& presetName) const;
    juce::Button* getDeleteButtonFor (const juce::String& presetName) const;
    juce::Component* getSelectionFrame() const noexcept { return selectionFrame.get(); }
    const juce::StringArray& getFavourites() const noexcept { return favourites; }

    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerId) override;

private:
    struct Item
    {
        std::unique_ptr<juce::ImageComponent> shadow;
        std::unique_ptr<PresetImageListButton> button;
        std::unique_ptr<SxLabel> label;
        std::unique_ptr<juce::ImageButton> deleteButton, favouriteButton;
        std::unique_ptr<juce::ImageComponent> layerBadge;
    };

    void addItem (int index, const juce::File& preset, int x, const juce::Array<juce::File>& pictures);
    void applyFavouriteFace (juce::ImageButton& button, bool favourite);
    const Item* itemFor (const juce::String& presetName) const;
    void thumbnailClicked (PresetImageListButton& button);

    PresetImageListCallback& callback;
    EaseComponentAnimator animator;
    juce::File effectFolder;
    juce::Array<juce::File> presets;
    juce::StringArray favourites;
    std::vector<Item> items;
    std::unique_ptr<WhiteTurquoiseThickBorderComponent> selectionFrame;
    juce::File selectedPreset;
    std::unique_ptr<PresetImageButtonHoverOverComponent> hoverContent;
    std::unique_ptr<SxCallOutBox> hoverBox;
    juce::Component::SafePointer<PresetImageListButton> hoverButton;
    int itemSize = 0;
    bool deleteMode = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImageList)
};
