// The three built-in colour schemes: 0 colour, 1 monochrome, 2 reverse.
#pragma once

#include <cstdint>

#include "app/configuration.h"

// Copies the scheme's rows into a colour table of COLOR_TABLE_ROWS rows.
void copy_color_scheme(int scheme, std::uint8_t (*table)[8]);
