#include "ui/EaseComponentAnimator.h"

#include "ui/Ease.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- proxy

EaseComponentAnimatorAnimationTask::ProxyComponent::ProxyComponent (juce::Component& original)
{
    setWantsKeyboardFocus (false);
    setInterceptsMouseClicks (false, false);
    setBounds (original.getBounds());
    setTransform (original.getTransform());
    setAlpha (original.getAlpha());

    if (! original.getLocalBounds().isEmpty())
        image = original.createComponentSnapshot (original.getLocalBounds(), false, 1.0f);

    if (auto* parent = original.getParentComponent())
    {
        parent->addAndMakeVisible (this);
        toBehind (&original);
    }
}

void EaseComponentAnimatorAnimationTask::ProxyComponent::paint (juce::Graphics& g)
{
    if (image.isNull())
        return;

    g.setOpacity (1.0f);
    g.drawImageTransformed (image, juce::AffineTransform::scale ((float) getWidth() / (float) std::max (1, image.getWidth()),
                                                                 (float) getHeight() / (float) std::max (1, image.getHeight())));
}

// ---------------------------------------------------------------- task

EaseComponentAnimatorAnimationTask::EaseComponentAnimatorAnimationTask (juce::Component& c) : component (&c) {}

EaseComponentAnimatorAnimationTask::~EaseComponentAnimatorAnimationTask() = default;

void EaseComponentAnimatorAnimationTask::reset (const juce::Rectangle<int>& finalBounds, float finalAlpha, int duration,
                                                bool useProxy, int type)
{
    auto* c = component.getComponent();
    // A restart continues from where the moving object is now.
    auto* from = proxy != nullptr ? static_cast<juce::Component*> (proxy.get()) : c;

    startLeft = (float) from->getX();
    startTop = (float) from->getY();
    startRight = (float) from->getRight();
    startBottom = (float) from->getBottom();
    startAlpha = from->getAlpha();

    destination = finalBounds;
    destinationAlpha = std::isfinite (finalAlpha) ? std::clamp (finalAlpha, 0.0f, 1.0f) : 1.0f;
    durationMs = duration;
    elapsedMs = 0;
    easeType = type;
    isLinked = false;

    proxy.reset();
    if (useProxy)
    {
        proxy = std::make_unique<ProxyComponent> (*c);
        proxy->setBounds (juce::Rectangle<float> (startLeft, startTop, startRight - startLeft, startBottom - startTop).toNearestInt());
        proxy->setAlpha (startAlpha);
    }
    c->setVisible (! useProxy);
}

void EaseComponentAnimatorAnimationTask::linkTo (juce::Component* linkedComponent)
{
    linked = linkedComponent;
    isLinked = linkedComponent != nullptr;
    if (isLinked)
        linkOffset = startTop - (float) linkedComponent->getY();
}

juce::Component* EaseComponentAnimatorAnimationTask::animated() const
{
    return proxy != nullptr ? static_cast<juce::Component*> (proxy.get()) : component.getComponent();
}

EaseComponentAnimatorAnimationTask::Step EaseComponentAnimatorAnimationTask::advance (int elapsed)
{
    if (component == nullptr || (isLinked && linked == nullptr))
        return Step::lost;

    elapsedMs += std::max (0, elapsed);

    if (durationMs <= 0 || elapsedMs >= durationMs)
    {
        moveToFinalState();
        return component == nullptr ? Step::lost : Step::finished;
    }

    if (isLinked)
    {
        const float height = startBottom - startTop;
        startTop = (float) linked->getY() + linkOffset;
        startBottom = startTop + height;
    }

    const auto t = (float) elapsedMs;
    const auto d = (float) durationMs;
    auto edge = [&] (float start, int target) { return ease (t, start, (float) target - start, d, easeType); };

    const float left = edge (startLeft, destination.getX());
    const float top = edge (startTop, destination.getY());
    const float right = edge (startRight, destination.getRight());
    const float bottom = edge (startBottom, destination.getBottom());
    const float alpha = ease (t, startAlpha, destinationAlpha - startAlpha, d, easeType);

    const auto bounds = juce::Rectangle<float>::leftTopRightBottom (left, top, std::max (left, right), std::max (top, bottom))
                            .toNearestInt();
    auto* c = animated();

    if (c->getBounds() != bounds)
        c->setBounds (bounds);

    // Moving may run code that deletes the component.
    if (component == nullptr)
        return Step::lost;

    if (auto* moving = animated(); moving->getAlpha() != alpha)
        moving->setAlpha (std::clamp (alpha, 0.0f, 1.0f));

    return Step::running;
}

void EaseComponentAnimatorAnimationTask::moveToFinalState()
{
    const bool hadProxy = proxy != nullptr;
    proxy.reset();

    if (auto* c = component.getComponent())
    {
        c->setAlpha (destinationAlpha);
        c->setBounds (destination);

        if (component != nullptr && hadProxy)
            component->setVisible (destinationAlpha > 0.0f);
    }
}

// ---------------------------------------------------------------- animator

EaseComponentAnimator::EaseComponentAnimator()
    : clock ([] { return juce::Time::getMillisecondCounter(); })
{
}

EaseComponentAnimator::~EaseComponentAnimator()
{
    stopTimer();
}

void EaseComponentAnimator::setClock (Clock newClock)
{
    if (newClock)
        clock = std::move (newClock);
}

EaseComponentAnimatorAnimationTask* EaseComponentAnimator::findTask (juce::Component* component) const noexcept
{
    for (auto& task : tasks)
        if (task->component == component)
            return task.get();
    return nullptr;
}

EaseComponentAnimatorAnimationTask& EaseComponentAnimator::startTask (juce::Component* component,
                                                                      const juce::Rectangle<int>& finalBounds,
                                                                      float finalAlpha, int durationMs, bool useProxy,
                                                                      int easeType)
{
    auto* task = findTask (component);

    if (task == nullptr)
    {
        tasks.push_back (std::make_unique<EaseComponentAnimatorAnimationTask> (*component));
        task = tasks.back().get();
    }

    task->reset (finalBounds, finalAlpha, durationMs, useProxy, easeType);

    if (! isTimerRunning())
    {
        lastTime = clock();
        startTimer (tickIntervalMs);
    }

    return *task;
}

void EaseComponentAnimator::animateComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                              float finalAlpha, int durationMs, bool useProxy, double, double,
                                              int easeType)
{
    if (component == nullptr)
        return;

    startTask (component, finalBounds, finalAlpha, durationMs, useProxy, easeType);

    if (durationMs <= 0)
        advance (0);
}

void EaseComponentAnimator::fadeIn (juce::Component* component, int durationMs)
{
    if (component == nullptr || (component->isVisible() && component->getAlpha() >= 1.0f))
        return;

    component->toFront (false);
    component->setVisible (true);
    animateComponent (component, getComponentDestination (component), 1.0f, durationMs, false, 1.0, 1.0,
                      EaseType::sineIn);
}

void EaseComponentAnimator::fadeOut (juce::Component* component, int durationMs)
{
    if (component == nullptr || ! component->isShowing() || durationMs <= 0)
        return;

    animateComponent (component, component->getBounds(), 0.0f, durationMs, true, 1.0, 1.0, EaseType::sineOut);
}

void EaseComponentAnimator::cancelAnimation (juce::Component* component, bool moveToFinalPosition)
{
    auto it = std::find_if (tasks.begin(), tasks.end(), [component] (auto& t) { return t->component == component; });
    if (it == tasks.end())
        return;

    auto task = std::move (*it);
    tasks.erase (it);

    if (moveToFinalPosition)
        task->moveToFinalState();
}

void EaseComponentAnimator::cancelAllAnimations (bool moveToFinalPositions)
{
    auto cancelled = std::move (tasks);
    tasks.clear();
    stopTimer();

    if (moveToFinalPositions)
        for (auto& task : cancelled)
            task->moveToFinalState();
}

bool EaseComponentAnimator::isAnimating (juce::Component* component) const noexcept
{
    return component != nullptr && findTask (component) != nullptr;
}

bool EaseComponentAnimator::isAnimating() const noexcept
{
    return ! tasks.empty();
}

juce::Rectangle<int> EaseComponentAnimator::getComponentDestination (juce::Component* component) const
{
    if (auto* task = findTask (component))
        return task->destination;
    return component != nullptr ? component->getBounds() : juce::Rectangle<int>();
}

void EaseComponentAnimator::timerCallback()
{
    const auto now = clock();
    const int elapsed = (int) std::min<juce::uint32> (now - lastTime, 1000u);
    lastTime = now;
    advance (elapsed);
}

void EaseComponentAnimator::advance (int elapsedMs)
{
    // Setting bounds runs other code, which may start or cancel tasks: walk a
    // snapshot of the tasks and look each one up again before touching it.
    std::vector<EaseComponentAnimatorAnimationTask*> running;
    for (auto& t : tasks)
        running.push_back (t.get());

    for (auto* task : running)
    {
        auto it = std::find_if (tasks.begin(), tasks.end(), [task] (auto& t) { return t.get() == task; });
        if (it == tasks.end())
            continue;

        const auto step = task->advance (elapsedMs);

        if (step == EaseComponentAnimatorAnimationTask::Step::running)
            continue;

        if (step == EaseComponentAnimatorAnimationTask::Step::finished)
            completedSinceLastReport = true;

        it = std::find_if (tasks.begin(), tasks.end(), [task] (auto& t) { return t.get() == task; });
        if (it != tasks.end())
            tasks.erase (it);
    }

    finishIfIdle();
}

void EaseComponentAnimator::finishIfIdle()
{
    if (! tasks.empty())
        return;

    stopTimer();

    if (std::exchange (completedSinceLastReport, false))
        sendChangeMessage();
}

// ---------------------------------------------------------------- linked rows

void EaseComponentAnimatorLinkedBottomToTopComponent::animateComponent (juce::Component* component,
                                                                        const juce::Rectangle<int>& finalBounds,
                                                                        float finalAlpha, int durationMs, bool useProxy,
                                                                        double, double, int easeType,
                                                                        juce::Component* linkedComponent)
{
    if (component == nullptr)
        return;

    startTask (component, finalBounds, finalAlpha, durationMs, useProxy, easeType).linkTo (linkedComponent);

    if (durationMs <= 0)
        advance (0);
}
