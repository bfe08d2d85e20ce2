#pragma once

#include "platform/ImageFormat.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** "Save Image": a folder browser with a name field and New Folder, and
    below it the accessory: "Format" ("fileTypes": JPEG, JPEG2000, PNG,
    TIFF) and, for the two JPEG kinds, "Quality" ("compressionFactor",
    0...100, 80) between "Least" and "Best" (JPEG 2000: "Lossless").

    The name's extension follows the format, except that an extension
    already naming the chosen format stays as the user typed it ("PNG",
    "tif"). Replacing an existing file is asked first. */
class ImageSavePanel : public juce::Component,
                       private juce::Button::Listener,
                       private juce::ComboBox::Listener,
                       private juce::FileBrowserListener,
                       private juce::FocusChangeListener,
                       private juce::Timer
{
public:
    static constexpr int accessoryWidth = 253;
    static constexpr int accessoryHeight = 90;

    struct Choice
    {
        juce::File target;
        quillet::platform::ImageFileFormat format = quillet::platform::ImageFileFormat::jpeg;
        /** 0...1 */
        float quality = 0.8f;
    };

    ImageSavePanel();
    ~ImageSavePanel() override;

    /** Runs the panel modally over the component; nothing on cancel. */
    static std::optional<Choice> runModal (juce::Component* over, const juce::File& folder, const juce::String& name);
    /** The panel for one kind of document file: no accessory, only files
        with that extension listed, and a name typed without it gets it.
        The chosen file, or none on cancel. */
    static juce::File runModalForDocument (juce::Component* over, const juce::String& title, const juce::File& folder,
                                           const juce::String& name, const juce::String& extension);

    /** Switches to the document form (see runModalForDocument). */
    void setDocumentExtension (const juce::String& extension);
    bool isAccessoryVisible() const { return formatBox.isVisible(); }

    void setDirectory (const juce::File& folder);
    /** Sets the name; its extension, when it names a format, chooses it. */
    void setNameFieldStringValue (const juce::String& name);
    juce::String getNameFieldStringValue() const;
    void setFormat (quillet::platform::ImageFileFormat format);
    quillet::platform::ImageFileFormat getFormat() const noexcept { return format; }
    float getQuality() const;
    bool isCompressionSectionVisible() const { return qualitySlider.isVisible(); }
    juce::String getBestLabelText() const { return bestLabel.getText(); }
    /** The file the name field and the folder name, with the format's
        extension added when the name has none. */
    juce::File getTarget() const;

    /** Answers Save as the button does: false when the user keeps an
        existing file (askReplace says no) or the name is empty. */
    bool confirm();
    /** Asked before an existing file is replaced; a modal question by
        default (tests answer it). */
    std::function<bool (const juce::File&)> askReplace;

    juce::FileBrowserComponent& getBrowser() noexcept { return *browser; }
    juce::ComboBox& getFormatBox() noexcept { return formatBox; }
    juce::Slider& getQualitySlider() noexcept { return qualitySlider; }
    juce::Button& getSaveButton() noexcept { return saveButton; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    /** The name field takes the keys with the name selected, so that typing
        replaces it; done once the panel's window shows. */
    void focusNameField();
    /** The name field's text editor, inside the browser. */
    juce::TextEditor* getNameField() const;

private:
    /** Modal in a dialog window of that title; true when Save closed it. */
    bool runInDialog (juce::Component* over, const juce::String& title);
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override { fileTypeChanged(); }
    // juce::FileBrowserListener: Return in the name field saves, as the button does.
    void fileDoubleClicked (const juce::File& file) override;
    void selectionChanged() override {}
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void browserRootChanged (const juce::File&) override {}
    // juce::FocusChangeListener: keys that reach the bare window go on to
    // the name field.
    void globalFocusChanged (juce::Component* focused) override;
    // X refuses the focus to a window that is not viewable yet: the first
    // grab is tried again for a while, unless the user has chosen a control.
    void timerCallback() override;
    bool userChoseAnotherControl() const;
    void fileTypeChanged();
    void setCompressionSectionVisible (bool visible);

    quillet::platform::ImageFileFormat format = quillet::platform::ImageFileFormat::jpeg;
    juce::WildcardFileFilter filter { "*.jpg;*.jpeg;*.jp2;*.png;*.tif;*.tiff", "*", "Pictures" };
    /** Set in the document form: the one extension, and its filter. */
    juce::String documentExtension;
    std::unique_ptr<juce::WildcardFileFilter> documentFilter;
    std::unique_ptr<juce::FileBrowserComponent> browser;
    juce::Label formatLabel { "formatLabel", "Format" }, qualityLabel { "qualityLabel", "Quality" };
    juce::ComboBox formatBox { "fileTypes" };
    juce::Slider qualitySlider { "compressionFactor" };
    juce::Label leastLabel { "compressionLeastLabel", "Least" }, bestLabel { "compressionBestLabel", "Best" };
    juce::Label factorLabel { "compressionFactorLabel", {} };
    juce::TextButton newFolderButton { "New Folder" }, cancelButton { "Cancel" }, saveButton { "Save" };
    int focusAttemptsLeft = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageSavePanel)
};
