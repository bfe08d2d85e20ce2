#pragma once

namespace quillet::test
{
/** Makes sure the window-manager atoms JUCE needs exist on the test's X
    server (a bare Xvfb has none of them). */
void internWindowManagerAtoms();
} // namespace quillet::test
