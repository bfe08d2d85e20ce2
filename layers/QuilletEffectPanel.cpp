// The line-art effect's parameter panel, its brush and mask controls and its keys.

#include "layers/QuilletEffect.h"

#include "imaging/SxImageAlphaByte.h"
#include "layers/tools/SxTool.h"
#include "ui/SxBoundsText.h"
#include "ui/SxLabelSegmentController.h"
#include "ui/SxLabelSlider.h"
#include "ui/SxLayoutComponent.h"
#include "ui/SxMainTabComponent.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
    constexpr int sliderHeight = 44;
    constexpr int segmentHeight = 48;
    constexpr int rowGap = 8;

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

    /** A row of two controls side by side; it owns them and passes model
        updates on to them. */
    class ControlRow : public SxComponent
    {
    public:
        ControlRow() : SxComponent ({}) {}
        ~ControlRow() override { deleteAllChildren(); }

        void updateFromModel() override
        {
            for (auto* child : getChildren())
                if (auto* updater = dynamic_cast<SxUpdateComponent*> (child))
                    updater->updateFromModel();
        }
    };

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

juce::String QuilletEffect::lightenCaption (int strokeStyle)
{
    return strokeStyle == QuilletEffectParameters::darkTaperStyle ? "Blacken" : "Lighten";
}

juce::String QuilletEffect::brightenCaption (int strokeStyle)
{
    return strokeStyle == QuilletEffectParameters::darkTaperStyle ? "Darken" : "Brighten";
}

//==============================================================================
// Panel

SxLabelSlider* QuilletEffect::addSlider (juce::Component& parent, const char* name, const char* caption,
                                         const char* tooltip, float* value)
{
    auto* slider = new SxLabelSlider (name, nullptr, caption, false);
    slider->bindFloat (value);
    slider->getSlider().setTooltip (tooltip);
    slider->addSliderListener (this);
    slider->setSize (parent.getWidth(), sliderHeight);
    controls.add (slider);
    return slider;
}

juce::Component* QuilletEffect::addSliderRow (SxMainTabComponent& page, const char* rowName,
                                              SxLabelSlider* left, SxLabelSlider* right)
{
    auto* row = new ControlRow();
    row->setName (rowName);
    row->setSize (page.getWidth(), sliderHeight);
    row->addAndMakeVisible (left);
    row->addAndMakeVisible (right);
    SxBoundsText::apply (*left, SxBoundsText::format ("0, 0, left + parent.width / 2 - %d, top + %d", { rowGap / 2, sliderHeight }));
    SxBoundsText::apply (*right, SxBoundsText::format ("parent.width / 2 + %d, 0, left + parent.width / 2 - %d, top + %d",
                                                       { rowGap / 2, rowGap / 2, sliderHeight }));
    page.addItem (row);
    return row;
}

void QuilletEffect::createControls()
{
    // The base deletes every tool, and the brush sliders live on the tools'
    // option panels: forget them all before they go.
    brushOnTool = brushOffTool = nullptr;
    brushOnSizeSlider = brushOffSizeSlider = nullptr;
    brushOnOpacitySlider = brushOffOpacitySlider = nullptr;

    Layer::createControls();
    if (tabs.isEmpty())
        return;

    auto& page = *tabs.getFirst();
    page.setName ("Adjust");
    buildPanel (page);
    updateControls();
}

void QuilletEffect::buildPanel (SxMainTabComponent& page)
{
    // Each row and each single control is owned by the page (a row owns its
    // two sliders); the layer keeps plain pointers in `controls`.
    auto* detail = addSlider (page, "preSharpenSlider", "Detail", "Increases the amount of intersecting lines", &parameters.preSharpen);
    auto* colorize = addSlider (page, "colorizeSlider", "Colorize Detail", "Adds color to the lines", &parameters.colorizeEdges);
    addSliderRow (page, "detailRow", detail, colorize);

    auto* detailStyle = new SxLabelSegmentController ("detailSizeSegment", "Detail Style", &parameters.preSharpenSize, false, false);
    detailStyle->addSegments ({ "Sharp", "Soft", "Glow" });
    detailStyle->setCallback (this);
    detailStyle->setSize (page.getWidth(), segmentHeight);
    // The segments cover the bar, so the bar's own tooltip sits on its caption.
    detailStyle->getCaptionLabel().setInterceptsMouseClicks (true, false);
    detailStyle->getCaptionLabel().setTooltip ("Choose the detail style");
    const char* detailTips[] = { "Decreases the amount of glow color and light in the scene while retaining sharp areas.",
                                 "Creates a dreamy glow to color and light",
                                 "Exaggerates dreaminess to glow color and light" };
    for (int i = 0; i < 3; ++i)
        if (auto* segment = detailStyle->getSegmentController().getSegment (i))
            segment->setTooltip (detailTips[i]);
    controls.add (detailStyle);
    page.addItem (detailStyle);

    auto* taperLength = addSlider (page, "strokeLengthSlider", "Taper Length",
                                   "Creates an abstract style with longer intersecting lines.", &parameters.strokeLength);
    page.addItem (taperLength);

    auto* taperStyle = new SxLabelSegmentController ("strokeStyleSegment", "Taper Style", &parameters.strokeStyle, false, false);
    taperStyle->addSegments ({ "Light", "Dark" });
    taperStyle->setCallback (this);
    taperStyle->setSize (page.getWidth(), segmentHeight);
    const char* taperTips[] = { "Creates white highlights and outlines", "Creates black outlines" };
    for (int i = 0; i < 2; ++i)
        if (auto* segment = taperStyle->getSegmentController().getSegment (i))
            segment->setTooltip (taperTips[i]);
    controls.add (taperStyle);
    page.addItem (taperStyle);

    lightenSlider = addSlider (page, "lightenSlider", "Lighten", "Illuminates the whole scene", &parameters.sharpen);
    brightenLightSlider = addSlider (page, "brightenLightSlider", "Brighten", "Illuminates or darkens the outlines",
                                     &parameters.brightenLight);
    addSliderRow (page, "lightenRow", lightenSlider, brightenLightSlider);

    page.addItem (addSlider (page, "postSharpenSlider", "Edge Sharpen", "Defines and emphasizes the lines", &parameters.postSharpen));

    auto* boost = addSlider (page, "saturationSlider", "Color Boost", "Enhances the overall color", &parameters.saturation);
    auto* contrast = addSlider (page, "contrastSlider", "Contrast", "Darkens the shaded areas and brightens the light ones.",
                                &parameters.contrast);
    addSliderRow (page, "colorRow", boost, contrast);

    page.addItem (addSlider (page, "smoothingSlider", "Smoothing", "Softens and curves the lines", &parameters.smoothing));
}

void QuilletEffect::updateControls()
{
    Layer::updateControls();

    if (lightenSlider != nullptr)
        lightenSlider->getCaptionLabel().setText (lightenCaption (parameters.strokeStyle), juce::dontSendNotification);
    if (brightenLightSlider != nullptr)
        brightenLightSlider->getCaptionLabel().setText (brightenCaption (parameters.strokeStyle), juce::dontSendNotification);

    showBrushValues();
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
}

void QuilletEffect::destroyControls()
{
    Layer::destroyControls();

    brushOnWasActive = brushOnTool != nullptr && brushOnTool->isActive();
    brushOffWasActive = brushOffTool != nullptr && brushOffTool->isActive();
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
    // The brush tools, their option panels and the choice of the current
    // tool come with the brush tool class; until then only the modules are told.
    Layer::createTools();
}

//==============================================================================
// Changes

void QuilletEffect::controlChanged (juce::Component* control)
{
    if (handleBrushControl (control))
        return;

    updateControls();
    notifyOwner();
    requestRender();
}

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
            return true;
        }
        if (name == brushOffOpacitySliderName)
        {
            setBrushOpacities (getBrushOnOpacity(), (float) slider->getValue());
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
