// The line-art effect's brush tools, their option panels, the mask commands and the keys.

#include "layers/QuilletEffect.h"

#include "imaging/SxImageAlphaByte.h"
#include "layers/tools/SxBrushTool.h"
#include "layers/tools/SxToolFaces.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "ui/SxBoundsText.h"
#include "ui/SxLabel.h"
#include "ui/SxRoundRectangleButton.h"
#include "ui/SxSlider.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
    /** What a mask button does to every mask byte. */
    enum class MaskCommand
    {
        none,
        fill,     // 0 everywhere: the effect shows
        clear,    // 255 everywhere: the photo shows
        invert
    };

    MaskCommand maskCommandFor (const juce::String& name)
    {
        if (name == "fillButton1" || name == "fillButton2" || name == "resetBrushButton")
            return MaskCommand::fill;
        if (name == "clearButton1" || name == "clearButton2")
            return MaskCommand::clear;
        if (name == "invertButton1" || name == "invertButton2")
            return MaskCommand::invert;
        return MaskCommand::none;
    }

    void applyMaskCommand (SxImageAlphaByte& mask, MaskCommand command)
    {
        if (mask.data == nullptr)
            return;

        const size_t count = mask.byteCount();
        switch (command)
        {
            case MaskCommand::fill:   std::fill (mask.data, mask.data + count, (uint8_t) 0); break;
            case MaskCommand::clear:  std::fill (mask.data, mask.data + count, (uint8_t) 255); break;
            case MaskCommand::invert:
                for (size_t i = 0; i < count; ++i)
                    mask.data[i] = (uint8_t) (255 - mask.data[i]);
                break;
            case MaskCommand::none:   break;
        }
    }

    /** One key press of '[' or ']' moves the brush size by this much. */
    constexpr int brushSizeStep = (int) (QuilletEffect::brushSizeMaximum * 0.05);

    std::atomic<int>& sharedBrushSize()
    {
        static std::atomic<int> size { 120 };
        return size;
    }

    std::atomic<float>& sharedBrushOnOpacity()
    {
        static std::atomic<float> opacity { 0.75f };
        return opacity;
    }

    std::atomic<float>& sharedBrushOffOpacity()
    {
        static std::atomic<float> opacity { 0.5f };
        return opacity;
    }

    /** Whether each brush tool was active when the panel last closed; at
        program start the removing tool is. */
    bool brushOnWasActive = false;
    bool brushOffWasActive = true;
} // namespace

//==============================================================================
// Shared brush values

int QuilletEffect::getBrushSize() { return sharedBrushSize().load(); }
float QuilletEffect::getBrushOnOpacity() { return sharedBrushOnOpacity().load(); }
float QuilletEffect::getBrushOffOpacity() { return sharedBrushOffOpacity().load(); }

void QuilletEffect::setBrushSize (int size)
{
    sharedBrushSize() = juce::jlimit (brushSizeMinimum, brushSizeMaximum, size);
}

void QuilletEffect::setBrushOpacities (float onOpacity, float offOpacity)
{
    const auto usable = [] (float value, float fallback) { return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : fallback; };
    sharedBrushOnOpacity() = usable (onOpacity, sharedBrushOnOpacity().load());
    sharedBrushOffOpacity() = usable (offOpacity, sharedBrushOffOpacity().load());
}

void QuilletEffect::showBrushValues()
{
    const auto show = [] (SxSlider* slider, double value)
    {
        if (slider != nullptr)
            slider->getSlider().setValue (value, juce::dontSendNotification);
    };
    show (brushOnSizeSlider, getBrushSize());
    show (brushOffSizeSlider, getBrushSize());
    show (brushOnOpacitySlider, getBrushOnOpacity());
    show (brushOffOpacitySlider, getBrushOffOpacity());

    // The tools paint with the shared values; a brush is rebuilt only on a change.
    const auto apply = [] (SxBrushTool* tool, float size, float opacity)
    {
        if (tool == nullptr)
            return;
        if (tool->getBrushSize() != size)
            tool->setBrushSize (size);
        if (tool->getBrushOpacity() != opacity)
            tool->setBrushOpacity (opacity);
    };
    apply (brushOnTool, (float) getBrushSize(), getBrushOnOpacity());
    apply (brushOffTool, (float) getBrushSize(), getBrushOffOpacity());
}

void QuilletEffect::destroyControls()
{
    // Read before the base takes the current tool away.
    brushOnWasActive = brushOnTool != nullptr && brushOnTool->isActive();
    brushOffWasActive = brushOffTool != nullptr && brushOffTool->isActive();

    Layer::destroyControls();
    if (brushOnTool != nullptr)
        removeTool (brushOnTool);
    if (brushOffTool != nullptr)
        removeTool (brushOffTool);
    brushOnTool = nullptr;
    brushOffTool = nullptr;

    // The sliders died with the tab pages and the tools' option panels.
    brushOnSizeSlider = brushOffSizeSlider = nullptr;
    brushOnOpacitySlider = brushOffOpacitySlider = nullptr;
    lightenSlider = nullptr;
    brightenLightSlider = nullptr;
}

void QuilletEffect::createTools()
{
    Layer::createTools();

    brushOnTool = makeBrushTool (SxBrushTool::restoringKind);
    brushOffTool = makeBrushTool (SxBrushTool::removingKind);
    addTool (brushOnTool, true);
    addTool (brushOffTool, false);
    showBrushValues();

    auto* holder = getToolOwner();
    if (holder == nullptr)
        return;

    holder->setCurrentTool (nullptr);
    holder->setCurrentTool (brushOffTool);

    // The tool that was active when the panel last closed comes back.
    SxBrushTool* remembered = brushOnWasActive ? brushOnTool : (brushOffWasActive ? brushOffTool : nullptr);
    if (remembered != nullptr)
    {
        holder->setCurrentTool (nullptr);
        holder->setCurrentTool (remembered);
        remembered->viewChanged();
        currentTool = remembered;
    }
}

SxBrushTool* QuilletEffect::makeBrushTool (int kind)
{
    const bool restoring = kind == SxBrushTool::restoringKind;
    const auto face = restoring ? SxToolFace::brushOn : SxToolFace::brushOff;
    auto* tool = new SxBrushTool (restoring ? "brushOnTool" : "brushOffTool",
                                  toolFaceImage (face, SxToolFaceState::normal),
                                  toolFaceImage (face, SxToolFaceState::over),
                                  toolFaceImage (face, SxToolFaceState::down), kind);
    tool->setComponentID (tool->getName());
    tool->setOwner (this);
    tool->setTooltip (restoring ? "Restores the effect by brushing (B)" : "Removes the effect by brushing (E)");
    SxBoundsText::apply (*tool, restoring ? "0, 0, left + 50, top + 27" : "48, 0, left + 50, top + 27");
    buildBrushOptions (*tool, restoring ? 1 : 2);
    return tool;
}

void QuilletEffect::buildBrushOptions (SxBrushTool& tool, int panelNumber)
{
    auto& panel = tool.getOptionPanel();
    const bool restoring = panelNumber == 1;
    const juce::String number (panelNumber);
    const auto place = [&panel, &tool] (juce::Component* child, const juce::String& bounds)
    {
        tool.ownOption (child);
        child->setComponentID (child->getName());
        panel.addAndMakeVisible (child);
        SxBoundsText::apply (*child, bounds);
    };
    const auto caption = [] (const juce::String& name, const juce::String& text)
    {
        auto* label = new SxLabel (name, text);
        label->setColour (juce::Label::textColourId, juce::Colour (205, 205, 205));
        label->setFont (juce::Font (13.0f));
        return label;
    };

    // "Brush Size:" and its slider share one strip.
    auto* sizeStrip = new SxComponent ("brushSizeStrip");
    place (sizeStrip, "0, 4, left + 190, top + 23");
    auto* sizeCaption = caption ("brushSizeLabel" + number, "Brush Size:");
    sizeStrip->addAndMakeVisible (tool.ownOption (sizeCaption));
    SxBoundsText::apply (*sizeCaption, "0, -1, left + 72, top + 23");
    auto* sizeSlider = new SxSlider (brushSizeSliderName, nullptr);
    sizeSlider->getSlider().setRange (brushSizeMinimum, brushSizeMaximum, 1.0);
    sizeSlider->getSlider().setTooltip ("Changes the diameter of the brush. You can tap the '[' key to reduce the current "
                                        "size and ']' to increase the brush size.");
    sizeSlider->addSliderListener (this);
    sizeStrip->addAndMakeVisible (tool.ownOption (sizeSlider));
    SxBoundsText::apply (*sizeSlider, "72, 2, left + 84, top + 19");

    const juce::String opacityLabelName = "brushOpacityLabel" + number;
    place (caption (opacityLabelName, "Opacity:"), "160, 3, left + 50, top + 23");
    auto* opacitySlider = new SxSlider (restoring ? brushOnOpacitySliderName : brushOffOpacitySliderName, nullptr);
    opacitySlider->getSlider().setTooltip ("Changes the opacity of the brush. Make this value small to make small "
                                           "adjustments to your image.");
    opacitySlider->addSliderListener (this);
    place (opacitySlider, opacityLabelName + ".right + 0, 6, left + 90, top + 21");

    const juce::String maskLabelName = "strokesLabel" + number;
    place (caption (maskLabelName, "Mask:"), juce::String (opacitySlider->getName()) + ".right + 5, 3, left + 42, top + 23");

    const auto button = [this] (const juce::String& name, const juce::String& text, const juce::String& tooltip)
    {
        auto* b = new SxRoundRectangleButton (name, text, tooltip, 3.0f, SxRoundRectangleButton::cancelOutline,
                                              SxRoundRectangleButton::cancelOutline, 0x5A5A5AFFu, 0x3B3B3BFFu);
        b->addListener (this);
        return b;
    };
    place (button ("fillButton" + number, "Fill", "Use this to quickly restore the effect on the image."),
           maskLabelName + ".right + 1, 5, left + 55, top+20");
    place (button ("clearButton" + number, "Clear", "Clears entire effect off the image."),
           "fillButton" + number + ".right + 7, 5, left + 55, top+20");
    place (button ("invertButton" + number, "Invert",
                   "Flips the current brushed areas on the image. What was on will be cleared and what was cleared will be shown."),
           "clearButton" + number + ".right + 7, 5, left + 55, top+20");

    if (restoring)
    {
        brushOnSizeSlider = sizeSlider;
        brushOnOpacitySlider = opacitySlider;
    }
    else
    {
        brushOffSizeSlider = sizeSlider;
        brushOffOpacitySlider = opacitySlider;
    }
}

//==============================================================================
// Changes

bool QuilletEffect::handleBrushControl (juce::Component* control)
{
    if (control == nullptr)
        return false;

    const auto name = control->getName();

    if (const auto command = maskCommandFor (name); command != MaskCommand::none)
    {
        if (auto* mask = getMask())
            applyMaskCommand (*mask, command);
        redrawResult();
        notifyOwner();
        return true;
    }

    if (auto* slider = dynamic_cast<juce::Slider*> (control))
    {
        if (name == brushSizeSliderName)
        {
            setBrushSize ((int) slider->getValue());
            showBrushValues();
            return true;
        }
        if (name == brushOnOpacitySliderName)
        {
            setBrushOpacities ((float) slider->getValue(), getBrushOffOpacity());
            showBrushValues();
            return true;
        }
        if (name == brushOffOpacitySliderName)
        {
            setBrushOpacities (getBrushOnOpacity(), (float) slider->getValue());
            showBrushValues();
            return true;
        }
    }
    return false;
}

void QuilletEffect::stepBrushSize (int direction)
{
    setBrushSize (getBrushSize() + direction * brushSizeStep);
    showBrushValues();
    notifyOwner();
}

bool QuilletEffect::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const auto character = key.getTextCharacter();

    if (code == 'B' || code == 'b')
    {
        if (brushOnTool != nullptr && ! brushOnTool->isActive())
            selectTool (brushOnTool);
        return false;
    }
    if (code == 'E' || code == 'e')
    {
        if (brushOffTool != nullptr && ! brushOffTool->isActive())
            selectTool (brushOffTool);
        return false;
    }
    if (code == ']' || character == ']')
    {
        if (getBrushSize() == brushSizeMaximum)
            return false;
        stepBrushSize (1);
        return true;
    }
    if (code == '[' || character == '[')
    {
        if (getBrushSize() == brushSizeMinimum)
            return false;
        stepBrushSize (-1);
        return true;
    }
    return false;
}
