// The calculator's 128 x 64 display as a picture file: PBM (P4) or PNG
// (one bit a dot, stored without compression, so no library is needed).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "link/link_receive.h"

// True for a name ending in .png or .pbm (any case): the pictures written.
bool screen_file_name_known(std::string_view path);
inline constexpr const char* SCREEN_FILE_KINDS = "Screen pictures are .png or .pbm files";

// PNG for a name ending in .png (any case), else PBM.
std::vector<std::uint8_t> screen_file_bytes(std::string_view path,
                                            const std::uint8_t picture[TI_SCREEN_BYTES]);

// True when the dot at column x, row y is dark.
bool screen_dot(const std::uint8_t picture[TI_SCREEN_BYTES], int x, int y);
