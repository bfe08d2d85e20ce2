/*
 * Runs the installer's window as a state machine: currentStep selects the page, and setSwitch()
 * brings title, bubbles, buttons and visible page in line with it. The buttons change the step,
 * and so do callbacks of the installation started on step 3. A host search started at launch fills
 * discoveredHosts, from which the destination table's two lists are rebuilt. The installation
 * reports through the listener methods, and its last report moves the window to step 4 or 5. Code
 * that changes currentStep has to call setSwitch() afterwards.
 */
#include "installer/AppDelegate.h"

#include "installer/InstallTables.h"
#include "installer/InstallerImages.h"

#include <iostream>

using namespace quillet::installer;

namespace
{
const juce::Colour introTextColour = juce::Colour::fromFloatRGBA (0.16f, 0.16f, 0.16f, 1.0f);
const juce::Colour unreachedStepColour (0xff9a9a9a);
const juce::Colour windowColour (0xffececec);
constexpr int64_t largestLicenceBytes = 1024 * 1024;

const char* const welcomeText =
    "\n Welcome to the Quillet Installer. You will be guided through the steps necessary to install Quillet.";

/** "Helvetica", or the nearest face this system has. */
juce::Font helveticaFont (float points)
{
    // A function's static is initialised once, so the installed typefaces are listed on the first
    // call only. The candidates are tried in order and the first one installed wins: with only
    // Arimo and DejaVu Sans present, Arimo is used.
    static const juce::String face = [] {
        const auto installed = juce::Font::findAllTypefaceNames();
        for (const char* candidate : { "Helvetica", "Nimbus Sans", "Nimbus Sans L", "Liberation Sans", "Arimo", "DejaVu Sans" })
            if (installed.contains (candidate))
                return juce::String (candidate);
        return juce::Font::getDefaultSansSerifFontName();
    }();
    return juce::Font (face, 12.0f, juce::Font::plain).withPointHeight (points);
}

void setUpLabel (juce::Label& label, const juce::String& text, const juce::Font& font,
                 juce::Justification justification = juce::Justification::centredLeft)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (font);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

// Builds the five pages up front and adds them hidden, so the first one appears only when
// setSwitch() runs. No thread is started here; applicationDidFinishLaunching() does that.
AppDelegate::AppDelegate (InstallOptions options, std::function<void (int)> quitProgram)
    : installOptions (std::move (options)), quit (std::move (quitProgram))
{
    setName ("AppDelegate");
    setOpaque (true);
    // The light scheme: an installer looks like the system's dialogs.
    lookAndFeel.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff2f7be0));
    lookAndFeel.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xffd8d8d8));
    setLookAndFeel (&lookAndFeel);

    setUpLabel (topTextField, {}, helveticaFont (15.0f).boldened());
    addAndMakeVisible (topTextField);

    const std::array<std::pair<juce::Label*, const char*>, 5> stepTexts { {
        { &introStepText, "Introduction" },
        { &licenseStepText, "License" },
        { &destinationStepText, "Destination Select" },
        { &installationStepText, "Installation" },
        { &summaryStepText, "Summary" },
    } };
    for (auto& [label, text] : stepTexts)
    {
        setUpLabel (*label, text, helveticaFont (13.0f));
        label->setColour (juce::Label::textColourId, unreachedStepColour);
        addAndMakeVisible (*label);
    }
    for (auto* bubble : { &introStepBubble, &licenseStepBubble, &destinationStepBubble, &installationStepBubble, &summaryStepBubble })
    {
        bubble->setImage (embeddedImage ("GreyButton.png"), juce::RectanglePlacement::centred);
        addAndMakeVisible (*bubble);
    }

    // Welcome and licence page.
    introTextView.setMultiLine (true, true);
    introTextView.setReadOnly (true);
    introTextView.setCaretVisible (false);
    introTextView.setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    introTextView.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    introTextView.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    introTextView.setColour (juce::TextEditor::textColourId, introTextColour);
    introScrollView.addAndMakeVisible (introTextView);
    introView.addAndMakeVisible (introScrollView);
    addChildComponent (introView);

    // Destination page.
    setUpLabel (destinationCaption, "Quillet will be installed as a standalone application and into these applications:",
                helveticaFont (13.0f), juce::Justification::topLeft);
    destinationView.addAndMakeVisible (destinationCaption);
    destinationTableView.setModel (this);
    destinationTableView.setRowHeight (22);
    destinationTableView.getHeader().addColumn ("Destination", 1, 380, 100, 2000, juce::TableHeaderComponent::notSortable);
    destinationTableView.setColour (juce::ListBox::outlineColourId, juce::Colour (0xffb8b8b8));
    destinationTableView.setOutlineThickness (1);
    destinationView.addAndMakeVisible (destinationTableView);
    addChildComponent (destinationView);

    // Installation page.
    installationIndicator.setPercentageDisplay (false);
    installationView.addAndMakeVisible (installationIndicator);
    setUpLabel (installationText, {}, helveticaFont (13.0f));
    installationView.addAndMakeVisible (installationText);
    addChildComponent (installationView);

    // Last pages.
    setUpLabel (summaryText, "The installation was completed successfully.\n\nQuillet Art is in your applications menu, "
                             "and its plug-ins and presets are in place.",
                helveticaFont (15.0f), juce::Justification::centred);
    summaryView.addAndMakeVisible (summaryText);
    addChildComponent (summaryView);
    setUpLabel (failedText, "The installation failed. These items could not be installed:", helveticaFont (15.0f),
                juce::Justification::topLeft);
    failedView.addAndMakeVisible (failedText);
    failedList.setMultiLine (true, true);
    failedList.setReadOnly (true);
    failedList.setCaretVisible (false);
    failedList.setColour (juce::TextEditor::backgroundColourId, juce::Colours::white);
    failedList.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    failedView.addAndMakeVisible (failedList);
    addChildComponent (failedView);

    continueButton.onClick = [this] { continueButtonClicked(); };
    goBackButton.onClick = [this] { goBackButtonClicked(); };
    addAndMakeVisible (continueButton);
    addAndMakeVisible (goBackButton);

    // Set last because the size change calls resized(), which expects the table's column 1 and the
    // children to be in place.
    setSize (640, 450);
}

AppDelegate::~AppDelegate()
{
    // Both threads finish their current work before the window goes.
    authorizationRef.reset();
    // The search's callback captures this object, so it has to go while the members it writes to
    // still exist.
    query.reset();
    destinationTableView.setModel (nullptr);
    // lookAndFeel is a member and dies before the Component base, which must not be left pointing
    // at it.
    setLookAndFeel (nullptr);
}

// Resets the wizard to step 0 and shows it before the search begins, so the welcome page is up
// while the search runs.
void AppDelegate::applicationDidFinishLaunching()
{
    currentStep = 0;
    destionationReached = false;
    installationReached = false;
    listOfApplicationPaths.clear();
    listOfApplicationNames.clear();
    setShouldShowFailScreen = false;
    continueButton.setEnabled (false); // until the host search has finished
    setSwitch();

    query = std::make_unique<HostDiscoveryThread> (hostDiscovery::applicationFolders(),
                                                   [this] (std::vector<DesktopApplication> results) {
                                                       queryDidUpdate();
                                                       initalGatherComplete (std::move (results));
                                                   });
    query->start();
}

void AppDelegate::queryDidUpdate()
{
    log ("A data batch has been received");
}

// Takes over the search's results: hosts from the desktop entries first, then the one findGimp()
// may add at the end. The list is replaced as a whole, so nothing from an earlier result stays.
void AppDelegate::initalGatherComplete (std::vector<DesktopApplication> results)
{
    discoveredHosts = hostDiscovery::destinationsFrom (results);
    if (const auto gimp = hostDiscovery::findGimp (results, std::getenv ("PATH")))
        discoveredHosts.push_back (*gimp);
    gatherComplete = true;
    rebuildDestinationLists();
    // From step 3 on the button belongs to the installation and the last pages, so a search result
    // must not switch it on there.
    if (currentStep <= 2)
        continueButton.setEnabled (true);
    query.reset();
}

// Keeps the two lists parallel: the same index is the same destination in both, with the
// standalone entry at 0. Two found hosts give three rows. Both lists are emptied first, which lets
// step 2 call this on each visit without doubling entries.
void AppDelegate::rebuildDestinationLists()
{
    listOfApplicationNames.clearQuick();
    listOfApplicationPaths.clearQuick();
    // In the paths list the entry's text stands for the standalone application.
    listOfApplicationNames.add (standaloneEntry);
    listOfApplicationPaths.add (standaloneEntry);
    for (const auto& host : discoveredHosts)
    {
        listOfApplicationNames.add (juce::String::fromUTF8 (host.name.c_str()));
        listOfApplicationPaths.add (juce::String::fromUTF8 (host.path.c_str()));
    }
    destinationTableView.updateContent();
    destinationTableView.repaint();
}

// Callers set currentStep first. Steps 0 to 2 can be entered from either side, so their cases also
// undo what a neighbouring step left behind, such as a blue bubble or a disabled button.
void AppDelegate::setSwitch()
{
    switch (currentStep)
    {
        case 0:
            topTextField.setText ("Welcome to the Nuvora Installer", juce::dontSendNotification);
            goBackButton.setEnabled (false);
            setBubble (0, true);
            setBubble (1, false);
            markReached (0);
            // Steps 0 and 1 share introTextView, so font, text and scrollbars are set anew on each
            // entry. The font comes before the text because a TextEditor applies it to text
            // inserted afterwards.
            introTextView.setFont (helveticaFont (18.0f));
            introTextView.setText (welcomeText, false);
            introTextView.setJustification (juce::Justification::topLeft);
            introTextView.setScrollbarsShown (false);
            showOnly (introView);
            break;
        case 1:
            topTextField.setText ("Software License Agreement", juce::dontSendNotification);
            goBackButton.setEnabled (true);
            setBubble (0, false);
            setBubble (1, true);
            // Bubble 2 turns blue on the destination page only, so before the first visit there is
            // nothing to turn grey.
            if (destionationReached)
                setBubble (2, false);
            markReached (1);
            loadLicence();
            introTextView.setScrollbarsShown (true);
            showOnly (introView);
            break;
        case 2:
            topTextField.setText ("Ready to Install", juce::dontSendNotification);
            // A refused authorisation comes back here with both buttons disabled by authorize(),
            // so both are set again; Continue also waits for the search to finish.
            continueButton.setEnabled (gatherComplete);
            goBackButton.setEnabled (true);
            destionationReached = true;
            rebuildDestinationLists();
            setBubble (1, false);
            setBubble (2, true);
            markReached (2);
            showOnly (destinationView);
            break;
        case 3:
            // The destination page stays visible under the new title until
            // installationAuthorised() swaps it, since the rights may still be refused.
            topTextField.setText ("Installing Quillet", juce::dontSendNotification);
            installationText.setText ("Installing Quillet", juce::dontSendNotification);
            authorize();
            break;
        case 4:
            showLastPage ("Success", summaryView, "Finish");
            break;
        case 5:
            failedList.setText (failedItems.joinIntoString ("\n"), false);
            showLastPage ("Failure", failedView, "Quit");
            break;
        default:
            break;
    }
    repaint();
}

// Shared end of steps 4 and 5. Both use step list entry 4, because the list has five entries for
// six steps.
void AppDelegate::showLastPage (const juce::String& title, juce::Component& page, const juce::String& continueText)
{
    topTextField.setText (title, juce::dontSendNotification);
    // The rights end with the installation.
    authorizationRef.reset();
    showOnly (page);
    setBubble (3, false);
    setBubble (4, true);
    markReached (4);
    continueButton.setEnabled (true);
    continueButton.setButtonText (continueText);
    goBackButton.setEnabled (false);
    continueQuits = true;
}

// Called by the button and by installationFinished(). Without failures the steps run 0, 1, 2, 3,
// 4; once setShouldShowFailScreen is set, the next press goes to 5, so from step 3 the failure
// page replaces the summary.
void AppDelegate::continueButtonClicked()
{
    if (continueQuits)
    {
        quitWith (currentStep == 4 ? 0 : 1);
        return;
    }
    currentStep = setShouldShowFailScreen ? 5 : currentStep + 1;
    setSwitch();
}

void AppDelegate::goBackButtonClicked()
{
    // Only steps 1 and 2 can go back; from step 3 on the installation has been requested.
    if (currentStep <= 0 || currentStep >= 3)
        return;
    --currentStep;
    setSwitch();
}

void AppDelegate::authorize()
{
    // Nothing can be pressed while the rights are asked for; a refusal
    // brings the destination page back.
    continueButton.setEnabled (false);
    goBackButton.setEnabled (false);
    failedItems.clear();
    installationProgress = 0.0;
    progressHistory.clear();
    // InstallListener is a private base, so the conversion has to be made here inside the class;
    // make_unique itself would have no access to it.
    authorizationRef = std::make_unique<InstallThread> (installOptions, static_cast<InstallListener&> (*this));
    authorizationRef->start();
}

void AppDelegate::installationAuthorised()
{
    installationReached = true;
    showOnly (installationView);
    setBubble (2, false);
    setBubble (3, true);
    markReached (3);
    continueButton.setEnabled (false);
    goBackButton.setEnabled (false);
}

// Undoes step 3: the thread is released, so a later Continue can start another, and step 2's case
// enables the buttons again.
void AppDelegate::authorisationFailed (const juce::String& logLine)
{
    log (logLine);
    authorizationRef.reset();
    currentStep = 2;
    setSwitch();
}

void AppDelegate::itemFinished (double progress)
{
    // The progress bar was given a reference to this value and polls it on a timer, so the
    // assignment alone moves the bar.
    installationProgress = progress;
    progressHistory.push_back (progress);
}

// A failed item does not change the page here. Its description is kept for the failure page and
// the flag decides which page follows; the error number goes to the log only.
void AppDelegate::itemFailed (int errorNumber, const juce::String& description)
{
    log ("Error: " + juce::String (errorNumber) + " " + description);
    failedItems.add (description);
    setShouldShowFailScreen = true;
}

// Last report of a run. The bar is set to 1.0 whatever the items reported, and a failure count
// above zero selects step 5 even if no itemFailed() call came before.
void AppDelegate::installationFinished (int failures)
{
    installationProgress = 1.0;
    progressHistory.push_back (1.0);
    if (failures > 0)
        setShouldShowFailScreen = true;
    // Pressed in code: "Success", or "Failure" when anything failed.
    continueButtonClicked();
}

// Shows the bundle's licence file in introTextView. A file that is absent, larger than the limit
// or unreadable ends at the message with its path at the bottom; one of exactly the limit is still
// shown.
void AppDelegate::loadLicence()
{
    const juce::File licence (juce::String::fromUTF8 (installOptions.bundle.string().c_str()));
    const auto file = licence.getChildFile (bundleNames::licence);
    introTextView.clear();
    introTextView.setFont (helveticaFont (13.0f));
    if (file.existsAsFile() && file.getSize() <= largestLicenceBytes)
    {
        juce::MemoryBlock bytes;
        if (file.loadFileAsData (bytes))
        {
            introTextView.setText (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize()), false);
            // Without this the view could stand at the end of a long agreement instead of its
            // first line.
            introTextView.moveCaretToTop (false);
            return;
        }
    }
    introTextView.setText ("The licence agreement is missing from the installer (" + file.getFullPathName() + ").", false);
}

// One pass both hides and shows, so exactly one of the five pages is visible afterwards.
void AppDelegate::showOnly (juce::Component& page)
{
    for (auto* candidate : { &introView, &destinationView, &installationView, &summaryView, &failedView })
        candidate->setVisible (candidate == &page);
}

// entry must be 0 to 4; the index is not checked here. The colour is stored beside the image
// because isBubbleBlue() answers from the array, not from the picture.
void AppDelegate::setBubble (int entry, bool blue)
{
    std::array<juce::ImageComponent*, 5> bubbles { &introStepBubble, &licenseStepBubble, &destinationStepBubble,
                                                   &installationStepBubble, &summaryStepBubble };
    bubbleBlue[(size_t) entry] = blue;
    bubbles[(size_t) entry]->setImage (embeddedImage (blue ? "BlueButton.png" : "GreyButton.png"), juce::RectanglePlacement::centred);
}

// A reached entry stays black: going back to an earlier step turns bubbles grey but leaves the
// text as it is. entry must be 0 to 4.
void AppDelegate::markReached (int entry)
{
    std::array<juce::Label*, 5> texts { &introStepText, &licenseStepText, &destinationStepText, &installationStepText, &summaryStepText };
    stepReached[(size_t) entry] = true;
    texts[(size_t) entry]->setColour (juce::Label::textColourId, juce::Colours::black);
}

bool AppDelegate::isBubbleBlue (int entry) const { return bubbleBlue.at ((size_t) entry); }
bool AppDelegate::isStepTextReached (int entry) const { return stepReached.at ((size_t) entry); }

juce::String AppDelegate::getVisiblePageName() const
{
    if (introView.isVisible()) return "intro";
    if (destinationView.isVisible()) return "destination";
    if (installationView.isVisible()) return "installation";
    if (summaryView.isVisible()) return "summary";
    if (failedView.isVisible()) return "failed";
    return {};
}

void AppDelegate::log (const juce::String& line)
{
    logLines.add (line);
    std::cerr << line << std::endl;
}

void AppDelegate::quitWith (int status)
{
    if (quit)
        quit (status);
}

int AppDelegate::getNumRows() { return listOfApplicationNames.size(); }

void AppDelegate::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    g.fillAll (selected ? juce::Colour (0xffcfe0f7) : (row % 2 == 0 ? juce::Colours::white : juce::Colour (0xfff4f5f5)));
}

void AppDelegate::paintCell (juce::Graphics& g, int row, int, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, listOfApplicationNames.size()))
        return;
    g.setColour (juce::Colours::black);
    g.setFont (helveticaFont (13.0f));
    g.drawText (listOfApplicationNames[row], 8, 0, width - 12, height, juce::Justification::centredLeft, true);
}

// The numbers match resized(): at 450 pixels high the panel spans y 56 to 394, level with the
// pages, and the lower line at 400 lies above the buttons at 410.
void AppDelegate::paint (juce::Graphics& g)
{
    g.fillAll (windowColour);
    // The step list's panel and the line under the title.
    g.setColour (juce::Colour (0xffe2e2e2));
    g.fillRoundedRectangle (16.0f, 56.0f, 170.0f, (float) getHeight() - 112.0f, 6.0f);
    g.setColour (juce::Colour (0xffc8c8c8));
    g.drawHorizontalLine (46, 16.0f, (float) getWidth() - 16.0f);
    g.drawHorizontalLine (getHeight() - 50, 16.0f, (float) getWidth() - 16.0f);
}

// Lays out by fixed margins. At the constructor's 640 by 450 the page area is 424 by 338 at (200,
// 56), ending 16 pixels before the right edge, and the buttons start at x 514 and 394.
void AppDelegate::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    topTextField.setBounds (16, 10, width - 32, 30);

    std::array<juce::Label*, 5> texts { &introStepText, &licenseStepText, &destinationStepText, &installationStepText, &summaryStepText };
    std::array<juce::ImageComponent*, 5> bubbles { &introStepBubble, &licenseStepBubble, &destinationStepBubble,
                                                   &installationStepBubble, &summaryStepBubble };
    for (size_t i = 0; i < texts.size(); ++i)
    {
        // Entries sit at y 72, 102, 132, 162 and 192; the 14 pixel bubble is moved down 4 to
        // centre it on the 22 pixel label.
        const int y = 72 + (int) i * 30;
        bubbles[i]->setBounds (26, y + 4, 14, 14);
        texts[i]->setBounds (44, y, 140, 22);
    }

    const juce::Rectangle<int> page (200, 56, width - 216, height - 112);
    for (auto* view : { &introView, &destinationView, &installationView, &summaryView, &failedView })
        view->setBounds (page);

    introScrollView.setBounds (page.withZeroOrigin());
    introTextView.setBounds (introScrollView.getLocalBounds().reduced (1));
    destinationCaption.setBounds (0, 0, page.getWidth(), 40);
    destinationTableView.setBounds (0, 44, page.getWidth(), page.getHeight() - 44);
    destinationTableView.getHeader().setColumnWidth (1, page.getWidth() - 4);
    installationText.setBounds (20, page.getHeight() / 2 - 40, page.getWidth() - 40, 24);
    installationIndicator.setBounds (20, page.getHeight() / 2 - 10, page.getWidth() - 40, 20);
    summaryText.setBounds (page.withZeroOrigin().reduced (20));
    failedText.setBounds (0, 0, page.getWidth(), 30);
    failedList.setBounds (0, 34, page.getWidth(), page.getHeight() - 34);

    continueButton.setBounds (width - 16 - 110, height - 40, 110, 28);
    goBackButton.setBounds (width - 16 - 110 - 10 - 110, height - 40, 110, 28);
}
