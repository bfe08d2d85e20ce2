// Writes the factory looks' ".pre" files into the folder given, so that a
// script can render a picture of each look.
#include "presets/DefaultPresets.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: quillet-write-default-presets FOLDER\n";
        return 2;
    }
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    for (int i = 0; i < DefaultPresets::count; ++i)
    {
        const auto target = folder.getChildFile (DefaultPresets::name (i) + ".pre");
        if (! DefaultPresets::writeBesideAndRename (target, DefaultPresets::presetBytes (i)))
        {
            std::cerr << "cannot write " << target.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
