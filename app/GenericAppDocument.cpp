/*
 * Shows a picture with zoom and pan, paints overlays, layer and tool marks over it, and passes
 * mouse input to an intercept or the current tool. A picture point appears at point * zoom + pan,
 * and those two values are the state that the buttons, wheel, pinch, fitting and animation all
 * change; viewChanged then repaints and informs the tool. Painting uses JUCE copies of the pixel
 * buffers, so a changed buffer becomes visible only after setImage, updateRegion or an overlay
 * setter has copied it. Regions are inclusive: right and bottom name the last pixel.
 */
#include "app/GenericAppDocument.h"

#include "app/ViewGeometry.h"
#include "imaging/PixelOperations.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/tools/SxTool.h"
#include "ui/GenericAppDocumentMouseInterceptCallback.h"
#include "ui/PreferenceKeys.h"
#include "ui/SxBoundsText.h"
#include "ui/SxPanelImages.h"

#include <cmath>

namespace geometry = quillet::app::viewGeometry;

namespace
{
// The most recently constructed view, handed out by getInstance. A view clears it on destruction
// only if it is still the registered one, so an older view cannot unregister a newer one.
GenericAppDocument* processView = nullptr;
constexpr int checkerCell = 8;

// Stored values are clamped before they are cast to a byte: 300 becomes 255 and -5 becomes 0.
// Without settings each channel is 0, alpha included, so the user's background colour is fully
// transparent.
int colourByte (const juce::PropertiesFile* settings, const char* key)
{
    return settings != nullptr ? juce::jlimit (0, 255, settings->getIntValue (key, 0)) : 0;
}
} // namespace

GenericAppDocument::GenericAppDocument()
    : juce::Component ("GenericAppDocument"), now ([] { return juce::Time::getMillisecondCounterHiRes(); })
{
    processView = this;
    setComponentID ("documentView");
    setOpaque (false);

    placeholder = std::make_unique<juce::ImageComponent> ("placeholder");
    placeholder->setImage (SxPanelImages::applicationIcon(), juce::RectanglePlacement::centred);
    // Clicks on the icon fall through to the view beneath it.
    placeholder->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*placeholder);
    SxBoundsText::apply (*placeholder, "(parent.width / 2) - (width / 2), (parent.height / 2) - (height / 2), left + 273, top + 273");
}

GenericAppDocument::~GenericAppDocument()
{
    stopTimer (animationTimerId);
    // Setting null gives back the reference each overlay slot holds. setOverlayC also releases the
    // working buffer this class made for it.
    retainOverlay (overlayA, overlayACopy, nullptr);
    retainOverlay (overlayB, overlayBCopy, nullptr);
    setOverlayC (nullptr);
    if (processView == this)
        processView = nullptr;
}

GenericAppDocument* GenericAppDocument::getInstance()
{
    return processView;
}

//==============================================================================
void GenericAppDocument::setImage (const SxImageRgbaBytes* image)
{
    // The lock lets a thread other than the message thread swap the picture without a paint
    // running at the same time.
    const juce::MessageManagerLock lock;
    // The first call removes the placeholder for good, even when it passes no picture.
    if (placeholder != nullptr)
    {
        removeChildComponent (placeholder.get());
        placeholder.reset();
    }
    // An empty picture is treated as none, so a non-null displayed has a usable size.
    displayed = image != nullptr && ! image->isEmpty() ? image : nullptr;
    displayCopy = {};
    // paintPicture recognises its scaled copy by size alone, so a new picture shown at the same
    // size would otherwise appear with the old pixels.
    scaledCopy = {};
    if (displayed != nullptr)
    {
        // A copy of its own: the buffer may be replaced while this shows.
        displayCopy = juce::Image (juce::Image::ARGB, displayed->width, displayed->height, false);
        displayed->drawIntoJuceImage (displayCopy, displayed->getBounds(), true);
    }
    repaint();
}

juce::Rectangle<int> GenericAppDocument::screenRectangleOf (const InclusiveRect& region) const
{
    // Edges are rounded outwards so that partly covered screen pixels are repainted too. With zoom
    // 0.75 and pan 0, picture pixels 10 to 19 give left 7.5 and right 15, which the integer
    // container widens to 7 to 15.
    const float left = std::floor (region.left) * zoom + pan.x;
    const float top = std::floor (region.top) * zoom + pan.y;
    const float right = std::ceil (std::ceil (region.right + 1.0f) * zoom + pan.x);
    const float bottom = std::ceil (std::ceil (region.bottom + 1.0f) * zoom + pan.y);
    return juce::Rectangle<float> (left, top, right - left, bottom - top).getSmallestIntegerContainer();
}

void GenericAppDocument::updateRegion (const InclusiveRect& region)
{
    if (displayed == nullptr || ! displayCopy.isValid())
        return;
    const juce::MessageManagerLock lock;
    // The region's last row and column are inside it.
    const auto pixels = juce::Rectangle<int>::leftTopRightBottom ((int) std::floor (region.left), (int) std::floor (region.top),
                                                                 (int) std::ceil (region.right) + 1,
                                                                 (int) std::ceil (region.bottom) + 1)
                            .getIntersection (displayed->getBounds());
    // A region entirely outside the picture changes neither the copy nor the screen.
    if (pixels.isEmpty())
        return;
    displayed->drawIntoJuceImage (displayCopy, pixels, true);
    // Even a small change drops the whole scaled copy; the next paint that needs it scales it
    // again.
    scaledCopy = {};
    repaint (screenRectangleOf (region));
}

void GenericAppDocument::retainOverlay (SxImageRgbaBytes*& slot, juce::Image& copy, SxImageRgbaBytes* image)
{
    // The new image is retained before the old one is released. If the slot already holds this
    // same image, releasing first could drop its last reference.
    if (image != nullptr)
        image->retain();
    if (slot != nullptr)
        slot->release();
    slot = image;
    copy = {};
    // An empty image is kept in the slot but gets no copy, and paint goes by the copy, so nothing
    // is drawn for it.
    if (image != nullptr && ! image->isEmpty())
    {
        copy = juce::Image (juce::Image::ARGB, image->width, image->height, false);
        image->drawIntoJuceImage (copy, image->getBounds(), true);
    }
}

void GenericAppDocument::setOverlayA (SxImageRgbaBytes* image)
{
    const juce::MessageManagerLock lock;
    retainOverlay (overlayA, overlayACopy, image);
    repaint();
}

void GenericAppDocument::setOverlayB (SxImageRgbaBytes* image)
{
    const juce::MessageManagerLock lock;
    retainOverlay (overlayB, overlayBCopy, image);
    repaint();
}

// The source may have any size: it is resampled to the picture's size into a working buffer that
// this class owns. Passing the same source again with a region refreshes only that part; without a
// region the whole is copied.
void GenericAppDocument::setOverlayC (SxImageRgbaBytes* source, std::optional<InclusiveRect> region)
{
    const juce::MessageManagerLock lock;
    if (source != overlayCSource)
    {
        if (source != nullptr)
            source->retain();
        if (overlayCSource != nullptr)
            overlayCSource->release();
        overlayCSource = source;
        region.reset(); // a new source is copied whole
    }
    // Only the working buffer and its copy go here. The source keeps its reference, so a later
    // call with the same source can rebuild them once there is a picture.
    if (overlayCSource == nullptr || overlayCSource->isEmpty() || displayed == nullptr)
    {
        if (overlayCWorking != nullptr)
            overlayCWorking->release();
        overlayCWorking = nullptr;
        overlayCCopy = {};
        repaint();
        return;
    }

    const int width = displayed->width, height = displayed->height;
    // A fresh buffer has no earlier content to keep, so the region is widened to the whole source.
    if (overlayCWorking == nullptr || overlayCWorking->width != width || overlayCWorking->height != height)
    {
        if (overlayCWorking != nullptr)
            overlayCWorking->release();
        overlayCWorking = new SxImageRgbaBytes (width, height);
        overlayCCopy = juce::Image (juce::Image::ARGB, width, height, true);
        region.reset();
    }

    // The region is in the source's pixels; the copy is at the picture's size.
    const float sx = (float) width / (float) overlayCSource->width, sy = (float) height / (float) overlayCSource->height;
    const auto whole = InclusiveRect::wholeImage (overlayCSource->width, overlayCSource->height);
    const auto from = region.value_or (whole);
    // Adding 1 turns the inclusive last pixel into an edge before scaling, and subtracting 1 turns
    // it back. With a source 100 wide and a picture 200 wide, columns 10 to 19 become floor (20) =
    // 20 to ceil (40) - 1 = 39.
    const InclusiveRect to { std::floor (from.left * sx), std::floor (from.top * sy),
                             std::ceil ((from.right + 1.0f) * sx) - 1.0f, std::ceil ((from.bottom + 1.0f) * sy) - 1.0f };
    resampleRect (overlayCWorking, overlayCSource, from, to, resampleBilinear);
    const auto pixels = juce::Rectangle<int>::leftTopRightBottom ((int) to.left, (int) to.top, (int) to.right + 1, (int) to.bottom + 1)
                            .getIntersection (overlayCWorking->getBounds());
    overlayCWorking->drawIntoJuceImage (overlayCCopy, pixels, true);
    repaint();
}

juce::Rectangle<int> GenericAppDocument::getImageBounds() const
{
    // Measured to the last column and row: a picture of 800 by 600 gives 799 by 599.
    // getPictureArea returns the full size.
    return displayed != nullptr ? juce::Rectangle<int> (0, 0, displayed->width - 1, displayed->height - 1)
                                : juce::Rectangle<int>();
}

juce::Rectangle<float> GenericAppDocument::getImageRectangle() const
{
    if (displayed == nullptr)
        return {};
    return geometry::imageRectangle (displayed->width, displayed->height, zoom, pan);
}

juce::Rectangle<int> GenericAppDocument::getPictureArea() const
{
    return displayed != nullptr ? juce::Rectangle<int> (displayed->width, displayed->height) : juce::Rectangle<int>();
}

juce::Point<float> GenericAppDocument::viewToPicture (juce::Point<float> viewPoint) const
{
    return geometry::viewToPicture (viewPoint, zoom, pan);
}

SxToolEvent GenericAppDocument::describeEvent (const juce::MouseEvent& e) const
{
    SxToolEvent event;
    event.position = e.position;
    event.pressPosition = e.mouseDownPosition;
    event.clickCount = e.getNumberOfClicks();
    event.pressure = SxToolEvent::usablePressure (e.isPressureValid(), e.pressure);
    // Collects each pressed pointer, converted from screen to view coordinates. pointerIndex is
    // the event source's place in this list and keeps its default when the source is not in it, as
    // on release, where mouseUp has already removed it.
    for (int i = 0; i < activePointers.size(); ++i)
    {
        const auto& source = activePointers.getReference (i);
        if (source == e.source)
            event.pointerIndex = i;
        event.pressedPointers.add ({ getLocalPoint (nullptr, source.getScreenPosition()),
                                     getLocalPoint (nullptr, source.getLastMouseDownPosition()) });
    }
    return event;
}

float GenericAppDocument::getImageScale() const
{
    // The longer side relative to 1024: 2048 by 1536 gives 2, 512 by 300 gives 0.5. Without a
    // picture the scale is 1.
    return displayed != nullptr ? (float) juce::jmax (displayed->width, displayed->height) / 1024.0f : 1.0f;
}

//==============================================================================
void GenericAppDocument::viewChanged()
{
    // Any change of view ends the fitted state, so fit has to set the flag again after calling
    // this.
    fitted = false;
    if (displayed != nullptr)
    {
        // Each change restarts the label's full display time; the timer then repaints it until it
        // has faded.
        zoomShownAt = now();
        startTimer (zoomLabelTimerId, zoomLabelTickMs);
    }
    repaint();
    if (currentTool != nullptr)
        currentTool->viewChanged();
}

void GenericAppDocument::zoomIn()
{
    const float newZoom = geometry::zoomInLevel (zoom);
    // Pan is worked out before zoom is overwritten, because the calculation needs both the old and
    // the new level.
    pan = geometry::panKeepingCentre (pan, zoom, newZoom, getWidth(), getHeight());
    zoom = newZoom;
    viewChanged();
}

void GenericAppDocument::zoomOut()
{
    const float newZoom = geometry::zoomOutLevel (zoom);
    pan = geometry::panKeepingCentre (pan, zoom, newZoom, getWidth(), getHeight());
    zoom = newZoom;
    viewChanged();
}

void GenericAppDocument::setZoom (bool animated, float requestedZoom)
{
    const float newZoom = geometry::snapZoom (requestedZoom);
    if (displayed == nullptr)
    {
        zoom = newZoom;
        viewChanged();
        return;
    }
    if (animated)
    {
        // The animated path ends with the picture centred, while the immediate one below keeps the
        // view's centre point and clamps the pan. In a view 1000 wide, a picture 400 wide at zoom
        // 2 gets pan (1000 - 800) / 2 = 100; one 600 wide gets -100.
        const auto centred = juce::Point<float> (((float) getWidth() - (float) displayed->width * newZoom) / 2.0f,
                                                 ((float) getHeight() - (float) displayed->height * newZoom) / 2.0f);
        startAnimation (newZoom, centred);
        return;
    }
    pan = geometry::panKeepingCentre (pan, zoom, newZoom, getWidth(), getHeight());
    zoom = newZoom;
    pan = geometry::clampPan (pan, (float) displayed->width * zoom, (float) displayed->height * zoom, getWidth(), getHeight());
    viewChanged();
}

void GenericAppDocument::zoomAtPoint (juce::Point<float> viewPoint, bool animated, float newZoom)
{
    // zoom is a divisor below, so a level of zero or less is refused.
    if (displayed == nullptr || zoom <= 0.0f || newZoom <= 0.0f)
        return;
    // The picture point under viewPoint stays under it.
    const auto imagePoint = (viewPoint - pan) / zoom;
    // With pan 100, zoom 1 and the pointer at 300, the picture point is 200. At zoom 2 the new pan
    // is 300 - 400 = -100, and 200 * 2 - 100 is 300 again.
    const auto target = viewPoint - imagePoint * newZoom;
    if (animated)
    {
        startAnimation (newZoom, target);
        return;
    }
    zoom = newZoom;
    pan = target;
    viewChanged();
}

void GenericAppDocument::fit (bool animated)
{
    if (displayed == nullptr)
        return;
    const auto placement = geometry::fit (displayed->width, displayed->height, getWidth(), getHeight());
    // A view with no area yet keeps its zoom (zoom steps divide by it) and
    // fits once it has one.
    if (placement.zoom <= 0.0f)
    {
        // Remembered for resized, which fits as soon as the view has an area.
        fitPending = true;
        return;
    }
    fitPending = false;
    if (animated)
    {
        startAnimation (placement.zoom, placement.pan);
        return;
    }
    // A running animation would overwrite the fitted zoom and pan at its next tick.
    stopTimer (animationTimerId);
    zoom = placement.zoom;
    pan = placement.pan;
    viewChanged();
    // Set last because viewChanged clears it. While it holds, resized fits the picture again
    // instead of only keeping it centred.
    fitted = true;
}

void GenericAppDocument::actualSize()
{
    if (displayed == nullptr)
        return;
    const auto placement = geometry::actualSize (displayed->width, displayed->height, getWidth(), getHeight());
    // As in fit, a zoom of zero is never stored, but here the request is dropped rather than
    // remembered.
    if (placement.zoom <= 0.0f)
        return;
    zoom = placement.zoom;
    pan = placement.pan;
    viewChanged();
}

void GenericAppDocument::panBy (juce::Point<float> delta)
{
    if (displayed == nullptr)
        return;
    pan = geometry::panBy (pan, delta, (float) displayed->width * zoom, (float) displayed->height * zoom, getWidth(), getHeight());
    viewChanged();
}

void GenericAppDocument::startAnimation (float targetZoom, juce::Point<float> targetPan)
{
    // Starting from the current values lets a new animation take over smoothly from one still
    // running.
    animation.startZoom = zoom;
    animation.zoomChange = targetZoom - zoom;
    animation.startPan = pan;
    animation.panChange = targetPan - pan;
    // A negative time means not started. The first tick sets it, so a delay before that tick does
    // not shorten the movement.
    animation.startTime = -1.0;
    startTimer (animationTimerId, animationTickMs);
}

void GenericAppDocument::animationTick()
{
    const double time = now();
    if (animation.startTime < 0.0)
        animation.startTime = time;
    // The elapsed time is capped, so the last tick gives sin (90 degrees) = 1 and lands on the
    // target zoom. The movement starts fast and slows down: after a third of the time, sin (30
    // degrees) has already covered half the way.
    const double elapsed = juce::jmin (animationMs, time - animation.startTime);
    const auto eased = (float) std::sin (elapsed / animationMs * juce::MathConstants<double>::halfPi);

    zoom = animation.startZoom + animation.zoomChange * eased;
    // Pan moves in whole pixels during the animation; 100.7 becomes 100 and -100.7 becomes -100.
    pan = { std::trunc (animation.startPan.x + animation.panChange.x * eased),
            std::trunc (animation.startPan.y + animation.panChange.y * eased) };
    // Called on each tick, so the tool follows every step and the zoom label stays up until the
    // movement is over.
    viewChanged();
    if (elapsed >= animationMs)
        stopTimer (animationTimerId);
}

void GenericAppDocument::timerCallback (int timerId)
{
    if (timerId == animationTimerId)
        animationTick();
    else if (timerId == zoomLabelTimerId)
    {
        // The repaint comes before the test, so the tick that finds the label fully faded still
        // erases it from the screen.
        repaint();
        if (getZoomLabelOpacity() <= 0.0f)
            stopTimer (zoomLabelTimerId);
    }
}

void GenericAppDocument::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored while an intercept owns the mouse or an animation is changing the same
    // zoom and pan.
    if (displayed == nullptr || mouseIntercept != nullptr || isAnimating())
        return;
    if (e.mods.isShiftDown())
    {
        // A vertical wheel pans sideways, a sideways one (or a touchpad) up and down.
        panBy ({ wheel.deltaY * wheelPanPixels, wheel.deltaX * wheelPanPixels });
        return;
    }
    // Small movements add up until they reach wheelZoomStep, and opposite ones cancel out. One
    // event gives at most one zoom step, however large it is, and what is left over is discarded.
    wheelTravel += wheel.deltaY;
    if (std::abs (wheelTravel) < wheelZoomStep)
        return;
    const float newZoom = wheelTravel > 0.0f ? geometry::zoomInLevel (zoom) : geometry::zoomOutLevel (zoom);
    wheelTravel = 0.0f;
    zoomAtPoint (e.position, false, newZoom);
}

void GenericAppDocument::mouseMagnify (const juce::MouseEvent& e, float scaleFactor)
{
    if (displayed == nullptr || mouseIntercept != nullptr || scaleFactor <= 0.0f)
        return;
    // The step functions, asked at a very low and a very high level, supply the limits, so
    // pinching stays within the range they give.
    zoomAtPoint (e.position, false, juce::jlimit (geometry::zoomOutLevel (0.0f), geometry::zoomInLevel (1.0e9f), zoom * scaleFactor));
}

float GenericAppDocument::getZoomLabelOpacity() const
{
    // Fully opaque for zoomLabelShownMs, then linearly down to 0 over zoomLabelFadeMs; halfway
    // through the fade it is 0.5. timerCallback relies on the 0 to stop its timer.
    const double age = now() - zoomShownAt;
    if (age < 0.0 || age >= zoomLabelShownMs + zoomLabelFadeMs)
        return 0.0f;
    return age <= zoomLabelShownMs ? 1.0f : (float) (1.0 - (age - zoomLabelShownMs) / zoomLabelFadeMs);
}

juce::String GenericAppDocument::getZoomLabelText() const
{
    return juce::String (juce::roundToInt (zoom * 100.0f)) + " %";
}

void GenericAppDocument::paintZoomLabel (juce::Graphics& g) const
{
    const float opacity = getZoomLabelOpacity();
    if (opacity <= 0.0f)
        return;
    // Sits at the lower left: 12 pixels from the left edge and, being 28 high and starting 40
    // above the bottom, 12 pixels from the lower edge.
    const auto box = juce::Rectangle<float> (12.0f, (float) getHeight() - 40.0f, 76.0f, 28.0f);
    g.setColour (juce::Colour (30, 30, 30).withAlpha (0.75f * opacity));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (juce::Colour (250, 250, 250).withAlpha (opacity));
    g.setFont (juce::Font (15.0f));
    g.drawText (getZoomLabelText(), box, juce::Justification::centred, false);
}

void GenericAppDocument::buttonClicked (juce::Button* button)
{
    if (button->getName() == "zoomInButton")
        zoomIn();
    else if (button->getName() == "zoomOutButton")
        zoomOut();
}

void GenericAppDocument::resized()
{
    if (fitted && displayed != nullptr && ! getLocalBounds().isEmpty())
    {
        // This path returns early, so the size is recorded here for the next resize that has to
        // shift the pan.
        lastSize = getLocalBounds();
        fit (false);
        return;
    }
    // The picture stays where it was relative to the view's centre.
    if (! lastSize.isEmpty())
        pan += juce::Point<float> ((float) (getWidth() - lastSize.getWidth()) / 2.0f,
                                   (float) (getHeight() - lastSize.getHeight()) / 2.0f);
    // Stored only after the old size has been used: growing from 800 to 1000 wide moves the pan by
    // 100. An empty old size gives no centre to keep, so the pan is then left alone.
    lastSize = getLocalBounds();
    if (fitPending && ! lastSize.isEmpty())
        fit (false);
}

void GenericAppDocument::setBusy (bool shouldBeBusy)
{
    busy = shouldBeBusy;
    repaint();
}

//==============================================================================
void GenericAppDocument::paintBackground (juce::Graphics& g, juce::Rectangle<int> area) const
{
    // Three layers: opaque grey, the half-transparent checkerboard, then the user's colour, which
    // can hide the pattern or let it show through.
    g.setColour (juce::Colour (120, 120, 120));
    g.fillRect (area);

    // One tile of four cells repeated: a single fill however large the area.
    static const juce::Image tile = [] {
        // Built once, at the first paint, and shared by later ones.
        juce::Image image (juce::Image::ARGB, checkerCell * 2, checkerCell * 2, true);
        juce::Graphics tg (image);
        const auto light = juce::Colour::fromFloatRGBA (0.9f, 0.9f, 0.9f, 0.4f);
        const auto dark = juce::Colour::fromFloatRGBA (0.5f, 0.5f, 0.5f, 0.4f);
        tg.setColour (light);
        tg.fillRect (0, 0, checkerCell, checkerCell);
        tg.fillRect (checkerCell, checkerCell, checkerCell, checkerCell);
        tg.setColour (dark);
        tg.fillRect (checkerCell, 0, checkerCell, checkerCell);
        tg.fillRect (0, checkerCell, checkerCell, checkerCell);
        return image;
    }();
    // The pattern starts at the area's corner, so it moves with the picture when panning.
    g.setTiledImageFill (tile, area.getX(), area.getY(), 1.0f);
    g.fillRect (area);

    namespace keys = quillet::ui::preferenceKeys;
    const juce::Colour user ((juce::uint8) colourByte (settings, keys::backgroundRed),
                             (juce::uint8) colourByte (settings, keys::backgroundGreen),
                             (juce::uint8) colourByte (settings, keys::backgroundBlue),
                             (juce::uint8) colourByte (settings, keys::backgroundAlpha));
    g.setColour (user);
    g.fillRect (area);
}

void GenericAppDocument::paint (juce::Graphics& g)
{
    if (displayed == nullptr || ! displayCopy.isValid())
        return;

    // Decided once per paint, so that the tool draws both its under and its over part or neither.
    // While busy it draws nothing.
    const bool toolDraws = currentTool != nullptr && currentTool->isActive() && ! busy;
    // Drawn before the shadow and picture, which cover it wherever they overlap.
    if (toolDraws)
        currentTool->paintUnder (g);

    // Rounded once and used for the picture and all overlays, so that they line up to the pixel.
    const auto area = getImageRectangle().toNearestInt();

    // Trimming by -1 enlarges: an area of 100 by 50 is expanded to 108 by 58 and then to 109 by
    // 59.
    juce::DropShadow (juce::Colours::black.withAlpha (0.7f), 8, {}).drawForRectangle (g, area.expanded (4).withTrimmedRight (-1).withTrimmedBottom (-1));

    paintBackground (g, area);
    // The user's background colour may be transparent, and images are drawn
    // with the current colour's opacity.
    g.setOpacity (1.0f);
    paintPicture (g, area);
    // The overlays are stretched to the same area and stacked in this order, C uppermost. A slot
    // without a valid copy is skipped.
    if (overlayACopy.isValid())
        g.drawImage (overlayACopy, area.toFloat());
    if (overlayBCopy.isValid())
        g.drawImage (overlayBCopy, area.toFloat());
    if (overlayCCopy.isValid())
        g.drawImage (overlayCCopy, area.toFloat());

    if (layerManager != nullptr)
    {
        const auto selected = layerManager->getSelectedLayers();
        // With several layers selected, or none, no layer overlay is drawn.
        if (selected.size() == 1)
            selected.getFirst()->drawOverlay (g, this, area.toFloat());
    }

    if (toolDraws)
        currentTool->paintOver (g, area.toFloat());
    // The label is painted over the tool's marks, and the callback comes last, so it can draw over
    // everything else.
    paintZoomLabel (g);
    if (paintCallback != nullptr)
        paintCallback->paintOverDocument (*this, g);
}

void GenericAppDocument::paintPicture (juce::Graphics& g, juce::Rectangle<int> area)
{
    // Shown smaller than itself (the usual fitted view), the picture is
    // scaled once per size instead of on every repaint (the spinner's
    // included). Larger than itself, only the clipped part is drawn anyway.
    const bool reduced = area.getWidth() <= displayCopy.getWidth() && area.getHeight() <= displayCopy.getHeight();
    if (! reduced || area.isEmpty())
    {
        g.drawImage (displayCopy, area.toFloat());
        return;
    }
    // Only the size is compared, so code that changes pixels in displayCopy has to clear
    // scaledCopy as well. A picture of 4000 by 3000 at zoom 0.2 is scaled once to 800 by 600 and
    // then drawn without further scaling.
    if (scaledCopy.getWidth() != area.getWidth() || scaledCopy.getHeight() != area.getHeight())
        scaledCopy = displayCopy.rescaled (area.getWidth(), area.getHeight(), juce::Graphics::mediumResamplingQuality);
    g.drawImageAt (scaledCopy, area.getX(), area.getY());
}

//==============================================================================
bool GenericAppDocument::forwardsToTool() const
{
    // A tool gets mouse events only when it is active and there is a picture for it to work on.
    return currentTool != nullptr && currentTool->isActive() && displayed != nullptr;
}

void GenericAppDocument::forwardMouse (const juce::MouseEvent& e,
                                       void (GenericAppDocumentMouseInterceptCallback::*toIntercept) (const juce::MouseEvent&),
                                       void (SxTool::*toTool) (const juce::MouseEvent&))
{
    // An installed intercept takes the event exclusively; the tool does not hear of it, whatever
    // the intercept does with it.
    if (mouseIntercept != nullptr)
    {
        (mouseIntercept->*toIntercept) (e);
        return;
    }
    if (forwardsToTool())
    {
        // The tool is given this view before each event, so that it handles the event against the
        // right one.
        currentTool->setView (this);
        (currentTool->*toTool) (e);
    }
}

void GenericAppDocument::mouseDown (const juce::MouseEvent& e)
{
    // The press is recorded before it is forwarded, so describeEvent already lists it when the
    // tool asks. Presses made under an intercept stay out of the list.
    if (mouseIntercept == nullptr)
        activePointers.addIfNotAlreadyThere (e.source);
    forwardMouse (e, &GenericAppDocumentMouseInterceptCallback::documentMouseDown, &SxTool::viewMouseDown);
}

// A drag leaves the list of pressed pointers alone, as describeEvent reads their current positions
// from the sources themselves.
void GenericAppDocument::mouseDrag (const juce::MouseEvent& e)
{
    forwardMouse (e, &GenericAppDocumentMouseInterceptCallback::documentMouseDrag, &SxTool::viewMouseDrag);
}

void GenericAppDocument::mouseUp (const juce::MouseEvent& e)
{
    // The released source's record goes before the tool hears of it.
    if (mouseIntercept == nullptr)
        activePointers.removeFirstMatchingValue (e.source);
    forwardMouse (e, &GenericAppDocumentMouseInterceptCallback::documentMouseUp, &SxTool::viewMouseUp);
}

// Moves without a press take the same route as presses, so an intercept, an inactive tool or a
// missing picture keeps them from the tool as well.
void GenericAppDocument::mouseMove (const juce::MouseEvent& e)
{
    forwardMouse (e, &GenericAppDocumentMouseInterceptCallback::documentMouseMove, &SxTool::viewMouseMove);
}

void GenericAppDocument::mouseEnter (const juce::MouseEvent& e)
{
    forwardMouse (e, &GenericAppDocumentMouseInterceptCallback::documentMouseEnter, &SxTool::viewMouseEnter);
}

void GenericAppDocument::mouseExit (const juce::MouseEvent& e)
{
    forwardMouse (e, &GenericAppDocumentMouseInterceptCallback::documentMouseExit, &SxTool::viewMouseExit);
}
