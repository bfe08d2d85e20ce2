/*
 * Keeps a bounded list of property-set snapshots; index marks the current one and redoLimit the
 * newest that redo can reach.
 */
#include "app/SxUndo.h"

#include <algorithm>

void SxUndo::resetUndo()
{
    entries.clear();
    entries.resize ((size_t) capacity);
    index = -1;
}

// Pushing after a step back ends redo: at index 1 of states 0 to 2, slot 2 is overwritten and
// redoLimit becomes 2.
void SxUndo::push (const SxPropertySet& state)
{
    if (index < capacity - 1)
    {
        index = std::max (index, -1) + 1;
        entries[(size_t) index] = state;
    }
    else
    {
        entries.erase (entries.begin());
        entries.push_back (state);
        index = capacity - 1;
    }
    redoLimit = index;
}

// The pointer refers to a slot that a later push may overwrite.
const SxPropertySet* SxUndo::stepBack()
{
    const int from = index;
    index = from - 1;
    if (from <= 0)
    {
        index = 0;
        return nullptr;
    }
    return &entries[(size_t) index];
}

const SxPropertySet* SxUndo::stepForward()
{
    const int next = std::min (index + 1, capacity - 1);
    if (redoLimit < next)
    {
        index = redoLimit;
        return nullptr;
    }
    index = next;
    return &entries[(size_t) index];
}
