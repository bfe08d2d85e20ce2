// Quillet Installer's entry point: the wizard; without a display, or for a
// scripted install into given folders, the same steps without a window; or the
// helper mode that the wizard starts (through pkexec for the system targets).
#include "installer/HeadlessInstall.h"
#include "installer/InstallHelperMode.h"
#include "installer/InstallerCommandLine.h"
#include "installer/QuilletInstaller.h"

#include <iostream>

namespace
{
// The framework calls this to create the application and takes ownership of the object.
juce::JUCEApplicationBase* createInstaller() { return new QuilletInstaller(); }
}

int main (int argc, char* argv[])
{
    std::vector<std::string> arguments (argv + 1, argv + argc);
    if (quillet::installer::HelperArguments::isHelperCommand (arguments))
        return quillet::installer::runInstallHelper (arguments, std::cout);

    std::string error;
    const auto commandLine = quillet::installer::InstallerCommandLine::parse (arguments, std::filesystem::current_path(), error);
    if (! commandLine)
    {
        std::cerr << "quillet-installer: " << error << "\n" << quillet::installer::InstallerCommandLine::usage << "\n";
        return 2;
    }

    quillet::installer::InstallOptions options;
    options.bundle = commandLine->bundle.empty() ? quillet::installer::InstallBundle::besideProgram().root()
                                                 : commandLine->bundle;
    options.destRoot = commandLine->destRoot;
    options.userHome = commandLine->userHome;
    options.helperProgram = quillet::installer::currentProgramPath();

    const bool displayUsable = quillet::installer::displayIsUsable();
    if (commandLine->runsHeadless (displayUsable))
    {
        if (commandLine->wizard)
        {
            std::cerr << "quillet-installer: --wizard needs a display (DISPLAY)\n";
            return 2;
        }
        return quillet::installer::runHeadless (options, commandLine->uninstall, std::cout);
    }
    QuilletInstaller::setOptions (options);

    juce::JUCEApplicationBase::createInstance = &createInstaller;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
