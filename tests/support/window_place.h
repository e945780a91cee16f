// A window's place as text, "left,top to right,bottom", for expectations
// that read well when they fail.
#pragma once

#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/windows.h"

inline std::string place_of(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}
inline std::string place_of(Window w) { return place_of(window_rect(w)); }
