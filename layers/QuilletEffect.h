#pragma once

#include "layers/Layer.h"
#include "layers/QuilletEffectParameters.h"
#include "layers/tools/SxBrushToolCallback.h"

#include <functional>
#include <memory>

class QuilletStageCache;
class SxBrushTool;
class SxImageAlphaByte;
class SxLabelSlider;
class SxSlider;

/** The line-art effect: short tapered strokes that follow the photo's local
    structure, drawn in twelve directions and merged, with detail sharpening
    in Lab, an optional dark (inverted) style, colour boost, contrast and edge
    sharpening, and a brushed mask through which the colour-boosted photo
    shows instead of the strokes.

    The program registers one prototype at start-up; every effect layer of a
    document is that object or an instance made from it.

    Class-wide state shared by all instances: the mask (one byte a photo
    pixel, 0 = strokes, 255 = photo), the brush size and opacities, which
    brush tool was active when the panel last closed, and the render lock
    that serialises every render (the GPU operations share one context and
    the instances share the mask).

    Ownership: strokes, boostedPhoto and the shared masks are owned (one
    reference each); controls live on the tab pages (owned by the Layer);
    the labelled-slider and brush-slider pointers only point at them. */
class QuilletEffect : public Layer,
                      public SxBrushLineToolCallback
{
public:
    QuilletEffect();
    ~QuilletEffect() override;

    /** Does once, ahead of the first render, the work every first render
        would otherwise start with (the GPU engine's Lab code table). Runs
        under the render lock, so a render asked for meanwhile waits; safe
        to call from any thread and more than once. */
    static void warmUp();
    /** Whether warmUp has finished its work in this process. */
    static bool isWarmedUp();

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
    SxBrushTool* getBrushOnTool() const noexcept { return brushOnTool; }
    SxBrushTool* getBrushOffTool() const noexcept { return brushOffTool; }

    //==========================================================================
    // Parameters and shared values

    const QuilletEffectParameters& getParameters() const noexcept { return parameters; }
    /** Takes the values (clamped into their ranges) and marks the layer dirty. */
    void setParameters (const QuilletEffectParameters& newParameters);
    /** Randomises from the given generator (a fixed seed gives fixed values);
        randomize() uses the system's generator. The taper style is kept. */
    void randomizeWith (juce::Random& random);

    static constexpr int brushSizeMinimum = 10;
    static constexpr int brushSizeMaximum = 400;
    static int getBrushSize();
    static void setBrushSize (int size);
    static float getBrushOnOpacity();
    static float getBrushOffOpacity();
    static void setBrushOpacities (float onOpacity, float offOpacity);

    /** Replaces the shared mask by a zeroed one of the given size (0 x 0:
        no mask). */
    static void resetMask (int width, int height);
    /** Frees the class-wide buffers (the program calls it on the way out). */
    static void releaseSharedImages();

    /** The render scheduler notes when it starts a render, so the logged
        render time includes what happens before the effect's own work. */
    static void noteRenderStarted();

    /** Told the stage of every render ("orientation", "stroke pass 3 of 12",
        ...) on the rendering thread; the headless renderer prints it. */
    using ProgressListener = std::function<void (const juce::String& stage)>;
    void setProgressListener (ProgressListener listener) { progressListener = std::move (listener); }

    /** The merged strokes kept between preview renders (null after a final
        render); exposed for the document's region recomposition and tests. */
    const SxImageRgbaBytes* getStrokes() const noexcept { return strokes; }
    const SxImageRgbaBytes* getBoostedPhoto() const noexcept { return boostedPhoto; }

    /** The captions of the two sliders that follow the taper style. */
    static juce::String lightenCaption (int strokeStyle);
    static juce::String brightenCaption (int strokeStyle);

    /** Names of the brush and mask controls built with the brush tools. */
    static constexpr const char* brushSizeSliderName = "manualBrushSizeSlider";
    static constexpr const char* brushOnOpacitySliderName = "manualBrushOpacitySliderPaintOn";
    static constexpr const char* brushOffOpacitySliderName = "manualBrushOpacitySliderPaintOff";

private:
    void buildPanel (SxMainTabComponent& page);
    SxLabelSlider* addSlider (juce::Component& parent, const char* name, const char* caption,
                              const char* tooltip, float* value);
    juce::Component* addSliderRow (SxMainTabComponent& page, const char* rowName, SxLabelSlider* left, SxLabelSlider* right);

    /** Mask buttons and brush sliders; false for any other control. */
    bool handleBrushControl (juce::Component* control);
    SxBrushTool* makeBrushTool (int kind);
    void buildBrushOptions (SxBrushTool& tool, int panelNumber);
    void stepBrushSize (int direction);
    void showBrushValues();

    void reportProgress (const juce::String& stage);
    /** The photo the stack renders from: the source layer's, else the owner's. */
    const SxImageRgbaBytes* currentPhoto() const;
    /** The mask that matches an image of this size: the shared mask, or its
        full-size stand-in during a full-size render. */
    static SxImageAlphaByte* maskForSize (int width, int height);
    static void resampleSharedMask (int width, int height);

    void releaseStrokes();
    void releaseBoostedPhoto();

    /** The twelve-pass render proper; the lock is held by render. */
    void renderLocked (RenderContext* renderContext);
    /** The merged strokes before the finishing: kept from the last preview
        when source and parameters allow, else drawn (into the stage cache
        for a preview, straight into strokes for a full-size render). */
    const SxImageRgbaBytes* mergedStrokes (const SxImageRgbaBytes& source, const RenderContext& context,
                                           const QuilletEffectParameters& p, bool keep);
    /** Forgets every kept stage (new photo, new size, full-size render). */
    void dropKeptStages();

    SxImageRgbaBytes* boostedPhoto = nullptr;
    SxImageRgbaBytes* strokes = nullptr;
    SxBrushTool* brushOnTool = nullptr;
    SxBrushTool* brushOffTool = nullptr;
    SxSlider* brushOnSizeSlider = nullptr;
    SxSlider* brushOffSizeSlider = nullptr;
    SxSlider* brushOnOpacitySlider = nullptr;
    SxSlider* brushOffOpacitySlider = nullptr;
    QuilletEffectParameters parameters;
    SxLabelSlider* lightenSlider = nullptr;
    SxLabelSlider* brightenLightSlider = nullptr;

    ProgressListener progressListener;
    /** Stages of the last preview render, for the next one. */
    std::unique_ptr<QuilletStageCache> stageCache;

    JUCE_DECLARE_NON_COPYABLE (QuilletEffect)
};
