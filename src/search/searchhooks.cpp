/*
 * Sets the global hooks to callable no-ops, so they start non-null.
 */
#include "search/searchhooks.h"

SearchHooks searchHooks = {
    [](const IterationReport&) {},
    [](Move, int, int) {},
};
