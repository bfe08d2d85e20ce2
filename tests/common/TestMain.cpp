// Test entry point: every test process gets its own private XDG folders, so no
// test ever reads or writes the real home, and instances can run side by side.
#include "tests/common/TestEnvironment.h"
#include "tests/common/WindowManagerAtoms.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    quillet::test::PrivateXdgFolders folders;
    quillet::test::internWindowManagerAtoms();
    // Renders use the reference (shader) engine whatever the machine's GL;
    // the CPU engine's tests choose it themselves.
    ::setenv ("QUILLET_ENGINE", "gpu", 1);
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
