/*
 * Fills a horizontal strip with one group of components for each preset in a folder and turns
 * clicks and hovers into calls on the callback. Everything on show comes from rebuild(), which
 * reads the folder and the favourites, places the items through addItem() and then asks for looks.
 * A look is used at once when lookFor() returns a valid one, or later through showLook(). Delete
 * mode changes the badges in place, and leaving it schedules a rebuild by timer. A rebuild
 * destroys all the buttons, so code that may cause one must not touch an item afterwards.
 */
#include "app/PresetImageList.h"

#include "app/PresetBrowserIcons.h"
#include "app/PresetImageButtonHoverOverComponent.h"
#include "app/PresetLookRenderer.h"
#include "presets/PresetStore.h"
#include "presets/SxSettingsFile.h"
#include "ui/SxCallOutBox.h"
#include "ui/SxLabel.h"
#include "ui/SxModalHost.h"

namespace icons = quillet::app::presetIcons;

namespace
{
    constexpr int deleteButtonSize = 29;
    constexpr int badgeSize = 23;
    constexpr int labelWidth = 85;
    constexpr int thumbnailTop = 5;

    /** Thumbnails are JPEG pictures; anything else in their place (a preset
        folder may hold files from anywhere) is not handed to a decoder. */
    juce::Image decodeJpeg (const void* data, size_t size)
    {
        // The stream reads the caller's memory without copying it, so the data must stay alive
        // until the decoding is done.
        juce::MemoryInputStream in (data, size, false);
        juce::JPEGImageFormat jpeg;
        if (! jpeg.canUnderstand (in))
            return {};
        // The format check has already read from the stream, so decoding has to start again from
        // the first byte.
        in.setPosition (0);
        return jpeg.decodeImage (in);
    }

    /** The ".jpg" of the preset's name; else the picture inside a VER3
        file; else none. */
    juce::Image pictureFor (const juce::File& preset, const juce::Array<juce::File>& pictures)
    {
        constexpr juce::int64 largestThumbnailFile = 4 * 1024 * 1024;
        const auto name = preset.getFileNameWithoutExtension();
        for (const auto& picture : pictures)
            if (picture.getFileNameWithoutExtension() == name)
            {
                // The size is checked before loading, so a file over 4 MiB (4194304 bytes) is
                // never read into memory. A picture that matches by name settles the matter: if it
                // is too large, unreadable or not a JPEG, the result is no picture, and the
                // embedded one is not tried.
                juce::MemoryBlock bytes;
                if (picture.getSize() > largestThumbnailFile || ! picture.loadFileAsData (bytes))
                    return {};
                return decodeJpeg (bytes.getData(), bytes.getSize());
            }
        const auto embedded = SxSettingsFile::readThumbnail (preset);
        if (embedded.isEmpty())
            return {};
        return decodeJpeg (embedded.getData(), embedded.getSize());
    }
} // namespace

//==============================================================================
PresetImageListButton::PresetImageListButton (int index, const juce::File& presetFile)
    : SxScaleToFillImageButton (juce::String (index)), preset (presetFile)
{
}

void PresetImageListButton::mouseEnter (const juce::MouseEvent& event)
{
    SxScaleToFillImageButton::mouseEnter (event);
    if (auto* list = findParentComponentOfClass<PresetImageList>())
    {
        // The button finds its list through its parents, so it needs no pointer to it. Entering
        // again restarts the ten seconds.
        list->showHoverPreview (*this);
        startTimer (hoverPreviewTimerId, hoverPreviewMs);
    }
}

void PresetImageListButton::timerCallback (int timerId)
{
    // A MultiTimer repeats until it is stopped, so this makes it fire once. Passing this button to
    // the list leaves a preview alone that by now belongs to another thumbnail.
    stopTimer (timerId);
    if (timerId == hoverPreviewTimerId)
        if (auto* list = findParentComponentOfClass<PresetImageList>())
            list->closeHoverPreview (this);
}

void PresetImageListButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    g.setOpacity (highlighted || down ? 1.0f : 0.9f);
    // fillDestination keeps the proportions and crops whatever overhangs, so a picture that is not
    // square still covers the thumbnail. Without a picture a grey square stands in and keeps the
    // preset clickable.
    if (const auto image = getNormalImage(); image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
    else
    {
        g.setColour (juce::Colour (70, 70, 70));
        g.fillRect (getLocalBounds());
    }
    if (down)
        g.fillAll (juce::Colours::black.withAlpha (0.2f));
}

//==============================================================================
PresetImageList::PresetImageList (PresetImageListCallback& listCallback) : callback (listCallback)
{
    setName ("presetImageList");
    setComponentID ("presetImageList");
}

PresetImageList::~PresetImageList()
{
    // Fades are stopped and the preview box is taken off its host while the members they use still
    // exist.
    animator.cancelAllAnimations (false);
    closeHoverPreview();
}

void PresetImageList::showHoverPreview (PresetImageListButton& button)
{
    closeHoverPreview();
    auto* host = SxModalHost::getCurrent() != nullptr ? SxModalHost::getCurrent()->getHostComponent() : nullptr;
    // When no look is ready, the thumbnail's own picture fills in. Once the large look arrives,
    // showLook() calls this method again and the box is recreated with it.
    auto picture = callback.lookFor (button.getPreset(), PresetLookRenderer::hoverSide, true);
    if (! picture.isValid())
        picture = button.getNormalImage();
    if (host == nullptr || ! picture.isValid() || ! callback.areHoverPreviewsOn() || ! button.isShowing())
        return;

    // The box is built around a reference to the content, so the content is created first and must
    // outlive it.
    hoverContent = std::make_unique<PresetImageButtonHoverOverComponent> (button.getPreset().getFileNameWithoutExtension(), picture);
    // Shown beside the strip, never modal and never in the way of the pointer.
    hoverBox = std::make_unique<SxCallOutBox> (*hoverContent, host->getLocalArea (&button, button.getLocalBounds()), host);
    hoverBox->setInterceptsMouseClicks (false, false);
    hoverBox->setVisible (true);
    // Set only when a box is really open, so closeHoverPreview() and showLook() can tell whose
    // preview it is.
    hoverButton = &button;
}

void PresetImageList::closeHoverPreview (const PresetImageListButton* ofButton)
{
    if (ofButton != nullptr && hoverButton.getComponent() != ofButton)
        return;
    // The box goes before the content it refers to.
    hoverBox.reset();
    hoverContent.reset();
    hoverButton = nullptr;
}

int PresetImageList::innerWidth (int itemCount, int height)
{
    // The height left after the label and 13 pixels of margin gives the square's side, never below
    // 1. At height 200 that is 200 - 39 - 13 = 148, so three items need 15 + 444 + 5 = 464 pixels.
    // rebuild() repeats this formula for itemSize, and the two must agree or the last item no
    // longer ends one spacing before the edge.
    const int size = juce::jmax (1, height - labelHeight - 13);
    return itemCount * spacing + itemCount * size + spacing;
}

void PresetImageList::rebuild()
{
    // Fades, the pending rebuild and the preview all belong to the old items, so they end before
    // those are destroyed.
    animator.cancelAllAnimations (false);
    stopTimer (rebuildAfterDeleteModeTimerId);
    closeHoverPreview();
    items.clear();

    presets = PresetStore::listPresets (effectFolder);
    const auto pictures = PresetStore::listThumbnails (effectFolder);
    favourites = callback.loadFavourites();
    itemSize = juce::jmax (1, getHeight() - labelHeight - 13);

    // Favourites lead, each group in the sorted order.
    juce::Array<int> order;
    // The first pass takes the favourites, the second the rest. With presets A, B, C, D and C a
    // favourite, the order becomes 2, 0, 1, 3. The buttons keep these indexes as their names, not
    // their positions in the strip.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < presets.size(); ++i)
            if (favourites.contains (presets[i].getFileNameWithoutExtension()) == (pass == 0))
                order.add (i);

    int x = spacing;
    for (int index : order)
    {
        addItem (index, presets[index], x, pictures);
        x += itemSize + spacing;
    }

    // The frame is created once and kept across rebuilds. A button can only be clicked after this
    // has run, which is why thumbnailClicked() uses the frame without a null check.
    if (selectionFrame == nullptr)
    {
        selectionFrame = std::make_unique<WhiteTurquoiseThickBorderComponent> ("borderImageComp");
        addChildComponent (*selectionFrame);
    }
    selectionFrame->setVisible (false);
    selectionFrame->setSize (itemSize, itemSize);
    // The selection is remembered as a file, not as a button, so it survives the new items. If
    // that file has been deleted, the frame stays hidden.
    if (auto* item = itemFor (selectedPreset.getFileNameWithoutExtension());
        item != nullptr && selectedPreset.existsAsFile())
    {
        selectionFrame->setBounds (item->button->getBounds());
        selectionFrame->setVisible (true);
        // The new items were added after a kept frame and would otherwise cover it.
        selectionFrame->toFront (false);
    }

    // The width is set before the looks are requested, because requestLooks() falls back on the
    // list's own bounds.
    setSize (innerWidth ((int) order.size(), getHeight()), getHeight());
    requestLooks();
}

int PresetImageList::lookSide() const
{
    auto scale = (double) juce::Desktop::getInstance().getGlobalScaleFactor();
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        scale *= display->scale;
    // Looks are made for physical pixels: a side of 148 at a global scale of 1 on a display with
    // scale 2 gives 296.
    return juce::jmax (1, juce::roundToInt (itemSize * scale));
}

void PresetImageList::requestLooks()
{
    // The part of the strip the scroller shows, in the list's coordinates.
    juce::Rectangle<int> shown = getLocalBounds();
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (parent->getName() == "scrollerParent")
            shown = getLocalArea (parent, parent->getLocalBounds());

    const int side = lookSide();
    // The first pass asks for the thumbnails that touch the visible part, the second for the
    // others. An invalid result leaves the present picture in place.
    for (int pass = 0; pass < 2; ++pass)
        for (auto& item : items)
            if (item.button->getBounds().intersects (shown) == (pass == 0))
                if (const auto look = callback.lookFor (item.button->getPreset(), side, false); look.isValid())
                    item.button->setImage (look);
}

void PresetImageList::showLook (const juce::File& preset, int side, const juce::Image& look)
{
    auto* button = getButtonFor (preset.getFileNameWithoutExtension());
    // The strip may have been rebuilt since the request. The lookup goes by name alone, so the
    // full path is compared too, in case a file with the same name and another extension or folder
    // is found.
    if (button == nullptr || button->getPreset() != preset)
        return;
    // A look requested at an earlier item size or display scale no longer matches and is not shown
    // on the thumbnail.
    if (side == lookSide())
        button->setImage (look);
    if (side == PresetLookRenderer::hoverSide && hoverButton.getComponent() == button)
        showHoverPreview (*button);
}

void PresetImageList::addItem (int index, const juce::File& preset, int x, const juce::Array<juce::File>& pictures)
{
    const auto name = preset.getFileNameWithoutExtension();
    const int top = thumbnailTop;
    Item item;

    // Later children lie on top, so the order here matters: shadow, thumbnail, label, then the
    // badges, which must be above the thumbnail to receive their clicks.
    item.shadow = std::make_unique<juce::ImageComponent> ("presetShadow");
    item.shadow->setImage (icons::shadow (itemSize + 6));
    item.shadow->setInterceptsMouseClicks (false, false);
    item.shadow->setBounds (x - 3, top - 1, itemSize + 6, itemSize + 6);
    addAndMakeVisible (*item.shadow);

    item.button = std::make_unique<PresetImageListButton> (index, preset);
    if (const auto picture = pictureFor (preset, pictures); picture.isValid())
        item.button->setImage (picture);
    item.button->setTooltip (name);
    item.button->setBounds (x, top, itemSize, itemSize);
    item.button->addListener (this);
    addAndMakeVisible (*item.button);

    item.label = std::make_unique<SxLabel> ("presetLabel", name);
    item.label->setFont (juce::Font (13.0f));
    item.label->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    item.label->setJustificationType (juce::Justification::centred);
    item.label->setMinimumHorizontalScale (0.7f);
    item.label->setInterceptsMouseClicks (false, false);
    // The label is centred under the thumbnail whatever its size: for a side of 148 it starts at x
    // + 74 - 42 = x + 32.
    item.label->setBounds (x + itemSize / 2 - labelWidth / 2, top + itemSize, labelWidth, labelHeight);
    addAndMakeVisible (*item.label);

    item.deleteButton = std::make_unique<juce::ImageButton> ("presetDeleteButton");
    icons::apply (*item.deleteButton, icons::Glyph::deleteBadge, deleteButtonSize, deleteButtonSize);
    item.deleteButton->setTooltip ("Permanently deletes this preset");
    item.deleteButton->setBounds (x + juce::roundToInt (0.05 * itemSize), top + 2, deleteButtonSize, deleteButtonSize);
    item.deleteButton->addListener (this);
    addChildComponent (*item.deleteButton);
    // Taken from the current mode, so a rebuild during delete mode brings the delete buttons back.
    item.deleteButton->setVisible (deleteMode);

    const bool favourite = favourites.contains (name);
    item.favouriteButton = std::make_unique<juce::ImageButton> ("presetFavouriteButton");
    applyFavouriteFace (*item.favouriteButton, favourite);
    item.favouriteButton->setTooltip ("Moves this preset to the beginning");
    item.favouriteButton->setBounds (x + juce::roundToInt (0.65 * itemSize), top + 5, badgeSize, badgeSize);
    item.favouriteButton->addListener (this);
    addChildComponent (*item.favouriteButton);
    item.favouriteButton->setVisible (favourite || deleteMode);

    if (preset.getFileExtension() == PresetStore::layerPresetExtension)
    {
        item.layerBadge = std::make_unique<juce::ImageComponent> ("presetLayerBadge");
        item.layerBadge->setImage (icons::face (icons::Glyph::layerBadge, badgeSize, badgeSize));
        item.layerBadge->setInterceptsMouseClicks (false, false);
        // This is the same corner as the delete button, so only one of the two is meant to be seen
        // at a time.
        item.layerBadge->setBounds (x + juce::roundToInt (0.05 * itemSize) + 2, top + 5, badgeSize, badgeSize);
        addChildComponent (*item.layerBadge);
        item.layerBadge->setVisible (! deleteMode);
    }

    // The components are held by pointer, so they keep their addresses when the vector grows. The
    // parent's child list depends on that.
    items.push_back (std::move (item));
}

void PresetImageList::applyFavouriteFace (juce::ImageButton& button, bool favourite)
{
    icons::apply (button, favourite ? icons::Glyph::favouriteOn : icons::Glyph::favouriteOff, badgeSize, badgeSize);
}

void PresetImageList::setDeleteMode (bool on)
{
    if (on == deleteMode)
        return;
    deleteMode = on;
    for (auto& item : items)
    {
        const bool favourite = favourites.contains (item.button->getPreset().getFileNameWithoutExtension());
        if (on)
        {
            animator.fadeIn (item.deleteButton.get(), fadeMs);
            item.favouriteButton->setVisible (true);
            if (item.layerBadge != nullptr)
                animator.fadeOut (item.layerBadge.get(), fadeMs);
        }
        else
        {
            animator.fadeOut (item.deleteButton.get(), fadeMs);
            if (item.layerBadge != nullptr)
                animator.fadeIn (item.layerBadge.get(), fadeMs);
            item.favouriteButton->setVisible (favourite);
        }
    }
    // Leaving delete mode shows the favourites' new order.
    if (! on)
        startTimer (rebuildAfterDeleteModeTimerId, rebuildAfterDeleteModeMs);
}

juce::Array<juce::File> PresetImageList::getShownPresets() const
{
    juce::Array<juce::File> shown;
    for (const auto& item : items)
        shown.add (item.button->getPreset());
    return shown;
}

const PresetImageList::Item* PresetImageList::itemFor (const juce::String& presetName) const
{
    // Names are compared without extension, and the first match in shown order wins. The pointer
    // is valid only until the next rebuild.
    for (const auto& item : items)
        if (item.button->getPreset().getFileNameWithoutExtension() == presetName)
            return &item;
    return nullptr;
}

PresetImageListButton* PresetImageList::getButtonFor (const juce::String& presetName) const
{
    const auto* item = itemFor (presetName);
    return item != nullptr ? item->button.get() : nullptr;
}

juce::Button* PresetImageList::getFavouriteButtonFor (const juce::String& presetName) const
{
    const auto* item = itemFor (presetName);
    return item != nullptr ? item->favouriteButton.get() : nullptr;
}

juce::Button* PresetImageList::getDeleteButtonFor (const juce::String& presetName) const
{
    const auto* item = itemFor (presetName);
    return item != nullptr ? item->deleteButton.get() : nullptr;
}

void PresetImageList::thumbnailClicked (PresetImageListButton& button)
{
    // Outside delete mode, clicks during a running fade are ignored, so quick clicks do not apply
    // several presets in a row. In delete mode a click is always taken: it leaves the mode and
    // selects the preset.
    if (animator.isAnimating() && ! deleteMode)
        return;
    if (deleteMode)
        setDeleteMode (false);
    // Stored before the callback and before any scheduled rebuild, which places the frame from
    // this value.
    selectedPreset = button.getPreset();
    // A fade still running on the frame is dropped, and the frame is moved while hidden, so it
    // fades in at the new place.
    animator.cancelAnimation (selectionFrame.get(), false);
    selectionFrame->setBounds (button.getBounds());
    selectionFrame->setVisible (false);
    animator.fadeIn (selectionFrame.get(), fadeMs);
    callback.presetClicked (button.getPreset());
}

void PresetImageList::buttonClicked (juce::Button* clicked)
{
    for (auto& item : items)
    {
        if (clicked == item.button.get())
            return thumbnailClicked (*item.button);

        if (clicked == item.favouriteButton.get())
        {
            if (! callback.isEditingAllowed())
                return;
            const auto name = item.button->getPreset().getFileNameWithoutExtension();
            // Only the stored list and the face change here. The thumbnail moves to its new place
            // when rebuild() next sorts the strip.
            PresetStore::toggleFavourite (favourites, name);
            applyFavouriteFace (*item.favouriteButton, favourites.contains (name));
            callback.saveFavourites (favourites);
            return;
        }

        if (clicked == item.deleteButton.get())
        {
            if (! callback.isEditingAllowed())
                return;
            // This is a copy, since auto drops the reference. The original lives inside the button
            // and would go with it.
            const auto preset = item.button->getPreset();
            // The callback rebuilds this list, which deletes the button.
            callback.deleteRequested (preset);
            // Returning at once is required, because the loop would otherwise go on over items
            // that have been replaced.
            return;
        }
    }
}

void PresetImageList::timerCallback (int timerId)
{
    stopTimer (timerId);
    if (timerId == rebuildAfterDeleteModeTimerId)
        rebuild();
}
