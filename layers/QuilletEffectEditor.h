#pragma once

#include "layers/QuilletEffectParameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QuilletEffect;
class QuilletEffectShared;
class SxBrushTool;
class SxLabelSlider;
class SxMainTabComponent;
class SxSlider;

/** The line-art effect's editing on the message thread: the parameter panel
    (its controls write the live parameters under their lock), the two brush
    tools with their option panels, the mask buttons and the keys B, E, [
    and ]. The effect forwards its Layer operations here; the controls report
    to the effect (their listener and callback), which hands brush and mask
    controls back to handleBrushControl.

    Ownership: every control lives on a tab page or a tool's option panel,
    the tools in the layer's tool list; the pointers here only point at them
    and are forgotten when those go. */
class QuilletEffectEditor
{
public:
    QuilletEffectEditor (QuilletEffect& effect, QuilletLiveParameters& parameters, QuilletEffectShared& shared);

    /** Before the layer's base deletes its tools and pages. */
    void forgetControls();
    /** Builds the parameter panel on its page. */
    void buildPanel (SxMainTabComponent& page);
    /** The captions that follow the taper style, and the brush sliders and
        tools from the shared values. */
    void updateControls();

    /** Makes the brush tools and their option panels and makes the one that
        was active when the panel last closed current. */
    void createTools();
    /** Remembers which brush tool is active; call before the base takes the
        current tool away. */
    void rememberActiveTool();
    /** Removes both brush tools (after the base destroyed the controls). */
    void removeTools();

    /** Mask buttons and brush sliders; false for any other control. */
    bool handleBrushControl (juce::Component* control);
    bool keyPressed (const juce::KeyPress& key);

    SxBrushTool* getBrushOnTool() const noexcept { return brushOnTool; }
    SxBrushTool* getBrushOffTool() const noexcept { return brushOffTool; }

    /** The captions of the two sliders that follow the taper style. */
    static juce::String lightenCaption (int strokeStyle);
    static juce::String brightenCaption (int strokeStyle);

private:
    SxLabelSlider* addSlider (juce::Component& parent, const char* name, const char* caption, const char* tooltip,
                              float QuilletEffectParameters::* field);
    juce::Component* addSliderRow (SxMainTabComponent& page, const char* rowName, SxLabelSlider* left, SxLabelSlider* right);
    SxBrushTool* makeBrushTool (int kind);
    void buildBrushOptions (SxBrushTool& tool, int panelNumber);
    void stepBrushSize (int direction);
    void showBrushValues();

    QuilletEffect& effect;
    QuilletLiveParameters& parameters;
    QuilletEffectShared& shared;

    SxBrushTool* brushOnTool = nullptr;
    SxBrushTool* brushOffTool = nullptr;
    SxSlider* brushOnSizeSlider = nullptr;
    SxSlider* brushOffSizeSlider = nullptr;
    SxSlider* brushOnOpacitySlider = nullptr;
    SxSlider* brushOffOpacitySlider = nullptr;
    SxLabelSlider* lightenSlider = nullptr;
    SxLabelSlider* brightenLightSlider = nullptr;

    JUCE_DECLARE_NON_COPYABLE (QuilletEffectEditor)
};
