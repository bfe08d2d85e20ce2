#pragma once

#include "layers/Layer.h"
#include "layers/QuilletEffectEditor.h"
#include "layers/QuilletEffectParameters.h"
#include "layers/QuilletEffectRenderer.h"
#include "layers/QuilletEffectShared.h"
#include "layers/tools/SxBrushToolCallback.h"

#include <atomic>
#include <functional>
#include <memory>

class EffectEngine;
class SxBrushTool;
class SxImageAlphaByte;

/** The line-art effect: short tapered strokes that follow the photo's local
    structure, drawn in twelve directions and merged, with detail sharpening
    in Lab, an optional dark (inverted) style, colour boost, contrast and edge
    sharpening, and a brushed mask through which the colour-boosted photo
    shows instead of the strokes.

    The program registers one prototype at start-up; every effect layer of a
    document is that object or an instance made from it.

    It delegates to its parts: the live parameters (QuilletLiveParameters,
    written by the controls on the message thread under their short lock),
    the renderer (QuilletEffectRenderer: renders from one snapshot of them
    and keeps the strokes, the boosted photo and the stages), the editor
    (QuilletEffectEditor: the panel, the brush tools, the keys), and the
    state every effect object of the document shares (QuilletEffectShared:
    the mask, the brush values, the last brush tool), made by the first
    object and handed on by createNew. The one class-wide thing is the render
    lock (QuilletEffectRenderer::RenderLocks).

    Ownership: the renderer owns its images; controls live on the tab pages
    (owned by the Layer), tools in its tool list; the editor only points at
    them. */
class QuilletEffect : public Layer,
                      public SxBrushLineToolCallback
{
public:
    /** A new object with state of its own (its own mask); createNew makes
        objects that share this one's. */
    QuilletEffect();
    explicit QuilletEffect (std::shared_ptr<QuilletEffectShared> sharedState);
    /** An effect with the initial parameters, not randomised: it draws
        nothing from the program's shared random generator, so it may be
        made off the message thread. */
    struct Unrandomized {};
    explicit QuilletEffect (Unrandomized);
    ~QuilletEffect() override;

    //==========================================================================
    // Layer
    void settingsChanged() override;
    std::unique_ptr<Layer> createNew() const override;
    void destroyControls() override;
    void onRandomizeCommand() override;
    void randomize() override;
    juce::String getTypeName() const override { return "Quillet"; }
    /** The 27 factory looks with their pictures. */
    void writeDefaultPresets (const juce::File& presetFolder) override;
    juce::String getClassName() const override { return "QuilletEffect"; }
    void createTools() override;
    void createControls() override;
    int getTabCount() const override { return 0; }
    void controlChanged (juce::Component* control) override;
    void updateControls() override;
    void saveSettings (SxPropertySet& set, bool nested, int index) const override;
    void loadSettings (const SxPropertySet& set, bool nested) override;
    void releaseImages() override;
    void releaseImagesQuietly() override;
    void sourceSizeChanged() override;
    void sourceReplaced() override;
    void sourcesSwapped (const SxImageRgbaBytes* newSource, bool toFullSize) override;
    void render (RenderContext* renderContext) override;
    SxImageRgbaBytes* getRenderedImage (RenderContext* renderContext) override;
    bool keyPressed (const juce::KeyPress& key) override;

    //==========================================================================
    // Effect hooks

    /** The shared mask, or null before a photo arrived. */
    SxImageAlphaByte* getMask() const override;
    /** Called at the start of every render with its scale; nothing here. */
    virtual void renderScaleChanged (float) {}

    // What the brush tools ask of the object whose mask they paint.
    juce::Point<float> mapPoint (juce::Point<float> photoPoint) const override { return photoPoint; }
    float stampSpacing (float stampWidth) const override { return stampWidth / 5.0f; }
    void strokeFinished (SxTool*) override {}

    /** The brush tools while the panel is open, else null. */
    SxBrushTool* getBrushOnTool() const noexcept { return editor->getBrushOnTool(); }
    SxBrushTool* getBrushOffTool() const noexcept { return editor->getBrushOffTool(); }

    //==========================================================================
    // Parameters and shared values

    const QuilletEffectParameters& getParameters() const noexcept { return parameters.get(); }
    /** Takes the values (clamped into their ranges) and marks the layer dirty. */
    void setParameters (const QuilletEffectParameters& newParameters);
    /** Randomises from the given generator (a fixed seed gives fixed values);
        randomize() uses the system's generator. The taper style is kept. */
    void randomizeWith (juce::Random& random);

    static constexpr int brushSizeMinimum = QuilletEffectShared::brushSizeMinimum;
    static constexpr int brushSizeMaximum = QuilletEffectShared::brushSizeMaximum;
    int getBrushSize() const { return shared->getBrushSize(); }
    void setBrushSize (int size) { shared->setBrushSize (size); }
    float getBrushOnOpacity() const { return shared->getBrushOnOpacity(); }
    float getBrushOffOpacity() const { return shared->getBrushOffOpacity(); }
    void setBrushOpacities (float onOpacity, float offOpacity) { shared->setBrushOpacities (onOpacity, offOpacity); }

    /** Replaces the shared mask by a zeroed one of the given size (0 x 0:
        no mask). */
    void resetMask (int width, int height) { shared->resetMask (width, height); }
    /** Frees the shared buffers (the program calls it on the way out). */
    void releaseSharedImages() { shared->resetMask (0, 0); }

    /** The render scheduler notes when it starts a render, so the logged
        render time includes what happens before the effect's own work. */
    void noteRenderStarted();

    /** See QuilletEffectRenderer::warmUp. */
    static void warmUp() { QuilletEffectRenderer::warmUp(); }
    static bool isWarmedUp() { return QuilletEffectRenderer::isWarmedUp(); }

    /** Told the stage of every render; the headless renderer prints it. */
    using ProgressListener = QuilletEffectRenderer::ProgressListener;
    void setProgressListener (ProgressListener listener) { renderer->setProgressListener (std::move (listener)); }

    /** Whether the last render failed (an image operation, on the GPU a GL
        failure); the layer then has no result until a render succeeds. */
    bool lastRenderFailed() const noexcept { return renderFailed.load(); }
    /** Renders with this engine instead of the process's (tests). */
    void renderWith (EffectEngine& engine) { renderer->setEngine (engine); }

    /** The merged strokes kept between preview renders (null after a final
        render); exposed for the document's region recomposition and tests. */
    const SxImageRgbaBytes* getStrokes() const noexcept { return renderer->getStrokes(); }
    const SxImageRgbaBytes* getBoostedPhoto() const noexcept { return renderer->getBoostedPhoto(); }

    /** The captions of the two sliders that follow the taper style. */
    static juce::String lightenCaption (int strokeStyle) { return QuilletEffectEditor::lightenCaption (strokeStyle); }
    static juce::String brightenCaption (int strokeStyle) { return QuilletEffectEditor::brightenCaption (strokeStyle); }

    /** Names of the brush and mask controls built with the brush tools. */
    static constexpr const char* brushSizeSliderName = "manualBrushSizeSlider";
    static constexpr const char* brushOnOpacitySliderName = "manualBrushOpacitySliderPaintOn";
    static constexpr const char* brushOffOpacitySliderName = "manualBrushOpacitySliderPaintOff";

private:
    /** The photo the stack renders from: the source layer's, else the owner's. */
    const SxImageRgbaBytes* currentPhoto() const;

    std::shared_ptr<QuilletEffectShared> shared;
    QuilletLiveParameters parameters;

    std::unique_ptr<QuilletEffectRenderer> renderer;
    std::unique_ptr<QuilletEffectEditor> editor;
    std::atomic<bool> renderFailed { false };

    JUCE_DECLARE_NON_COPYABLE (QuilletEffect)
};
