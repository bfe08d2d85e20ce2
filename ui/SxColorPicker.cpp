/*
 * Implements a colour swatch button that opens a selector and passes on the colour chosen there.
 * Changes in the selector and colours sampled from the document both go through setColour, which
 * updates the channels, the bound word and, with live updates, the callback. The ways of closing
 * meet in closeSelector, which tears everything down and reports the final colour if it changed.
 * The selector sits directly in a call-out box or, with fullWindow, in a titled panel.
 */
#include "ui/SxColorPicker.h"

#include "ui/ColorHistoryAddon.h"
#include "ui/SxBoundsText.h"
#include "ui/SxColorWord.h"
#include "ui/SxControlImages.h"
#include "ui/SxModalHost.h"
#include "ui/SxRoundedComponent.h"

namespace
{
// Null when there is no host or the host does not keep a colour history; closing then skips the
// history.
ColorHistoryAddon* currentColorHistory()
{
    return dynamic_cast<ColorHistoryAddon*> (SxModalHost::getCurrent());
}

juce::Component* hostComponent()
{
    auto* host = SxModalHost::getCurrent();
    return host != nullptr ? host->getHostComponent() : nullptr;
}
} // namespace

SxColorPicker::SxColorPicker (const juce::String& name, SxColorPickerCallback* pickerCallback, bool alphaUsed)
    : juce::Button (name), useAlpha (alphaUsed), callback (pickerCallback)
{
}

SxColorPicker::~SxColorPicker()
{
    // Closing here would call back into an owner that may be half gone.
    callback = nullptr;
    // Also keeps closeSelector from writing to the colour history, so it only takes the open parts
    // down.
    changed = false;
    closeSelector();
}

juce::Colour SxColorPicker::currentColour() const
{
    return juce::Colour (red, green, blue, useAlpha ? alpha : (uint8_t) 255);
}

// Alpha sits in the lowest byte, then red, green and blue: red 0x12, green 0x34, blue 0x56 at full
// alpha give 0x563412FF.
uint32_t SxColorPicker::getColorWord() const noexcept
{
    return (uint32_t) (useAlpha ? alpha : 0xff) | ((uint32_t) red << 8) | ((uint32_t) green << 16) | ((uint32_t) blue << 24);
}

// Loads a colour silently: neither the callback nor the bound word is touched, and it does not
// count as a change by the user.
void SxColorPicker::setColorWord (uint32_t word)
{
    alpha = (uint8_t) (word & 0xff);
    red = (uint8_t) ((word >> 8) & 0xff);
    green = (uint8_t) ((word >> 16) & 0xff);
    blue = (uint8_t) ((word >> 24) & 0xff);
    repaint();
}

void SxColorPicker::updateFromModel()
{
    if (boundWord != nullptr)
        setColorWord (*boundWord);
}

void SxColorPicker::setOutlineColour (juce::Colour colour)
{
    outlineColour = colour;
    repaint();
}

void SxColorPicker::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const auto area = getLocalBounds();

    if (useAlpha)
    {
        // The checkerboard shows through wherever the colour is translucent.
        g.fillCheckerBoard (area.toFloat(), 2.0f, 2.0f, juce::Colours::black, juce::Colours::white);
        g.setColour (currentColour());
    }
    else
    {
        g.setColour (currentColour().withAlpha ((uint8_t) 255));
    }
    g.fillRect (area);

    if (isDown)
        g.fillAll (juce::Colour::greyLevel (0.2f).withAlpha (0.35f));
    else if (isOver)
        g.fillAll (juce::Colours::white.withAlpha (0.35f));

    g.setColour (juce::Colours::black);
    g.drawRect (area.reduced (1), 1);
    g.setColour (outlineColour);
    g.drawRect (area, 1);
}

void SxColorPicker::clicked()
{
    openSelector();
}

void SxColorPicker::openSelector()
{
    // A click while the selector is open does nothing.
    if (selector != nullptr)
        return;

    changed = false;
    selector = std::make_unique<SxColorSelector> (useAlpha, currentColorHistory());
    // Set without notification and before listening, so that opening the selector is not taken for
    // a change.
    selector->setCurrentColour (currentColour(), juce::dontSendNotification);
    selector->addChangeListener (this);

    if (fullWindow)
        openInPanel();
    else
        openInCallOutBox();
}

void SxColorPicker::openInCallOutBox()
{
    selector->setSize (selectorSize, selectorSize);
    auto* parent = hostComponent();
    // The box expects the swatch's area in its parent's coordinates, or in screen coordinates when
    // it has no parent.
    const auto area = parent != nullptr ? parent->getLocalArea (this, getLocalBounds()) : getScreenBounds();

    callOutBox = std::make_unique<SxCallOutBox> (*selector, area, parent);
    // Lets clicks on the document through the modal box, so that a colour can be sampled there.
    callOutBox->allowDocumentClicks = true;
    callOutBox->dismissCallback = this;

    if (auto* host = SxModalHost::getCurrent())
    {
        host->setDocumentMouseIntercept (this);
        // Remembered so that closing releases the intercept only if this picker set it.
        intercepting = true;
    }

    callOutBox->showModally();
}

void SxColorPicker::openInPanel()
{
    auto* parent = hostComponent();
    const int mainWidth = parent != nullptr ? parent->getWidth() : narrowWidth;
    const int mainHeight = parent != nullptr ? parent->getHeight() : 405;
    const bool narrow = mainWidth <= narrowWidth;

    panel = std::make_unique<SxRoundedComponent> ("SxColorPickerPanel", true, false, false);
    // A narrow host gives the panel its full height; otherwise the panel is 405 high.
    panel->setSize (juce::jmin (mainWidth, narrowWidth), narrow ? mainHeight : 405);

    panelTitle = std::make_unique<juce::Label> ("SxPanelComponentTitleLabel", "Select Color");
    panelTitle->setFont (juce::Font (12.0f));
    panelTitle->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    panelTitle->setJustificationType (juce::Justification::centred);
    panel->addAndMakeVisible (*panelTitle, -1);
    // Centring depends on the label's own width, which the third term fixes at 190: in a parent
    // 300 wide, left settles at 55 and right at 245.
    SxBoundsText::apply (*panelTitle, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");

    panel->addAndMakeVisible (*selector, -1);

    const auto doneImage = SxControlImages::doneButton();
    const int w = doneImage.getWidth();
    const int h = doneImage.getHeight();
    doneButton = std::make_unique<SxImageButton> ("sxAlertDoneButton");
    doneButton->setImage (doneImage);
    doneButton->addListener (this);
    // Added hidden; only the narrow layout shows it, as the wide one is closed by dismissing its
    // call-out box.
    panel->addChildComponent (*doneButton, -1);
    // The image is shown at half size, its bottom edge 36 above the panel's: an image 60 high
    // gives a button 30 high.
    SxBoundsText::apply (*doneButton, "(parent.width / 2) - (width / 2), parent.height - " + juce::String (h / 2)
                                          + " - 36, left + " + juce::String (w / 2) + ", top + " + juce::String (h / 2));

    doneLabel = std::make_unique<juce::Label> ("doneLabel", "Done");
    doneLabel->setFont (juce::Font (12.0f));
    doneLabel->setColour (juce::Label::textColourId, juce::Colour (250, 250, 250));
    doneLabel->setJustificationType (juce::Justification::centred);
    doneLabel->setInterceptsMouseClicks (false, false);
    doneButton->addAndMakeVisible (*doneLabel, -1);
    SxBoundsText::apply (*doneLabel, "(parent.width * 0.5) - (width / 2), (parent.height * 0.47) - (height / 2), left + 190, top + 23");

    if (narrow)
    {
        // The selector ends 95 above the panel's bottom edge, which leaves room for the Done
        // button; the wide layout below leaves only 40.
        SxBoundsText::apply (*selector, "15, 45, left + parent.width - 30, top + parent.height - 140");
        doneButton->setVisible (true);

        if (parent != nullptr)
            parent->addAndMakeVisible (*panel, -1);

        SxBoundsText::apply (*panel, SxBoundsText::format ("0, 0, left + %d, top + %d", { panel->getWidth(), panel->getHeight() }));
        panel->setWantsKeyboardFocus (true);
        // No call-out box exists in this layout to handle Escape, so the panel takes the focus and
        // the picker listens to its keys.
        panel->addKeyListener (this);
        panel->grabKeyboardFocus();
        return;
    }

    SxBoundsText::apply (*selector, "15, 45, left + parent.width - 30, top + parent.height - 85");
    const auto area = parent != nullptr ? parent->getLocalArea (this, getLocalBounds()) : getScreenBounds();
    callOutBox = std::make_unique<SxCallOutBox> (*panel, area, parent);
    callOutBox->dismissCallback = this;
    callOutBox->showModally();
}

// May run inside a callback from the Done button or the call-out box, both of which it deletes, so
// its callers return right afterwards.
void SxColorPicker::closeSelector()
{
    if (selector == nullptr)
        return;

    auto* host = SxModalHost::getCurrent();

    if (intercepting && host != nullptr)
        host->setDocumentMouseIntercept (nullptr);
    intercepting = false;

    if (callOutBox != nullptr)
    {
        // Cleared first so that taking the box down cannot lead back into this method.
        callOutBox->dismissCallback = nullptr;

        // A box that dismissed itself has already left the modal state and skips this step.
        if (callOutBox->isCurrentlyModal (false))
        {
            if (host != nullptr)
                host->dismissModalPanel (callOutBox.get());
            else
                callOutBox->exitModalState (0);
        }
    }

    if (panel != nullptr)
        panel->removeKeyListener (this);

    selector->removeChangeListener (this);
    // The box only refers to its content, the selector or the panel, so it goes before either of
    // them.
    callOutBox.reset();
    doneLabel.reset();
    doneButton.reset();
    panelTitle.reset();
    selector.reset();
    panel.reset();

    if (! changed)
        return;

    // Reset before the callback, which runs last, when the popup is gone and the picker could be
    // opened again.
    changed = false;
    const auto word = getColorWord();

    if (auto* history = currentColorHistory())
    {
        history->addColorToHistory (word);
        history->saveColorHistory();
    }

    if (callback != nullptr)
        callback->colorChanged (this, word);
}

void SxColorPicker::setColour (juce::Colour colour)
{
    red = colour.getRed();
    green = colour.getGreen();
    blue = colour.getBlue();
    alpha = useAlpha ? colour.getAlpha() : (uint8_t) 255;
    changed = true;
    repaint();

    // The bound word follows every change at once, whether or not live updates are on.
    if (boundWord != nullptr)
        *boundWord = getColorWord();

    // With live updates the callback hears each step, and once more on closing.
    if (liveUpdate && callback != nullptr)
        callback->colorChanged (this, getColorWord());
}

void SxColorPicker::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (selector != nullptr && source == selector.get())
        setColour (selector->getCurrentColour());
}

void SxColorPicker::pickFromDocument (const juce::MouseEvent& e)
{
    if (selector == nullptr || e.eventComponent == nullptr)
        return;

    const auto point = e.getPosition();

    // A drag can leave the component where it began; positions outside it are ignored and the last
    // colour stays.
    if (! e.eventComponent->getLocalBounds().contains (point))
        return;

    // Renders just the one pixel under the mouse, which is therefore at 0, 0 in the snapshot.
    const auto pixel = e.eventComponent->createComponentSnapshot ({ point.x, point.y, 1, 1 }, true, 1.0f);
    auto colour = pixel.getPixelAt (0, 0);

    if (! useAlpha)
        colour = colour.withAlpha ((uint8_t) 255);

    // Told directly: a synchronous notification would run through the
    // selector's own sliders one channel at a time.
    selector->setCurrentColour (colour, juce::dontSendNotification);
    setColour (colour);
}

void SxColorPicker::documentMouseDown (const juce::MouseEvent& e)
{
    pickFromDocument (e);
}

void SxColorPicker::documentMouseDrag (const juce::MouseEvent& e)
{
    pickFromDocument (e);
}

void SxColorPicker::buttonClicked (juce::Button* button)
{
    if (button == doneButton.get())
        closeSelector();
}

void SxColorPicker::controlChanged (juce::Component* box)
{
    if (box == callOutBox.get())
        closeSelector();
}

bool SxColorPicker::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Applies only to the panel without a call-out box; otherwise the box handles Escape itself.
    if (panel == nullptr || callOutBox != nullptr)
        return false;

    if (key.isKeyCode (juce::KeyPress::escapeKey) || key.isKeyCode (juce::KeyPress::returnKey))
    {
        closeSelector();
        return true;
    }

    return false;
}
