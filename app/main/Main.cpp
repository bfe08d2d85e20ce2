// Quillet Art's entry point: thin glue over the app library.
#include "app/ProgramEntry.h"
#include "app/Quillet.h"
#include "platform/AppFolders.h"

#include <malloc.h>

namespace
{
juce::JUCEApplicationBase* createQuillet() { return new Quillet(); }
}

int main (int argc, char* argv[])
{
    // The effect's worker threads free large buffers that glibc would keep
    // in per-thread arenas; handing every block of a megabyte or more back
    // at once keeps a full-size render of a 12 MP photo under 1 GB on
    // machines with many cores, for about 2 % more CPU.
    mallopt (M_MMAP_THRESHOLD, 1 << 20);
    // Compiled shaders kept with the program's cache: later starts skip
    // compiling them.
    quillet::platform::useProgramShaderCache ("quillet-art");
    return quillet::app::runProgram (argc, argv, "Quillet Art", &createQuillet);
}
