// The line-art effect's parameter panel.

#include "layers/QuilletEffectEditor.h"

#include "layers/QuilletEffect.h"
#include "ui/SxBoundsText.h"
#include "ui/SxLabelSegmentController.h"
#include "ui/SxLabelSlider.h"
#include "ui/SxLayoutComponent.h"
#include "ui/SxMainTabComponent.h"


namespace
{
    // This height is used twice, for the size of a slider or row and in the bounds formulas of
    // addSliderRow, so a slider in a row fills the row's full height.
    constexpr int sliderHeight = 44;
    constexpr int segmentHeight = 48;
    // The gap is split evenly between the two controls of a row: each gives up rowGap / 2 = 4
    // pixels on its inner side.
    constexpr int rowGap = 8;

    /** A row of two controls side by side; it owns them and passes model
        updates on to them. */
    class ControlRow : public SxComponent
    {
    public:
        ControlRow() : SxComponent ({}) {}
        // The two sliders are handed over as plain pointers, so the row must delete them; nothing
        // else may delete them while they are still its children.
        ~ControlRow() override { deleteAllChildren(); }

        void updateFromModel() override
        {
            // Children that are not an SxUpdateComponent are skipped.
            for (auto* child : getChildren())
                if (auto* updater = dynamic_cast<SxUpdateComponent*> (child))
                    updater->updateFromModel();
        }
    };

} // namespace

// Any style other than darkTaperStyle gets the light wording, so an unexpected number still yields
// a usable caption.
juce::String QuilletEffectEditor::lightenCaption (int strokeStyle)
{
    return strokeStyle == QuilletEffectParameters::darkTaperStyle ? "Blacken" : "Lighten";
}

juce::String QuilletEffectEditor::brightenCaption (int strokeStyle)
{
    return strokeStyle == QuilletEffectParameters::darkTaperStyle ? "Darken" : "Brighten";
}

//==============================================================================
// Panel

SxLabelSlider* QuilletEffectEditor::addSlider (juce::Component& parent, const char* name, const char* caption,
                                         const char* tooltip, float QuilletEffectParameters::* field)
{
    // The new slider has no parent yet. The caller must pass it to page.addItem or addSliderRow,
    // because `controls` only records the pointer and would not give it an owner.
    auto* slider = new SxLabelSlider (name, nullptr, caption, false);
    // Written under the parameters' lock: a render may be copying them.
    slider->bindFloat (&(parameters.fieldsForControls().*field), &parameters.controlLock());
    slider->getSlider().setTooltip (tooltip);
    // Changes are reported to the effect, not to this class; the value itself is written through
    // the binding above.
    slider->addSliderListener (&effect);
    // For a slider that ends up in a row this full width is only provisional, since addSliderRow
    // then gives it half the row.
    slider->setSize (parent.getWidth(), sliderHeight);
    effect.controls.add (slider);
    return slider;
}

// Takes over both sliders: they become children of the row, and the row goes to the page.
juce::Component* QuilletEffectEditor::addSliderRow (SxMainTabComponent& page, const char* rowName,
                                                    SxLabelSlider* left, SxLabelSlider* right)
{
    auto* row = new ControlRow();
    row->setName (rowName);
    // The row gets its size first and the sliders become its children before any bounds are
    // applied, since the formulas below depend on parent.width.
    row->setSize (page.getWidth(), sliderHeight);
    row->addAndMakeVisible (left);
    row->addAndMakeVisible (right);
    // In a row 300 wide the left slider runs from 0 to 150 - 4 = 146 and the right one from 150 +
    // 4 = 154 to 154 + 146 = 300, so both are 146 wide with 8 pixels between them.
    SxBoundsText::apply (*left, SxBoundsText::format ("0, 0, left + parent.width / 2 - %d, top + %d", { rowGap / 2, sliderHeight }));
    SxBoundsText::apply (*right, SxBoundsText::format ("parent.width / 2 + %d, 0, left + parent.width / 2 - %d, top + %d",
                                                       { rowGap / 2, rowGap / 2, sliderHeight }));
    page.addItem (row);
    return row;
}

// Only clears pointers and deletes nothing. Afterwards updateControls skips both captions until
// buildPanel has set the pointers again.
void QuilletEffectEditor::forgetControls()
{
    // The base deletes every tool, and the brush sliders live on the tools'
    // option panels: forget them all before they go.
    brushOnTool = brushOffTool = nullptr;
    brushOnSizeSlider = brushOffSizeSlider = nullptr;
    brushOnOpacitySlider = brushOffOpacitySlider = nullptr;
    lightenSlider = brightenLightSlider = nullptr;
}

// Captions and field names often differ here: "Detail" edits preSharpen, "Lighten" edits sharpen
// and "Color Boost" edits saturation. Follow the member pointer, not the caption, when looking for
// the value a control changes.
void QuilletEffectEditor::buildPanel (SxMainTabComponent& page)
{
    // Each row and each single control is owned by the page (a row owns its
    // two sliders); the layer keeps plain pointers in `controls`.
    auto* detail = addSlider (page, "preSharpenSlider", "Detail", "Increases the amount of intersecting lines", &QuilletEffectParameters::preSharpen);
    auto* colorize = addSlider (page, "colorizeSlider", "Colorize Detail", "Adds color to the lines", &QuilletEffectParameters::colorizeEdges);
    addSliderRow (page, "detailRow", detail, colorize);

    auto* detailStyle = new SxLabelSegmentController ("detailSizeSegment", "Detail Style", &parameters.fieldsForControls().preSharpenSize, false, false);
    // The segment order has to match the stored numbers, 0 Sharp, 1 Soft, 2 Glow; reordering the
    // names would change what existing projects and presets mean.
    detailStyle->addSegments ({ "Sharp", "Soft", "Glow" });
    detailStyle->setCallback (&effect);
    // The segment control receives its lock in a separate call, whereas bindFloat takes field and
    // lock together. Without it, a choice could be written while a render copies the parameters.
    detailStyle->setBoundLock (&parameters.controlLock());
    detailStyle->setSize (page.getWidth(), segmentHeight);
    // The segments cover the bar, so the bar's own tooltip sits on its caption.
    detailStyle->getCaptionLabel().setInterceptsMouseClicks (true, false);
    detailStyle->getCaptionLabel().setTooltip ("Choose the detail style");
    // One text per segment, in the same order as the names above; the loop's count must follow if
    // a segment is added.
    const char* detailTips[] = { "Decreases the amount of glow color and light in the scene while retaining sharp areas.",
                                 "Creates a dreamy glow to color and light",
                                 "Exaggerates dreaminess to glow color and light" };
    for (int i = 0; i < 3; ++i)
        if (auto* segment = detailStyle->getSegmentController().getSegment (i))
            segment->setTooltip (detailTips[i]);
    effect.controls.add (detailStyle);
    page.addItem (detailStyle);

    auto* taperLength = addSlider (page, "strokeLengthSlider", "Taper Length",
                                   "Creates an abstract style with longer intersecting lines.", &QuilletEffectParameters::strokeLength);
    page.addItem (taperLength);

    auto* taperStyle = new SxLabelSegmentController ("strokeStyleSegment", "Taper Style", &parameters.fieldsForControls().strokeStyle, false, false);
    // "Dark" must stay at index 1, the value of darkTaperStyle that the caption functions compare
    // against.
    taperStyle->addSegments ({ "Light", "Dark" });
    taperStyle->setCallback (&effect);
    taperStyle->setBoundLock (&parameters.controlLock());
    taperStyle->setSize (page.getWidth(), segmentHeight);
    const char* taperTips[] = { "Creates white highlights and outlines", "Creates black outlines" };
    for (int i = 0; i < 2; ++i)
        if (auto* segment = taperStyle->getSegmentController().getSegment (i))
            segment->setTooltip (taperTips[i]);
    effect.controls.add (taperStyle);
    page.addItem (taperStyle);

    // These two are kept in members because their captions depend on the taper style. They start
    // with the light wording whatever the style is; updateControls puts in the right words.
    lightenSlider = addSlider (page, "lightenSlider", "Lighten", "Illuminates the whole scene", &QuilletEffectParameters::sharpen);
    brightenLightSlider = addSlider (page, "brightenLightSlider", "Brighten", "Illuminates or darkens the outlines",
                                     &QuilletEffectParameters::brightenLight);
    addSliderRow (page, "lightenRow", lightenSlider, brightenLightSlider);

    page.addItem (addSlider (page, "postSharpenSlider", "Edge Sharpen", "Defines and emphasizes the lines", &QuilletEffectParameters::postSharpen));

    auto* boost = addSlider (page, "saturationSlider", "Color Boost", "Enhances the overall color", &QuilletEffectParameters::saturation);
    auto* contrast = addSlider (page, "contrastSlider", "Contrast", "Darkens the shaded areas and brightens the light ones.",
                                &QuilletEffectParameters::contrast);
    addSliderRow (page, "colorRow", boost, contrast);

    page.addItem (addSlider (page, "smoothingSlider", "Smoothing", "Softens and curves the lines", &QuilletEffectParameters::smoothing));
}

void QuilletEffectEditor::updateControls()
{
    // Read without the lock, which is allowed only because this runs on the message thread, the
    // sole writer.
    const int style = parameters.get().strokeStyle;
    // The pointers are null before buildPanel and after forgetControls. With style 1 the captions
    // become "Blacken" and "Darken", with style 0 "Lighten" and "Brighten".
    if (lightenSlider != nullptr)
        lightenSlider->getCaptionLabel().setText (lightenCaption (style), juce::dontSendNotification);
    if (brightenLightSlider != nullptr)
        brightenLightSlider->getCaptionLabel().setText (brightenCaption (style), juce::dontSendNotification);

    showBrushValues();
}
