#include "app/ImageSavePanel.h"

using quillet::platform::ImageFileFormat;

namespace
{
const juce::StringArray formatNames { "JPEG", "JPEG2000", "PNG", "TIFF", "WebP", "AVIF", "JPEG XL" };

/** The extension written for a format when the name has none or another. */
juce::String extensionFor (ImageFileFormat format)
{
    switch (format)
    {
        case ImageFileFormat::jpeg: return "jpg";
        case ImageFileFormat::jpeg2000: return "jp2";
        case ImageFileFormat::png: return "png";
        case ImageFileFormat::tiff: return "tiff";
        case ImageFileFormat::webp: return "webp";
        case ImageFileFormat::avif: return "avif";
        case ImageFileFormat::jxl: return "jxl";
    }
    return "jpg";
}

// Needs text on both sides of the last dot: "photo.png" passes, while "photo", ".png" and "photo."
// do not.
bool nameHasExtension (const juce::String& name)
{
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 && dot < name.length() - 1;
}
} // namespace

ImageSavePanel::ImageSavePanel() : juce::Component ("Save Image")
{
    // Keeping the name on a root change lets a typed name survive moving to another folder,
    // including the move that New Folder makes.
    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::doNotClearFileNameOnRootChange;
    browser = std::make_unique<juce::FileBrowserComponent> (flags, juce::File::getSpecialLocation (juce::File::userHomeDirectory),
                                                            &filter, nullptr);
    browser->addListener (this);
    addAndMakeVisible (*browser);

    for (auto* label : { &formatLabel, &qualityLabel, &leastLabel, &bestLabel, &factorLabel })
    {
        label->setEditable (false);
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }
    leastLabel.setFont (juce::Font (11.0f));
    bestLabel.setFont (juce::Font (11.0f));

    formatBox.addItemList (formatNames, 1);
    formatBox.addListener (this);
    addAndMakeVisible (formatBox);

    qualitySlider.setRange (0.0, 100.0, 1.0);
    qualitySlider.setValue (80.0, juce::dontSendNotification);
    qualitySlider.setSliderStyle (juce::Slider::LinearHorizontal);
    qualitySlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (qualitySlider);

    for (auto* button : { &newFolderButton, &cancelButton, &saveButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    askReplace = [] (const juce::File& file) {
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, "Replace File?",
                                                   "\"" + file.getFileName() + "\" already exists. Do you want to replace it?",
                                                   "Replace", "Cancel");
    };

    // Comes after the browser and the box's items exist, since it selects an item and reads the
    // name back from the browser. The setSize that follows triggers resized, which also needs the
    // browser.
    setFormat (ImageFileFormat::jpeg);
    setSize (640, 520);
}

ImageSavePanel::~ImageSavePanel()
{
    formatBox.removeListener (this);
}

std::optional<ImageSavePanel::Choice> ImageSavePanel::runModal (juce::Component* over, const juce::File& folder,
                                                                const juce::String& name)
{
    ImageSavePanel panel;
    // The folder goes in before the name; the name may then change the format that getFormat
    // returns below.
    panel.setDirectory (folder);
    panel.setNameFieldStringValue (name);
    if (! panel.runInDialog (over, "Save Image"))
        return std::nullopt;
    return Choice { panel.getTarget(), panel.getFormat(), panel.getQuality() };
}

juce::File ImageSavePanel::runModalForDocument (juce::Component* over, const juce::String& title, const juce::File& folder,
                                                const juce::String& name, const juce::String& extension)
{
    ImageSavePanel panel;
    panel.setName (title);
    // Must precede the name: without it, setNameFieldStringValue would go on to the image formats,
    // and fileTypeChanged could turn "work.abc" into "work.jpg".
    panel.setDocumentExtension (extension);
    panel.setDirectory (folder);
    panel.setNameFieldStringValue (name);
    return panel.runInDialog (over, title) ? panel.getTarget() : juce::File();
}

bool ImageSavePanel::runInDialog (juce::Component* over, const juce::String& title)
{
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.content.setNonOwned (this);
    options.componentToCentreAround = over;
    options.resizable = true;
    options.useNativeTitleBar = true;
    options.escapeKeyTriggersCloseButton = true;
    // Posted now, delivered by the dialog's own loop once its window shows.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<ImageSavePanel> (this)] {
        if (safe != nullptr)
            safe->focusNameField();
    });
    focusAttemptsLeft = 40;
    juce::Desktop::getInstance().addFocusChangeListener (this);
    const auto saved = options.runModal() == 1;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    stopTimer();
    return saved;
}

void ImageSavePanel::globalFocusChanged (juce::Component* focused)
{
    // JUCE gives the bare window the keys when X's focus event comes in
    // after the field already took them; the window has nothing to type into.
    if (focused != nullptr && focused == findParentComponentOfClass<juce::DialogWindow>())
        focusNameField();
}

bool ImageSavePanel::userChoseAnotherControl() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return focused != nullptr && focused != getNameField() && isParentOf (focused);
}

void ImageSavePanel::timerCallback()
{
    auto* field = getNameField();
    if (field == nullptr || field->hasKeyboardFocus (false) || userChoseAnotherControl()
        || --focusAttemptsLeft <= 0)
    {
        stopTimer();
        return;
    }
    focusNameField();
}

void ImageSavePanel::setDocumentExtension (const juce::String& extension)
{
    documentExtension = extension;
    documentFilter = std::make_unique<juce::WildcardFileFilter> ("*." + extension, "*", extension);
    // The browser holds just a pointer. documentFilter owns the filter and is declared before
    // browser, so it is destroyed after it.
    browser->setFileFilter (documentFilter.get());
    for (juce::Component* c : { (juce::Component*) &formatLabel, (juce::Component*) &formatBox })
        c->setVisible (false);
    setCompressionSectionVisible (false);
    // The size has not changed, so the layout must be run by hand to give the browser the
    // accessory's space.
    resized();
}

void ImageSavePanel::setDirectory (const juce::File& folder)
{
    // A path that is not an existing folder leaves the browser where it was.
    if (folder.isDirectory())
        browser->setRoot (folder);
}

void ImageSavePanel::setNameFieldStringValue (const juce::String& name)
{
    // Set first because setFormat below reads the name back from the browser. "scan.tif" selects
    // TIFF and stays as it is; a name with no recognised extension keeps the current format.
    browser->setFileName (name);
    if (documentExtension.isNotEmpty())
        return;
    if (auto named = quillet::platform::imageFileFormatForExtension (name); named.has_value() && nameHasExtension (name))
        format = *named;
    setFormat (format);
}

juce::String ImageSavePanel::getNameFieldStringValue() const
{
    return browser->getSelectedFile (0).getFileName();
}

void ImageSavePanel::setFormat (ImageFileFormat newFormat)
{
    // Sent without notification so that comboBoxChanged does not run the same update a second
    // time.
    formatBox.setSelectedItemIndex ((int) newFormat, juce::dontSendNotification);
    fileTypeChanged();
}

void ImageSavePanel::fileTypeChanged()
{
    format = (ImageFileFormat) juce::jlimit (0, formatNames.size() - 1, formatBox.getSelectedItemIndex());
    bestLabel.setText (quillet::platform::formatIsLosslessAtBest (format) ? "Lossless" : "Best", juce::dontSendNotification);
    setCompressionSectionVisible (quillet::platform::formatHasQuality (format));

    // The extension follows the format, unless it already names it as typed.
    const auto name = getNameFieldStringValue();
    if (nameHasExtension (name) && quillet::platform::imageFileFormatForExtension (name) != format)
        browser->setFileName (name.upToLastOccurrenceOf (".", true, false) + extensionFor (format));
}

void ImageSavePanel::setCompressionSectionVisible (bool visible)
{
    for (juce::Component* c : { (juce::Component*) &qualityLabel, (juce::Component*) &qualitySlider,
                                (juce::Component*) &leastLabel, (juce::Component*) &bestLabel })
        c->setVisible (visible);
}

float ImageSavePanel::getQuality() const
{
    return (float) qualitySlider.getValue() / 100.0f;
}

juce::File ImageSavePanel::getTarget() const
{
    auto file = browser->getSelectedFile (0);
    if (file.getFileName().isEmpty())
        return {};
    // The extension is appended, not swapped: for "abc", "work.v2" becomes "work.v2.abc", while
    // "work.ABC" is kept because case is ignored.
    if (documentExtension.isNotEmpty())
        return file.getFileName().endsWithIgnoreCase ("." + documentExtension)
                   ? file
                   : file.getSiblingFile (file.getFileName() + "." + documentExtension);
    if (! nameHasExtension (file.getFileName()))
        file = file.getSiblingFile (file.getFileName() + "." + extensionFor (format));
    return file;
}

bool ImageSavePanel::confirm()
{
    // Works on the completed target, so typing "photo" with JPEG chosen asks about an existing
    // "photo.jpg".
    const auto target = getTarget();
    if (target == juce::File() || target.isDirectory())
        return false;
    // With askReplace empty, an existing file is accepted without a question.
    if (target.exists() && askReplace && ! askReplace (target))
        return false;
    return true;
}

void ImageSavePanel::buttonClicked (juce::Button* button)
{
    if (button == &newFolderButton)
    {
        // When "New Folder" is taken, a number is added to the name. If the folder cannot be
        // created, the browser stays where it is.
        auto folder = browser->getRoot().getNonexistentChildFile ("New Folder", {}, false);
        if (folder.createDirectory())
        {
            browser->refresh();
            browser->setRoot (folder);
        }
        return;
    }
    // Null when the panel is not inside a dialog; Save then still runs confirm but closes nothing.
    auto* window = findParentComponentOfClass<juce::DialogWindow>();
    if (button == &cancelButton)
    {
        if (window != nullptr)
            window->exitModalState (0);
        return;
    }
    if (button == &saveButton && confirm() && window != nullptr)
        window->exitModalState (1);
}

void ImageSavePanel::fileDoubleClicked (const juce::File& file)
{
    // Takes the Save button's path so that the replace question is asked here too.
    if (! file.isDirectory())
        buttonClicked (&saveButton);
}

juce::TextEditor* ImageSavePanel::getNameField() const
{
    // Finds the first text editor among the browser's direct children; focusNameField copes with
    // null.
    for (auto* child : browser->getChildren())
        if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
            return editor;
    return nullptr;
}

void ImageSavePanel::focusNameField()
{
    auto* field = getNameField();
    if (field != nullptr && field->isShowing())
    {
        field->grabKeyboardFocus();
        const auto name = field->getText();
        const auto dot = name.lastIndexOfChar ('.');
        field->setHighlightedRegion ({ 0, dot > 0 ? dot : name.length() });
    }
    if ((field == nullptr || ! field->hasKeyboardFocus (false)) && focusAttemptsLeft > 0)
        startTimer (50);
}

void ImageSavePanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x41, 0x41, 0x41));
}

void ImageSavePanel::resized()
{
    // Strips are cut off in turn, so the order sets the layout. At 640 by 520 the inner area is
    // 620 by 500; the buttons and gap leave 466 in height, and the accessory leaves 376 for the
    // browser.
    auto area = getLocalBounds().reduced (10);
    auto buttons = area.removeFromBottom (28);
    saveButton.setBounds (buttons.removeFromRight (90));
    buttons.removeFromRight (8);
    cancelButton.setBounds (buttons.removeFromRight (90));
    newFolderButton.setBounds (buttons.removeFromLeft (110));
    area.removeFromBottom (6);

    if (documentExtension.isNotEmpty())
    {
        browser->setBounds (area);
        return;
    }

    // The accessory: its rectangles are given from the top left here.
    auto accessory = area.removeFromBottom (accessoryHeight).withSizeKeepingCentre (accessoryWidth, accessoryHeight);
    // Here y counts up from the accessory's bottom edge and is flipped for JUCE: the format
    // label's y of 63 and height of 17 put its top at 90 - 63 - 17 = 10.
    auto at = [&accessory] (int x, int y, int w, int h) { return juce::Rectangle<int> (accessory.getX() + x, accessory.getY() + (accessoryHeight - y - h), w, h); };
    formatLabel.setBounds (at (17, 63, 53, 17));
    formatBox.setBounds (at (72, 56, 160, 26));
    qualityLabel.setBounds (at (17, 33, 53, 17));
    qualitySlider.setBounds (at (71, 23, 160, 25));
    leastLabel.setBounds (at (80, 8, 35, 11));
    bestLabel.setBounds (at (190, 8, 66, 11));
    browser->setBounds (area);
}
