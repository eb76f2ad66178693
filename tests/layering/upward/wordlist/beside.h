#pragma once

// A word-list header that reaches across into the skins, a folder of its own rank: the layering
// check must refuse it.

#include "skin/cycle.h"
