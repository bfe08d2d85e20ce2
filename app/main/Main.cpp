// Quillet Art's entry point: thin glue over the app library.
#include "app/ProgramEntry.h"
#include "app/Quillet.h"

namespace
{
juce::JUCEApplicationBase* createQuillet() { return new Quillet(); }
}

int main (int argc, char* argv[])
{
    return quillet::app::runProgram (argc, argv, "Quillet Art", &createQuillet);
}
