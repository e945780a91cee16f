// Tile and Cascade: the application's document windows arranged over the
// desktop at once, in the Window menu's order.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

constexpr int kMinWidth = 10;
constexpr int kMinHeight = 3;
// Each cascaded window shows the title line and the left frame of the ones
// behind it.
constexpr int kCascadeColumns = 2;
constexpr int kCascadeRows = 1;

// The documents that take a place: those the user can size, minimised ones
// staying icons.
std::vector<Window> arranged_windows() {
  std::vector<Window> arranged;
  for (Window w : document_windows()) {
    if ((w->attributes & SIZEABLE) == 0 || is_derived_from(w, DIALOG)) continue;
    if (w->condition == WindowCondition::Minimized) continue;
    arranged.push_back(w);
  }
  return arranged;
}

// The desktop above the icons of minimised documents, where that leaves room.
Rect arrangement_area() {
  Rect area = desktop_rect();
  int icons_top = area.bottom + 1;
  for (Window w : document_windows()) {
    if (w->condition == WindowCondition::Minimized) icons_top = std::min(icons_top, w->rect.top);
  }
  if (icons_top - area.top >= kMinHeight) area.bottom = std::min(area.bottom, icons_top - 1);
  return area;
}

// A maximised window is restored first: the arrangement is its new normal place.
void place(Window w, Rect r) {
  if (!window_exists(w)) return;
  if (w->condition != WindowCondition::Normal) send_message(w, MSG_RESTORE_SIZE);
  if (!window_exists(w)) return;
  const Point at{r.left, r.top};
  const Size size{std::max(kMinWidth, rect_width(r)), std::max(kMinHeight, rect_height(r))};
  send_message(w, MSG_MOVE, reinterpret_cast<Param>(&at));
  send_message(w, MSG_SIZE, reinterpret_cast<Param>(&size));
}

}  // namespace

bool window_maximized(Window window) {
  return window_exists(window) && window->condition == WindowCondition::Maximized;
}

// Columns side by side, as many as the square root of the count rounded up
// (two windows stand side by side); the windows one above the other in each,
// the later columns taking one more where the count does not divide.
void tile_document_windows() {
  const std::vector<Window> windows = arranged_windows();
  const int count = static_cast<int>(windows.size());
  if (count == 0) return;
  const Rect area = arrangement_area();
  const int width = rect_width(area), height = rect_height(area);
  int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  columns = std::clamp(columns, 1, std::max(1, width / kMinWidth));
  int next = 0;
  for (int column = 0; column < columns; ++column) {
    const int in_column = count / columns + (column >= columns - count % columns ? 1 : 0);
    const int left = area.left + column * width / columns;
    const int right = area.left + (column + 1) * width / columns - 1;
    for (int row = 0; row < in_column && next < count; ++row, ++next) {
      int top = area.top + row * height / in_column;
      int bottom = area.top + (row + 1) * height / in_column - 1;
      // More windows than rows: the smallest size, overlapping, within the area.
      if (bottom - top + 1 < kMinHeight) {
        top = std::min(top, area.bottom - kMinHeight + 1);
        bottom = top + kMinHeight - 1;
      }
      place(windows[static_cast<std::size_t>(next)], make_rect(left, top, right, bottom));
    }
  }
}

// Overlapping from the desktop's top left corner, one step down and to the
// right each, all of one size; the window in front goes last and stays in
// front. Where the steps would leave the windows less than half the desktop,
// the cascade starts at the corner again.
void cascade_document_windows() {
  std::vector<Window> windows = arranged_windows();
  if (windows.empty()) return;
  const Window front = front_document_window();
  const auto at = std::find(windows.begin(), windows.end(), front);
  if (at != windows.end()) std::rotate(at, at + 1, windows.end());
  const Rect area = arrangement_area();
  const int most = std::max(1, std::min(rect_height(area) / 2 / kCascadeRows,
                                        rect_width(area) / 2 / kCascadeColumns) + 1);
  const int steps = std::min(static_cast<int>(windows.size()), most) - 1;
  const int width = rect_width(area) - steps * kCascadeColumns;
  const int height = rect_height(area) - steps * kCascadeRows;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const int step = static_cast<int>(i) % (steps + 1);
    const int left = area.left + step * kCascadeColumns, top = area.top + step * kCascadeRows;
    place(windows[i], make_rect(left, top, left + width - 1, top + height - 1));
    if (window_exists(windows[i])) bring_to_front(windows[i]);
  }
}
