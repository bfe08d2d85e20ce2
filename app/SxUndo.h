#pragma once

#include "presets/SxPropertySet.h"

#include <vector>

/** The undo store: the last few recorded effect settings, oldest first.
    It only keeps positions; what a state holds and how it is put back is
    the main component's business. */
class SxUndo
{
public:
    /** The current state and four earlier ones. */
    static constexpr int capacity = 5;

    SxUndo() { resetUndo(); }

    /** capacity empty sets, nothing recorded (index -1); redoLimit stays,
        the recording that follows every reset sets it. */
    void resetUndo();

    /** Records a state after the current one; a full store drops its oldest.
        Whatever had been undone beyond it can no longer be redone. */
    void push (const SxPropertySet& state);

    /** Steps back: the state to restore, or null when already at the first
        one (the index then stays at 0). */
    const SxPropertySet* stepBack();
    /** Steps forward: the state to restore, or null beyond redoLimit. A full
        store at its newest state answers that state again. */
    const SxPropertySet* stepForward();

    std::vector<SxPropertySet> entries;
    int index = -1;
    int redoLimit = -1;
};
