#pragma once

// What the project tests share: scratch files, answering the "Save Image?"
// box by its real buttons, and the document's look saved and read back.
#include "app/AppSettingsKeys.h"
#include "app/ImageSavePanel.h"
#include "app/ProjectSaveFlow.h"
#include "imaging/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerDictionary.h"
#include "layers/LayerManager.h"
#include "platform/ImageEncoder.h"
#include "presets/ProjectFile.h"
#include "platform/ReaderLimits.h"
#include "presets/SxSettingsFile.h"
#include "tests/app/MainWindowTestSupport.h"
#include <gtest/gtest.h>
#include <atomic>

namespace quillet::test
{
namespace keys = quillet::app::settingsKeys;

inline juce::File projectScratch (const juce::String& name)
{
    auto folder = juce::File (testRootFolder()).getChildFile ("project-window");
    folder.createDirectory();
    return folder.getChildFile (name);
}

/** Clicks the button of that text in each "Save Image?" box that shows. */
struct AlertAnswer : public juce::Timer
{
    explicit AlertAnswer (const juce::String& text) : buttonText (text) { startTimer (50); }
    void timerCallback() override
    {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
                if (alert->isShowing() && alert != answered.getComponent())
                    for (auto* child : alert->getChildren())
                        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
                        {
                            titles.add (alert->getName());
                            answered = alert;
                            button->triggerClick();
                        }
    }
    juce::String buttonText;
    juce::StringArray titles;
    juce::Component::SafePointer<juce::AlertWindow> answered;
};

class Projects : public MainWindowTest
{
protected:
    Layer& effect() { return *component().getCurrentEffect(); }
    float strokeLength() { return effectSetting ("strokeLength").getFloatValue(); }

    void change (float length)
    {
        changeEffectSetting ("strokeLength", juce::String (length));
        waitForPreview();
    }

    /** The stroke length a project file holds, or -1. */
    static float savedStrokeLength (const juce::File& file)
    {
        const auto project = ProjectFile::read (file);
        SxPropertySet dictionary;
        if (! project.isValid() || ! LayerDictionary::fromEffectText (project.set.getValue ("EffectDictionary1"), dictionary))
            return -1.0f;
        return dictionary.getValue ("strokeLength").getFloatValue();
    }

    /** The current document, with that stroke length, saved as a project. */
    juce::File saveAs (const juce::String& name, float length)
    {
        change (length);
        const auto file = projectScratch (name);
        const auto work = component().prepareProjectWrite (file);
        EXPECT_TRUE (work && work().wasOk());
        return file;
    }

    bool isFresh() { return component().getSettings()->getBoolValue (keys::freshProject, false); }

    /** Runs the messages until the document is that file (at most 20 s). */
    bool waitForDocument (const juce::File& file)
    {
        for (int waited = 0; waited < 20000 && component().getImageFile() != file; waited += 20)
            run (20);
        waitForPreview();
        return component().getImageFile() == file;
    }
};
} // namespace quillet::test
