#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A spinner: turns its image in sixteen steps of 22.5 degrees, one every
    50 ms, about the centre of its bounds. */
class ActivityIndicator : public juce::Component,
                          public juce::Timer
{
public:
    /** Without images it draws its own spokes. */
    explicit ActivityIndicator (const juce::Image& spinnerImage = {}, const juce::Image& stoppedImage = {});
    ~ActivityIndicator() override;

    void start();
    void stop();
    /** Shows the stopped image upright and stops turning. */
    void setStopped (bool shouldBeStopped);
    bool isStopped() const noexcept { return stopped; }

    int getStep() const noexcept { return step; }

    void timerCallback() override;
    void paint (juce::Graphics&) override;

    static constexpr int stepCount = 16;
    static constexpr int tickMilliseconds = 50;
    static constexpr float stepAngle = 0.3926991f; // pi / 8

    static juce::Image drawSpokes (int size, bool turning);

private:
    juce::Image spinnerImage, stoppedImage;
    int step = 0;
    bool stopped = false;
};
