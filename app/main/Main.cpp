#include "app/Quillet.h"

START_JUCE_APPLICATION (Quillet)
