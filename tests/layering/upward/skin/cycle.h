#pragma once

// The skins reaching into the word window's logic, which includes the skins: a cycle the
// layering check must refuse.

#include "memorize/logic.h"
