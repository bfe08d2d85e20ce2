#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class EaseComponentAnimatorAnimationTask;

/** Moves and fades components like JUCE's ComponentAnimator, except that each
    edge and the alpha follow an easing curve (see ease()).

    A change message is sent when the last running task has finished, so
    listeners learn that their animation is over. A task whose component is
    deleted mid-way ends silently: nothing is set and nothing is reported for
    it. A duration of 0 or less jumps to the end and still reports. */
class EaseComponentAnimator : public juce::ChangeBroadcaster,
                              private juce::Timer
{
public:
    /** Milliseconds from an arbitrary start; tests inject their own. */
    using Clock = std::function<juce::uint32()>;

    EaseComponentAnimator();
    ~EaseComponentAnimator() override;

    /** Starts (or restarts from the component's current state) a movement to
        finalBounds and finalAlpha. With useProxy a snapshot of the component
        moves instead, and the component itself is hidden until the end, so
        it can be removed at once. Start and end speed do not change the
        curve; they are taken for the callers' sake. */
    void animateComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds, float finalAlpha,
                           int durationMs, bool useProxy, double startSpeed, double endSpeed, int easeType);

    /** Brings the component to the front, shows it and fades it to full
        opacity, unless it is already visible and opaque. */
    void fadeIn (juce::Component* component, int durationMs);
    /** Fades a snapshot of a showing component out and hides the component. */
    void fadeOut (juce::Component* component, int durationMs);

    void cancelAnimation (juce::Component* component, bool moveToFinalPosition);
    void cancelAllAnimations (bool moveToFinalPositions);

    bool isAnimating (juce::Component* component) const noexcept;
    bool isAnimating() const noexcept;
    /** The bounds a running task moves to, else the component's bounds. */
    juce::Rectangle<int> getComponentDestination (juce::Component* component) const;

    /** Advances every task by the given milliseconds, as a timer tick does. */
    void advance (int elapsedMs);

    void setClock (Clock newClock);

    static constexpr int tickIntervalMs = 1000 / 60;

protected:
    EaseComponentAnimatorAnimationTask* findTask (juce::Component* component) const noexcept;
    EaseComponentAnimatorAnimationTask& startTask (juce::Component* component, const juce::Rectangle<int>& finalBounds,
                                                   float finalAlpha, int durationMs, bool useProxy, int easeType);

private:
    void timerCallback() override;
    void finishIfIdle();

    std::vector<std::unique_ptr<EaseComponentAnimatorAnimationTask>> tasks;
    Clock clock;
    juce::uint32 lastTime = 0;
    bool completedSinceLastReport = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EaseComponentAnimator)
};

/** The animator of stacked rows: a task may be linked to another component,
    and the start of its vertical movement is then taken again on every tick
    from where the linked component is, so a row sliding into place stays
    attached to the row it follows. A task whose linked component is deleted
    ends silently. */
class EaseComponentAnimatorLinkedBottomToTopComponent : public EaseComponentAnimator
{
public:
    using EaseComponentAnimator::animateComponent;

    void animateComponent (juce::Component* component, const juce::Rectangle<int>& finalBounds, float finalAlpha,
                           int durationMs, bool useProxy, double startSpeed, double endSpeed, int easeType,
                           juce::Component* linkedComponent);
};

/** One running movement (internal to the animators). */
class EaseComponentAnimatorAnimationTask
{
public:
    /** A snapshot of the animated component that moves in its place. */
    class ProxyComponent : public juce::Component
    {
    public:
        explicit ProxyComponent (juce::Component& original);
        void paint (juce::Graphics&) override;

    private:
        juce::Image image;
    };

    EaseComponentAnimatorAnimationTask (juce::Component& component);
    ~EaseComponentAnimatorAnimationTask();

    void reset (const juce::Rectangle<int>& finalBounds, float finalAlpha, int durationMs, bool useProxy, int easeType);
    void linkTo (juce::Component* linkedComponent);

    enum class Step
    {
        running,
        finished,
        lost // the component or the linked component was deleted
    };
    Step advance (int elapsedMs);
    void moveToFinalState();

    juce::Component::SafePointer<juce::Component> component;
    juce::Rectangle<int> destination;

private:
    juce::Component* animated() const;

    std::unique_ptr<ProxyComponent> proxy;
    juce::Component::SafePointer<juce::Component> linked;
    bool isLinked = false;
    float linkOffset = 0.0f;
    float startLeft = 0, startTop = 0, startRight = 0, startBottom = 0, startAlpha = 1.0f;
    float destinationAlpha = 1.0f;
    int durationMs = 0;
    int elapsedMs = 0;
    int easeType = 0;
};
