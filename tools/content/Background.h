#pragma once
#include "tools/content/Rgb.h"

// The soft gradient behind a category's pictures, from the top left to the bottom right.
struct Background {
    Rgb from = {};
    Rgb to = {};
};
