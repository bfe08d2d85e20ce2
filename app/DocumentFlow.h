#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class GenericAppComponent;
class SxImageRgbaBytes;

namespace quillet::app
{
/** The window's side of the document: opening photos and projects (by the
    choosers, a drop, the command line or the system), preparing a new
    working image for the view, saving and printing the full-size result,
    and what a project save takes from the document. The state itself is
    DocumentState's. */
class DocumentFlow
{
public:
    explicit DocumentFlow (GenericAppComponent& window);
    ~DocumentFlow();

    /** Reads the photo first: when it cannot be, an alert says why and the
        document stays as it was (false). */
    bool openImage (const juce::File& file, bool userAction);
    /** The alert "Cannot Open Photo" naming the file and the reason. */
    static void showCannotOpen (const juce::File& file, const juce::String& reason);
    /** The first photo among the paths opens; none gives the alert. */
    void openFiles (const juce::StringArray& paths);
    bool isInterestedInFileDrag (const juce::StringArray& files) const;
    void filesDropped (const juce::StringArray& files);
    void openCommandLine (const juce::String& commandLine);

    /** Reads the whole project and, only when all of it could be read,
        makes it the document. */
    bool openProjectFile (const juce::File& file);
    void showOpenProjectPanel();
    juce::FileChooser* getProjectChooser() const noexcept { return projectChooser.get(); }
    /** Takes what a project holds from the document (message thread) and
        gives the work that writes it. */
    std::function<juce::Result()> prepareProjectWrite (const juce::File& target);

    /** The Get Photo chooser; the chosen photo opens. */
    void getPhoto();
    juce::FileChooser* getPhotoChooser() const noexcept { return photoChooser.get(); }
    /** Where the Get Photo chooser keeps its folder. */
    juce::File getDefaultsFile() const;

    /** The working image becomes the view's document, without a render. */
    bool installWorkingImage (bool markFresh);
    /** The cropped picture (one reference, handed over) as a fresh document. */
    bool startCroppedDocument (SxImageRgbaBytes* cropped);

    /** Running alone: the full-size render, the save panel, the picture
        written in the background. */
    void savePhoto();
    void print();
    /** Waits in a "Saving..." window for pictures still being written. */
    void finishPendingWrites();

private:
    void showDocumentName (const juce::File& file);
    void forgetLater (std::unique_ptr<juce::FileChooser>& chooser);
    /** After a stack was restored: the effect whose controls show is the
        stack's effect layer again. */
    void adoptRestoredEffect();

    GenericAppComponent& window;
    std::unique_ptr<juce::FileChooser> photoChooser;
    std::unique_ptr<juce::FileChooser> projectChooser;
};
} // namespace quillet::app
