/*
 * Shows the printer and paper choices and turns the selected rows back into the names a print
 * request needs. The boxes hold only display texts; the lists of destinations and papers run
 * parallel to them, so the row index is the link and each box must be filled in the order of its
 * list. A change of printer goes through destinationChanged(), which reloads the papers and
 * switches Print on or off. runModal() keeps the dialog on its own stack and reads the choice
 * after the modal loop has ended.
 */
#include "app/PrintDialog.h"

using quillet::platform::PaperSize;
using quillet::platform::PrintDestination;

PrintDialog::PrintDialog (std::vector<PrintDestination> destinationsToOffer, bool landscapePicture, PaperLookup lookup)
    : juce::Component ("Print"), destinations (std::move (destinationsToOffer)), paperSizes (std::move (lookup)),
      landscape (landscapePicture)
{
    for (auto* label : { &printerLabel, &paperLabel, &placementLabel })
    {
        label->setEditable (false);
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }
    for (auto* box : { &printerBox, &paperBox })
    {
        box->addListener (this);
        addAndMakeVisible (*box);
    }
    for (auto* button : { &cancelButton, &printButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    printButton.setWantsKeyboardFocus (true);

    // Ids start at 1 because ComboBox keeps 0 for "nothing selected". Selections are read back by
    // row index, not by id.
    int id = 1;
    for (const auto& destination : destinations)
        printerBox.addItem (destination.displayName + (destination.isDefault ? " (default)" : ""), id++);
    if (destinations.empty())
    {
        printerBox.setTextWhenNoChoicesAvailable ("No printers are set up.");
        printerBox.setTextWhenNothingSelected ("No printers are set up.");
    }
    else
        printerBox.setSelectedItemIndex (0, juce::dontSendNotification);
    // The first row was selected without a notification, so this direct call fills in the papers,
    // the Print button and the placement line. With no printers it puts them in their empty state.
    destinationChanged();
    setSize (420, 170);
}

PrintDialog::~PrintDialog()
{
    printerBox.removeListener (this);
    paperBox.removeListener (this);
}

std::optional<PrintDialog::Choice> PrintDialog::runModal (juce::Component* over, std::vector<PrintDestination> destinations,
                                                          bool landscape, PaperLookup paperSizes)
{
    PrintDialog dialog (std::move (destinations), landscape, std::move (paperSizes));
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Print";
    // Not owned by the window: the dialog is a local variable, and getChoice() still needs it once
    // the window has gone.
    options.content.setNonOwned (&dialog);
    options.componentToCentreAround = over;
    options.resizable = false;
    options.useNativeTitleBar = true;
    options.escapeKeyTriggersCloseButton = true;
    // Only the Print button ends the modal state with 1. Cancel gives 0, and every other result
    // counts as a cancel too.
    if (options.runModal() != 1)
        return std::nullopt;
    return dialog.getChoice();
}

// Row 1 of the printer box gives the name in destinations[1]. ComboBox answers -1 when nothing is
// selected, which fails the range checks and leaves that string empty.
PrintDialog::Choice PrintDialog::getChoice() const
{
    Choice choice;
    const int printer = printerBox.getSelectedItemIndex();
    if (printer >= 0 && printer < (int) destinations.size())
        choice.destination = destinations[(size_t) printer].name;
    const int paper = paperBox.getSelectedItemIndex();
    if (paper >= 0 && paper < (int) papers.size())
        choice.paper = papers[(size_t) paper].name;
    return choice;
}

void PrintDialog::destinationChanged()
{
    // Only the destination of this choice is used, since the papers still belong to the previously
    // selected printer here.
    const auto destination = getChoice().destination;
    // Calling an empty std::function would throw, so a missing lookup gives an empty list, just as
    // no printer does.
    papers = destination.isNotEmpty() && paperSizes ? paperSizes (destination) : std::vector<PaperSize>();
    paperBox.clear (juce::dontSendNotification);
    int id = 1;
    for (const auto& paper : papers)
        paperBox.addItem (paper.displayName, id++);
    if (! papers.empty())
        paperBox.setSelectedItemIndex (0, juce::dontSendNotification);
    paperBox.setEnabled (! papers.empty());
    // Without a list of sizes the printer's own default paper is used.
    paperBox.setTextWhenNoChoicesAvailable ("Printer default");
    paperBox.setTextWhenNothingSelected ("Printer default");

    printButton.setEnabled (destination.isNotEmpty());
    placementLabel.setText (destination.isEmpty() ? juce::String ("No printers are set up.")
                                                  : juce::String (landscape ? "Landscape" : "Portrait")
                                                        + ", as large as the paper allows, centred, no margins.",
                            juce::dontSendNotification);
}

void PrintDialog::comboBoxChanged (juce::ComboBox* box)
{
    // A new paper needs no work, because getChoice() reads the box when asked.
    if (box == &printerBox)
        destinationChanged();
}

void PrintDialog::buttonClicked (juce::Button* button)
{
    // Outside a DialogWindow there is no modal state to end, so a click does nothing.
    auto* window = findParentComponentOfClass<juce::DialogWindow>();
    if (window == nullptr)
        return;
    if (button == &cancelButton)
        window->exitModalState (0);
    else if (button == &printButton && getChoice().destination.isNotEmpty())
        window->exitModalState (1);
}

void PrintDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x41, 0x41, 0x41));
}

void PrintDialog::resized()
{
    // At 420 x 170 the margins leave 392 x 142. The buttons take 28 from the bottom, the two rows
    // 36 each with their gaps, and the placement line gets 22 of the remaining 42.
    auto area = getLocalBounds().reduced (14);
    auto buttons = area.removeFromBottom (28);
    printButton.setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (8);
    cancelButton.setBounds (buttons.removeFromRight (90));

    auto row = [&area] { auto r = area.removeFromTop (26); area.removeFromTop (10); return r; };
    auto printerRow = row();
    printerLabel.setBounds (printerRow.removeFromLeft (60));
    printerBox.setBounds (printerRow);
    auto paperRow = row();
    paperLabel.setBounds (paperRow.removeFromLeft (60));
    paperBox.setBounds (paperRow);
    placementLabel.setBounds (area.removeFromTop (22));
}
