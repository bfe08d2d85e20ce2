#pragma once

#include "installer/HostDiscoveryThread.h"
#include "installer/InstallThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The installer's wizard: six steps from the welcome page to "Success" or
    "Failure", the step list with its bubbles, the destination table, and the
    installation itself. It fills and switches its own pages; the window that
    holds it only quits when asked. */
class AppDelegate : public juce::Component,
                    private juce::TableListBoxModel,
                    private quillet::installer::InstallListener
{
public:
    /** quit receives the program's exit status. */
    AppDelegate (quillet::installer::InstallOptions options, std::function<void (int)> quit);
    ~AppDelegate() override;

    /** Step 0, empty lists, the host search started. */
    void applicationDidFinishLaunching();

    /** Shows currentStep (values above 5 do nothing). */
    void setSwitch();

    void continueButtonClicked();
    void goBackButtonClicked();

    static constexpr const char* standaloneEntry = "Install as Standalone Application";

    // What the window shows, for the tests.
    int getCurrentStep() const { return currentStep; }
    juce::String getTitleText() const { return topTextField.getText(); }
    juce::String getIntroText() const { return introTextView.getText(); }
    const juce::StringArray& getDestinationNames() const { return listOfApplicationNames; }
    const juce::StringArray& getLogLines() const { return logLines; }
    const juce::StringArray& getFailedItems() const { return failedItems; }
    juce::TextButton& getContinueButton() { return continueButton; }
    juce::TextButton& getGoBackButton() { return goBackButton; }
    double getProgress() const { return installationProgress; }
    /** Every value the progress bar was given during the installation. */
    const std::vector<double>& getProgressHistory() const { return progressHistory; }
    bool isGatherComplete() const { return gatherComplete; }
    /** 0–4: the step list entry; true when its bubble shows "BlueButton.png". */
    bool isBubbleBlue (int entry) const;
    /** Whether the entry's text is black (the step was reached). */
    bool isStepTextReached (int entry) const;
    /** Which page is visible: "intro", "destination", "installation", "summary", "failed". */
    juce::String getVisiblePageName() const;

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void queryDidUpdate();
    void initalGatherComplete (std::vector<quillet::installer::DesktopApplication> results);
    void rebuildDestinationLists();
    void authorize();
    void showOnly (juce::Component& page);
    /** Step 4 or 5: the summary or failure page, Continue quits. */
    void showLastPage (const juce::String& title, juce::Component& page, const juce::String& continueText);
    void setBubble (int entry, bool blue);
    void markReached (int entry);
    void loadLicence();
    void log (const juce::String& line);
    void quitWith (int status);

    // TableListBoxModel
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int column, int width, int height, bool selected) override;

    // InstallListener
    void installationAuthorised() override;
    void authorisationFailed (const juce::String& logLine) override;
    void itemFinished (double progress) override;
    void itemFailed (int errorNumber, const juce::String& description) override;
    void installationFinished (int failures) override;

    quillet::installer::InstallOptions installOptions;
    std::function<void (int)> quit;
    juce::LookAndFeel_V4 lookAndFeel { juce::LookAndFeel_V4::getLightColourScheme() };

    int currentStep = 0;
    /** The run that holds the granted rights: the privileged helper and the
        per-user copies. Freed on the last page. */
    std::unique_ptr<quillet::installer::InstallThread> authorizationRef;
    bool setShouldShowFailScreen = false;

    juce::Component introView;
    juce::Component introScrollView;  // the frame around the text
    juce::TextEditor introTextView;
    juce::Label introStepText, licenseStepText, destinationStepText, installationStepText, summaryStepText;
    juce::ImageComponent introStepBubble, licenseStepBubble, destinationStepBubble, installationStepBubble, summaryStepBubble;

    juce::Component destinationView;
    juce::Label destinationCaption;
    juce::TableListBox destinationTableView;

    double installationProgress = 0.0;
    std::vector<double> progressHistory;
    juce::Component installationView;
    juce::ProgressBar installationIndicator { installationProgress };
    juce::Label installationText;

    juce::Component summaryView;
    juce::Label summaryText;
    juce::Component failedView;
    juce::Label failedText;
    juce::TextEditor failedList;

    juce::Label topTextField;
    juce::TextButton continueButton { "Continue" }, goBackButton { "Go Back" };
    bool continueQuits = false;

    bool destionationReached = false;
    bool installationReached = false;

    std::unique_ptr<quillet::installer::HostDiscoveryThread> query;
    bool gatherComplete = false;
    std::vector<quillet::installer::HostDestination> discoveredHosts;
    juce::StringArray listOfApplicationPaths, listOfApplicationNames;

    juce::StringArray logLines;
    juce::StringArray failedItems;
    std::array<bool, 5> bubbleBlue {};
    std::array<bool, 5> stepReached {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppDelegate)
};
