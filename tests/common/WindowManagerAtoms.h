#pragma once

namespace quillet::test
{
/** Makes sure the window-manager atoms JUCE needs exist on the test's X
    server (a bare Xvfb has none of them), and keeps a window that another
    test process closes from ending this one. */
void internWindowManagerAtoms();
} // namespace quillet::test
