#pragma once

#include "imaging/InclusiveRect.h"
#include "layers/tools/SxToolView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

class GenericAppDocumentMouseInterceptCallback;
class SxImageRgbaBytes;
class SxTool;
class LayerManager;

/** Draws last, over everything the view shows. */
class GenericAppDocumentPaintCallback
{
public:
    virtual ~GenericAppDocumentPaintCallback() = default;
    virtual void paintOverDocument (juce::Component& view, juce::Graphics& g) = 0;
};

/** The picture view between the tool bars and the panels: the picture at a
    zoom and pan over a checkerboard with a soft shadow, two overlays, the
    current tool's drawing and the selected layer's overlay; mouse input
    goes to the current tool or to an intercept (the eyedropper).

    The view never owns the picture it shows: the main component keeps it
    alive and replaces it through setImage. Message thread only; picture
    changes take the message-manager lock. There is one view per process. */
class GenericAppDocument : public juce::Component,
                           public juce::Button::Listener,
                           public juce::MultiTimer,
                           public SxToolView
{
public:
    GenericAppDocument();
    ~GenericAppDocument() override;

    /** The view of the process, or null. */
    static GenericAppDocument* getInstance();

    static constexpr int animationTimerId = 100;
    static constexpr int animationTickMs = 30;
    static constexpr double animationMs = 400.0;
    /** The zoom percentage shows for a while after each zoom, then fades. */
    static constexpr int zoomLabelTimerId = 101;
    static constexpr int zoomLabelTickMs = 50;
    static constexpr double zoomLabelShownMs = 1200.0;
    static constexpr double zoomLabelFadeMs = 400.0;
    /** Wheel travel (JUCE units) of one step on the zoom ladder, and the
        pixels one unit of Shift + wheel pans. */
    static constexpr float wheelZoomStep = 0.2f;
    static constexpr float wheelPanPixels = 400.0f;

    /** Shows the picture (null: nothing); drops the start placeholder. */
    void setImage (const SxImageRgbaBytes* image);
    const SxImageRgbaBytes* getImage() const noexcept { return displayed; }
    /** The display copy of the picture (what is painted). */
    const juce::Image& getDisplayImage() const noexcept { return displayCopy; }
    /** Copies that region (picture pixels) into the display copy and
        repaints where it lies on screen. */
    void updateRegion (const InclusiveRect& region);
    /** The screen rectangle updateRegion repaints for a picture region. */
    juce::Rectangle<int> screenRectangleOf (const InclusiveRect& region) const;

    /** Overlays drawn over the picture in the same rectangle; null removes. */
    void setOverlayA (SxImageRgbaBytes* image);
    void setOverlayB (SxImageRgbaBytes* image);
    /** A third overlay that follows a changing source: the source is kept
        (retained) with a copy at the picture's size; with a region only that
        part of the copy is brought up to date. Null removes it. */
    void setOverlayC (SxImageRgbaBytes* source, std::optional<InclusiveRect> region = std::nullopt);
    const juce::Image& getOverlayCImage() const noexcept { return overlayCCopy; }

    juce::Rectangle<int> getImageBounds() const;
    /** Where the picture is drawn, in view coordinates. */
    juce::Rectangle<float> getImageRectangle() const;
    /** max(width, height) / 1024 of the picture; 1 without one. */
    float getImageScale() const;

    // Zoom and pan.
    float getZoom() const override { return zoom; }
    juce::Point<float> getPan() const noexcept { return pan; }
    void zoomIn();
    void zoomOut();
    void setZoom (bool animated, float requestedZoom) override;
    /** Keeps the view point over the same picture point. */
    void zoomAtPoint (juce::Point<float> viewPoint, bool animated, float newZoom) override;
    void fit (bool animated) override;
    void actualSize();
    void panBy (juce::Point<float> delta) override;

    // What tools ask of the view.
    juce::Component& getViewComponent() override { return *this; }
    juce::Rectangle<int> getPictureArea() const override;
    juce::Point<float> viewToPicture (juce::Point<float> viewPoint) const override;
    SxToolEvent describeEvent (const juce::MouseEvent& e) const override;
    bool isAnimating() const { return isTimerRunning (animationTimerId); }

    // Who takes part.
    void setCurrentTool (SxTool* tool) override { currentTool = tool; }
    SxTool* getCurrentTool() const override { return currentTool; }
    void setMouseIntercept (GenericAppDocumentMouseInterceptCallback* intercept) noexcept { mouseIntercept = intercept; }
    GenericAppDocumentMouseInterceptCallback* getMouseIntercept() const noexcept { return mouseIntercept; }
    void setPaintCallback (GenericAppDocumentPaintCallback* callback) noexcept { paintCallback = callback; }
    /** The stack whose single selected layer draws its overlay. */
    void setLayerManager (LayerManager* manager) noexcept { layerManager = manager; }
    /** The user's background colour over the checkerboard (settings). */
    void setSettings (juce::PropertiesFile* settingsToUse) noexcept { settings = settingsToUse; }
    /** Set during a full-size render: the tool does not draw. */
    void setBusy (bool shouldBeBusy);
    bool isBusy() const noexcept { return busy; }
    int getNumActivePointers() const noexcept { return activePointers.size(); }
    bool isShowingPlaceholder() const noexcept { return placeholder != nullptr; }

    /** The clock the animation reads, in milliseconds (tests inject one). */
    void setClock (std::function<double()> clock) { now = std::move (clock); }
    /** Runs one animation tick as the timer does. */
    void animationTick();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback (int timerId) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    /** Wheel and Ctrl + wheel zoom around the pointer along the ladder;
        Shift + wheel pans. */
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    /** A touchpad pinch zooms around the pointer, within the ladder's ends. */
    void mouseMagnify (const juce::MouseEvent& e, float scaleFactor) override;
    /** The zoom label's opacity now (0 when hidden) and its text. */
    float getZoomLabelOpacity() const;
    juce::String getZoomLabelText() const;

private:
    void viewChanged();
    void paintZoomLabel (juce::Graphics& g) const;
    void startAnimation (float targetZoom, juce::Point<float> targetPan);
    void paintBackground (juce::Graphics& g, juce::Rectangle<int> area) const;
    void paintPicture (juce::Graphics& g, juce::Rectangle<int> area);
    bool forwardsToTool() const;
    /** To the intercept when one is set, else to an active tool. */
    void forwardMouse (const juce::MouseEvent& e,
                       void (GenericAppDocumentMouseInterceptCallback::*toIntercept) (const juce::MouseEvent&),
                       void (SxTool::*toTool) (const juce::MouseEvent&));
    static void retainOverlay (SxImageRgbaBytes*& slot, juce::Image& copy, SxImageRgbaBytes* image);

    const SxImageRgbaBytes* displayed = nullptr;
    juce::Image displayCopy;
    /** The display copy already scaled to the drawn size when the picture is
        shown smaller than itself: painting then only copies pixels. */
    juce::Image scaledCopy;
    SxImageRgbaBytes* overlayA = nullptr;
    SxImageRgbaBytes* overlayB = nullptr;
    juce::Image overlayACopy, overlayBCopy;
    SxImageRgbaBytes* overlayCSource = nullptr;
    SxImageRgbaBytes* overlayCWorking = nullptr;
    juce::Image overlayCCopy;
    std::unique_ptr<juce::ImageComponent> placeholder;

    float zoom = 1.0f;
    juce::Point<float> pan;
    juce::Rectangle<int> lastSize;
    /** A fit asked for before the view had an area; done at the first size. */
    bool fitPending = false;
    /** The picture is fitted and the user has not zoomed or panned since:
        a new view size fits it again instead of only keeping the centre. */
    bool fitted = false;
    bool busy = false;
    juce::Array<juce::MouseInputSource> activePointers;

    struct Animation
    {
        float startZoom = 1.0f, zoomChange = 0.0f;
        juce::Point<float> startPan, panChange;
        double startTime = -1.0;
    } animation;
    std::function<double()> now;
    double zoomShownAt = -1.0e9;
    float wheelTravel = 0.0f;

    SxTool* currentTool = nullptr;
    GenericAppDocumentMouseInterceptCallback* mouseIntercept = nullptr;
    GenericAppDocumentPaintCallback* paintCallback = nullptr;
    LayerManager* layerManager = nullptr;
    juce::PropertiesFile* settings = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericAppDocument)
};
