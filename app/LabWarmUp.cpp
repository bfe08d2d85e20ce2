#include "app/LabWarmUp.h"

#include "layers/QuilletEffect.h"

LabWarmUpThread::LabWarmUpThread() : juce::Thread ("LabWarmUpThread") {}

LabWarmUpThread::~LabWarmUpThread()
{
    // The table fill cannot be cut short; it ends by itself within seconds.
    waitForThreadToExit (-1);
}

void LabWarmUpThread::run()
{
    const double start = juce::Time::getMillisecondCounterHiRes();
    QuilletEffect::warmUp();
    seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    done = true;
}
