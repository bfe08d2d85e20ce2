// The line-art effect's brush tools, their option panels, the mask commands and the keys.

#include "layers/QuilletEffectEditor.h"

#include "layers/QuilletEffect.h"
#include "layers/tools/SxBrushTool.h"
#include "layers/tools/SxToolFaces.h"
#include "layers/tools/SxToolOwnerCallback.h"
#include "ui/SxBoundsText.h"
#include "ui/SxLabel.h"
#include "ui/SxRoundRectangleButton.h"
#include "ui/SxSlider.h"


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

    // The names are a contract with buildBrushOptions, which appends the panel number:
    // "fillButton" + 1 gives "fillButton1". Renaming a button there without changing it here makes
    // its click fall through to none.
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

    // Changes mask bytes and nothing else, so the caller has to redraw the result.
    void applyMaskCommand (QuilletEffectShared& shared, MaskCommand command)
    {
        switch (command)
        {
            case MaskCommand::fill:   shared.fillMask (0); break;
            case MaskCommand::clear:  shared.fillMask (255); break;
            case MaskCommand::invert: shared.invertMask(); break;
            case MaskCommand::none:   break;
        }
    }

    /** One key press of '[' or ']' moves the brush size by this much. */
    constexpr int brushSizeStep = (int) (QuilletEffect::brushSizeMaximum * 0.05);

} // namespace

//==============================================================================

QuilletEffectEditor::QuilletEffectEditor (QuilletEffect& owner, QuilletLiveParameters& liveParameters,
                                          QuilletEffectShared& sharedState)
    : effect (owner), parameters (liveParameters), shared (sharedState)
{
}

// Pushes the shared brush values out to both option panels and both tools. Anything that changes a
// shared value calls this afterwards, which keeps the two size sliders equal. Sliders or tools
// that are null are skipped.
void QuilletEffectEditor::showBrushValues()
{
    const auto show = [] (SxSlider* slider, double value)
    {
        // Without dontSendNotification the new value would be reported to the listeners as if the
        // user had moved the slider, and handling that ends up in this method again.
        if (slider != nullptr)
            slider->getSlider().setValue (value, juce::dontSendNotification);
    };
    show (brushOnSizeSlider, shared.getBrushSize());
    show (brushOffSizeSlider, shared.getBrushSize());
    show (brushOnOpacitySlider, shared.getBrushOnOpacity());
    show (brushOffOpacitySlider, shared.getBrushOffOpacity());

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
    apply (brushOnTool, (float) shared.getBrushSize(), shared.getBrushOnOpacity());
    apply (brushOffTool, (float) shared.getBrushSize(), shared.getBrushOffOpacity());
}

// Has to run while the tools still exist, since it asks them for their state. A missing tool
// counts as inactive, so calling it without tools clears both flags.
void QuilletEffectEditor::rememberActiveTool()
{
    shared.brushOnWasActive = brushOnTool != nullptr && brushOnTool->isActive();
    shared.brushOffWasActive = brushOffTool != nullptr && brushOffTool->isActive();
}

void QuilletEffectEditor::removeTools()
{
    if (brushOnTool != nullptr)
        effect.removeTool (brushOnTool);
    if (brushOffTool != nullptr)
        effect.removeTool (brushOffTool);

    // The sliders died with the tab pages and the tools' option panels.
    forgetControls();
}

// Building the tools also fills in the slider pointers (see buildBrushOptions), so showBrushValues
// has to come after both makeBrushTool calls.
void QuilletEffectEditor::createTools()
{
    brushOnTool = makeBrushTool (SxBrushTool::restoringKind);
    brushOffTool = makeBrushTool (SxBrushTool::removingKind);
    effect.addTool (brushOnTool, true);
    effect.addTool (brushOffTool, false);
    showBrushValues();

    // Without a tool owner the tools are still added and carry the shared brush values, but none
    // is selected.
    auto* holder = effect.getToolOwner();
    if (holder == nullptr)
        return;

    // The removing tool is selected as the starting choice. It stays selected when neither flag
    // below is set; if both are set, the restoring tool wins.
    holder->setCurrentTool (nullptr);
    holder->setCurrentTool (brushOffTool);

    // The tool that was active when the panel last closed comes back.
    SxBrushTool* remembered = shared.brushOnWasActive ? brushOnTool : (shared.brushOffWasActive ? brushOffTool : nullptr);
    if (remembered != nullptr)
    {
        holder->setCurrentTool (nullptr);
        holder->setCurrentTool (remembered);
        remembered->viewChanged();
        effect.currentTool = remembered;
    }
}

SxBrushTool* QuilletEffectEditor::makeBrushTool (int kind)
{
    // Any kind other than restoringKind gets the name, faces, tooltip and position of the removing
    // tool.
    const bool restoring = kind == SxBrushTool::restoringKind;
    const auto face = restoring ? SxToolFace::brushOn : SxToolFace::brushOff;
    auto* tool = new SxBrushTool (restoring ? "brushOnTool" : "brushOffTool",
                                  toolFaceImage (face, SxToolFaceState::normal),
                                  toolFaceImage (face, SxToolFaceState::over),
                                  toolFaceImage (face, SxToolFaceState::down), kind);
    tool->setComponentID (tool->getName());
    tool->setOwner (&effect);
    tool->setTooltip (restoring ? "Restores the effect by brushing (B)" : "Removes the effect by brushing (E)");
    // "left + 50" counts from the tool's own left side, so the restoring tool spans 0 to 50 and
    // the removing one 48 to 98: they overlap by two pixels.
    SxBoundsText::apply (*tool, restoring ? "0, 0, left + 50, top + 27" : "48, 0, left + 50, top + 27");
    buildBrushOptions (*tool, restoring ? 1 : 2);
    return tool;
}

// Panel 1 belongs to the restoring tool and panel 2 to the removing one. The number ends up in the
// label and button names, and decides which pair of slider pointers is set at the end.
void QuilletEffectEditor::buildBrushOptions (SxBrushTool& tool, int panelNumber)
{
    auto& panel = tool.getOptionPanel();
    const bool restoring = panelNumber == 1;
    const juce::String number (panelNumber);
    // The id is set before the bounds are applied, because bounds texts refer to siblings by that
    // string, as in "fillButton1.right + 7". A control must therefore be placed after the one it
    // refers to.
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
    // Both panels use this same slider name, as there is one shared size; the opacity sliders have
    // different names because each tool has its own opacity.
    auto* sizeSlider = new SxSlider (QuilletEffect::brushSizeSliderName, nullptr);
    sizeSlider->getSlider().setRange (QuilletEffectShared::brushSizeMinimum, QuilletEffectShared::brushSizeMaximum, 1.0);
    sizeSlider->getSlider().setTooltip ("Changes the diameter of the brush. You can tap the '[' key to reduce the current "
                                        "size and ']' to increase the brush size.");
    sizeSlider->addSliderListener (&effect);
    sizeStrip->addAndMakeVisible (tool.ownOption (sizeSlider));
    SxBoundsText::apply (*sizeSlider, "72, 2, left + 84, top + 19");

    const juce::String opacityLabelName = "brushOpacityLabel" + number;
    // The size slider ends at 72 + 84 = 156 inside the strip, so this caption at 160 overlaps just
    // the strip's empty right end.
    place (caption (opacityLabelName, "Opacity:"), "160, 3, left + 50, top + 23");
    auto* opacitySlider = new SxSlider (restoring ? QuilletEffect::brushOnOpacitySliderName : QuilletEffect::brushOffOpacitySliderName, nullptr);
    opacitySlider->getSlider().setTooltip ("Changes the opacity of the brush. Make this value small to make small "
                                           "adjustments to your image.");
    opacitySlider->addSliderListener (&effect);
    place (opacitySlider, opacityLabelName + ".right + 0, 6, left + 90, top + 21");

    const juce::String maskLabelName = "strokesLabel" + number;
    // From here the row is a chain, each control starting from the right side of the one before.
    // The opacity slider ends at 300, so "Mask:" spans 305 to 347, Fill 348 to 403, Clear 410 to
    // 465 and Invert 472 to 527. Widening one control moves all that follow it.
    place (caption (maskLabelName, "Mask:"), juce::String (opacitySlider->getName()) + ".right + 5, 3, left + 42, top + 23");

    const auto button = [this] (const juce::String& name, const juce::String& text, const juce::String& tooltip)
    {
        auto* b = new SxRoundRectangleButton (name, text, tooltip, 3.0f, SxRoundRectangleButton::cancelOutline,
                                              SxRoundRectangleButton::cancelOutline, 0x5A5A5AFFu, 0x3B3B3BFFu);
        // The effect is the listener, as for the sliders; a click is later told apart by the
        // button's name.
        b->addListener (&effect);
        return b;
    };
    place (button ("fillButton" + number, "Fill", "Use this to quickly restore the effect on the image."),
           maskLabelName + ".right + 1, 5, left + 55, top+20");
    place (button ("clearButton" + number, "Clear", "Clears entire effect off the image."),
           "fillButton" + number + ".right + 7, 5, left + 55, top+20");
    place (button ("invertButton" + number, "Invert",
                   "Flips the current brushed areas on the image. What was on will be cleared and what was cleared will be shown."),
           "clearButton" + number + ".right + 7, 5, left + 55, top+20");

    // These pointers let showBrushValues reach the sliders. They must be forgotten when the panels
    // go, which removeTools does through forgetControls.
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

bool QuilletEffectEditor::handleBrushControl (juce::Component* control)
{
    if (control == nullptr)
        return false;

    const auto name = control->getName();

    // Mask commands alter the picture itself, so they redraw and notify the owner. The slider
    // branches below touch no mask byte and do neither.
    if (const auto command = maskCommandFor (name); command != MaskCommand::none)
    {
        applyMaskCommand (shared, command);
        effect.redrawResult();
        effect.notifyOwner();
        return true;
    }

    if (auto* slider = dynamic_cast<juce::Slider*> (control))
    {
        if (name == QuilletEffect::brushSizeSliderName)
        {
            // The slider moves in whole steps, so the cast loses nothing. showBrushValues then
            // copies the size to the other panel's slider and to both tools.
            shared.setBrushSize ((int) slider->getValue());
            showBrushValues();
            return true;
        }
        if (name == QuilletEffect::brushOnOpacitySliderName)
        {
            // Both opacities are set in one call, so the other tool's current value is passed back
            // in unchanged.
            shared.setBrushOpacities ((float) slider->getValue(), shared.getBrushOffOpacity());
            showBrushValues();
            return true;
        }
        if (name == QuilletEffect::brushOffOpacitySliderName)
        {
            shared.setBrushOpacities (shared.getBrushOnOpacity(), (float) slider->getValue());
            showBrushValues();
            return true;
        }
    }
    // Reached for an unknown name, and also when a slider name belongs to a control that is not a
    // juce::Slider.
    return false;
}

// Direction is 1 to grow and -1 to shrink. The sum may overshoot, because setBrushSize clamps it
// to the permitted range.
void QuilletEffectEditor::stepBrushSize (int direction)
{
    shared.setBrushSize (shared.getBrushSize() + direction * brushSizeStep);
    showBrushValues();
    effect.notifyOwner();
}

bool QuilletEffectEditor::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    const auto character = key.getTextCharacter();

    // Selects the tool unless it is already active, yet returns false either way, so the key is
    // reported as not handled. The E key below works the same way.
    if (code == 'B' || code == 'b')
    {
        if (brushOnTool != nullptr && ! brushOnTool->isActive())
            effect.selectTool (brushOnTool);
        return false;
    }
    if (code == 'E' || code == 'e')
    {
        if (brushOffTool != nullptr && ! brushOffTool->isActive())
            effect.selectTool (brushOffTool);
        return false;
    }
    // Either match is enough: where a bracket is typed with a modifier, the key code may differ
    // while the text character is still the bracket.
    if (code == ']' || character == ']')
    {
        // Clamping lands exactly on the limit, so testing for equality is enough. At the limit the
        // key is reported as not handled and the owner is not notified.
        if (shared.getBrushSize() == QuilletEffectShared::brushSizeMaximum)
            return false;
        stepBrushSize (1);
        return true;
    }
    if (code == '[' || character == '[')
    {
        if (shared.getBrushSize() == QuilletEffectShared::brushSizeMinimum)
            return false;
        stepBrushSize (-1);
        return true;
    }
    return false;
}
