/*
 * Keeps one process-wide pointer to the tool holder, not owned and null until setInstance runs.
 */
#include "layers/tools/SxToolOwnerCallback.h"

namespace
{
    SxToolOwnerCallback* registeredHolder = nullptr;
}

SxToolOwnerCallback* SxToolOwnerCallback::getInstance()
{
    return registeredHolder;
}

void SxToolOwnerCallback::setInstance (SxToolOwnerCallback* holder)
{
    registeredHolder = holder;
}
