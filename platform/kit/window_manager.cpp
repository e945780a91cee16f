// Windows by handle: creation, messages sent and posted, destruction, and the
// accessors of windows.h.
#include <algorithm>
#include <cstring>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

KitState* g_kit = new KitState();  // lives for the process: windows may outlive a test

constexpr int kMaxWindowSize = 4096;
// How many destroyed records are kept before the oldest is deleted. As window_exists compares
// addresses, reusing one too soon would make an old handle look like a living window.
constexpr std::size_t kQuarantine = 256;

// Only a negative size means "use the fallback"; 0 is kept, and create_window then raises it to 1.
int whole_or(int size, int fallback) { return size < 0 ? fallback : size; }

// The window's colours from its class's row, or its parent's where the class has none.
void apply_class_colors(Window window) {
  const std::uint8_t* row = class_color_row(window->window_class);
  if (!row) {
    if (window->parent) {
      std::memcpy(window->colors, window->parent->colors, sizeof(window->colors));
      return;
    }
    row = kit().colors[NORMAL];
  }
  for (int slot = 0; slot < 4; ++slot) {
    // A row holds the four slots as pairs in sequence, so slot 2 takes bytes 4 and 5.
    window->colors[slot][0] = row[slot * 2];
    window->colors[slot][1] = row[slot * 2 + 1];
  }
}

}  // namespace

void recolor_windows() {
  // Parents first: a row of 0xFF takes the parent's colours.
  std::vector<Window> stack(kit().top_level.rbegin(), kit().top_level.rend());
  // Each window is coloured before its children are pushed, so a child that copies from its parent
  // gets the new colours.
  while (!stack.empty()) {
    Window w = stack.back();
    stack.pop_back();
    apply_class_colors(w);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
  }
  invalidate_rect(make_rect(0, 0, kit().cols - 1, kit().rows - 1));
}

namespace {

void remove_from(std::vector<Window>& list, Window window) {
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

}  // namespace

KitState& kit() { return *g_kit; }

// Can be called again: the backend is suspended only while initialised is set, and that is cleared
// here.
void kit_shutdown() {
  KitState& k = kit();
  free_all_windows();
  k.queue.clear();
  if (k.initialised && k.backend.suspend) k.backend.suspend(k.backend.context);
  k.initialised = false;
}

const KitHooks& kit_hooks() { return kit().hooks; }

void kit_set_hooks(const KitHooks& hooks) {
  KitState& k = kit();
  const KitHooks before = k.hooks;
  KitHooks& now = k.hooks;
  now = hooks;
  if (now.tab_width < 1 || now.tab_width > 16) now.tab_width = before.tab_width;
  bool redraw = now.tab_width != before.tab_width || now.textured_desktop != before.textured_desktop;
  // What the caller passes is copied; what kit_hooks() gave it is the copy.
  if (now.display_map != k.display_map) {
    if (now.display_map) {
      std::memcpy(k.display_map, now.display_map, sizeof(k.display_map));
    } else {
      reset_display_map();
    }
    now.display_map = k.display_map;
    redraw = true;
  }
  if (now.color_table != k.colors) {
    if (now.color_table) {
      std::memcpy(k.colors, now.color_table, sizeof(k.colors));
    } else {
      reset_color_table();
    }
    now.color_table = k.colors;
    recolor_windows();
  }
  if (now.application_name != k.application_name.c_str()) {
    k.application_name = now.application_name ? now.application_name : "";
    now.application_name = k.application_name.c_str();
  }
  if (now.esc_as_alt != before.esc_as_alt) k.esc_means_alt = false;
  if (redraw) invalidate_rect(make_rect(0, 0, k.cols - 1, k.rows - 1));
}

Window create_window(int window_class, const char* title, Point at, Size size, void* extension,
                     Window parent, WindowProc proc, std::uint32_t attributes) {
  KitState& k = kit();
  if (window_class < 0 || window_class >= CLASS_TABLE_SIZE) return nullptr;
  if (parent && !window_exists(parent)) return nullptr;
  Window w = new WindowRecord();
  w->window_class = window_class;
  w->title = title ? title : "";
  w->parent = parent;
  w->proc = proc;
  w->attributes = class_attributes(window_class) | attributes;
  w->extension = extension;
  if (window_class == APPLICATION && extension) w->menu_bar = static_cast<MenuBar*>(extension);
  const Rect area = parent ? client_rect(parent) : make_rect(0, 0, k.cols - 1, k.rows - 1);
  // Sizes beyond any screen only risk overflowing the coordinates.
  size.rows = std::clamp(whole_or(size.rows, rect_height(area)), 1, kMaxWindowSize);
  size.cols = std::clamp(whole_or(size.cols, rect_width(area)), 1, kMaxWindowSize);
  at.col = std::clamp(at.col, -kMaxWindowSize, kMaxWindowSize);
  at.row = std::clamp(at.row, -kMaxWindowSize, kMaxWindowSize);
  w->rect = rect_at(at, size);
  w->restored_rect = w->rect;
  apply_class_colors(w);

  k.live.insert(w);
  if (parent) {
    parent->children.push_back(w);
    parent->z_order.push_back(w);
  } else {
    k.top_level.push_back(w);
  }
  if (window_class == APPLICATION && !window_exists(k.application)) k.application = w;
  invalidate_window(w);
  send_message(w, MSG_CREATE, reinterpret_cast<Param>(extension), 0);
  return window_exists(w) ? w : nullptr;
}

int send_message(Window window, int message, Param p1, Param p2) {
  KitState& k = kit();
  // The cursor shape can be set without a window, so this message is answered before the check
  // that drops messages to dead ones.
  if (message == MSG_CURSOR_SHAPE && !window_exists(window)) {
    k.insert_cursor = p1 != 0;
    k.flush_needed = true;
    return true;
  }
  if (!window_exists(window)) return 0;
  // Outside a composition a paint request only marks the window for redrawing.
  if (!k.composing && (message == MSG_PAINT || message == MSG_BORDER || message == MSG_TITLE)) {
    invalidate_window(window);
    return true;
  }
  // While the count is above zero, destroy_window leaves dead records uncleared, since a procedure
  // still running may be using one.
  ++k.call_depth;
  int result = 0;
  try {
    result = window->proc ? window->proc(window, message, p1, p2)
                          : default_window_proc(window, message, p1, p2);
  } catch (...) {
    // The count must drop on an exception too; otherwise it would never return to zero and
    // destroy_window would stop collecting.
    --k.call_depth;
    throw;
  }
  --k.call_depth;
  return result;
}

// The window is not checked, and may be gone by the time the message is taken from the queue.
// Pointers passed in p1 or p2 must stay valid until then.
void post_message(Window window, int message, Param p1, Param p2) {
  QueuedMessage m;
  m.window = window;
  m.message = message;
  m.p1 = p1;
  m.p2 = p2;
  kit().queue.push_back(m);
}

// A window counts as its own ancestor, so equal arguments give true.
bool is_ancestor(Window ancestor, Window window) {
  for (Window w = window; w; w = w->parent) {
    if (w == ancestor) return true;
  }
  return false;
}

// This is the kit's own list, not a copy: creating or destroying a sibling changes it, so take a
// copy before sending messages in a loop.
std::vector<Window>& sibling_list(Window window) {
  return window->parent ? window->parent->z_order : kit().top_level;
}

void destroy_window(Window window) {
  KitState& k = kit();
  if (!window_exists(window) || window->condition == WindowCondition::Closing) return;
  window->condition = WindowCondition::Closing;
  invalidate_window(window);
  class_hooks_window_destroyed(window);
  // Children go first, each told that its parent is closing.
  const std::vector<Window> children = window->children;
  for (Window child : children) {
    if (!window_exists(child)) continue;
    send_message(child, MSG_CLOSE, CLOSE_FOR_PARENT, 0);
    destroy_window(child);  // in case its procedure kept it
  }
  if (window->parent && window_exists(window->parent)) {
    send_message(window->parent, MSG_CHILD_CLOSING, reinterpret_cast<Param>(window), 0);
  }
  if (window->parent) {
    remove_from(window->parent->children, window);
    remove_from(window->parent->z_order, window);
    if (window->parent->last_focus_child == window) window->parent->last_focus_child = nullptr;
  } else {
    remove_from(k.top_level, window);
  }
  if (k.mouse_capture == window) k.mouse_capture = nullptr;
  if (k.mouse_target == window) k.mouse_target = nullptr;
  if (k.keyboard_capture == window) k.keyboard_capture = nullptr;
  if (k.application == window) k.application = nullptr;
  forget_focus(window);
  k.live.erase(window);
  window->alive = false;
  if (window->class_data && window->free_class_data) window->free_class_data(window->class_data);
  window->class_data = nullptr;
  k.graveyard.push_back(window);
  if (k.call_depth == 0) collect_garbage();
}

// Works in two stages: records from the graveyard are emptied and queued in quarantine, then the
// oldest beyond the limit are deleted. With 260 queued, 4 go; with everything set, all do.
void collect_garbage(bool everything) {
  KitState& k = kit();
  std::vector<Window> dead;
  dead.swap(k.graveyard);
  for (Window w : dead) {
    *w = WindowRecord{};  // keep only the shell
    // The assignment above replaced every field, so the dead mark has to be set again.
    w->alive = false;
    k.quarantine.push_back(w);
  }
  while (!k.quarantine.empty() && (everything || k.quarantine.size() > kQuarantine)) {
    delete k.quarantine.front();
    k.quarantine.pop_front();
  }
}

// Sends no MSG_CLOSE and calls no hooks; it only frees class data and records. They are deleted
// whatever call_depth is, so no window procedure may be running, and all handles are invalid
// afterwards.
void free_all_windows() {
  KitState& k = kit();
  for (Window w : k.live) {
    if (w->class_data && w->free_class_data) w->free_class_data(w->class_data);
    w->alive = false;
    k.graveyard.push_back(w);
  }
  k.live.clear();
  k.top_level.clear();
  k.application = nullptr;
  k.focus = nullptr;
  k.focus_history.clear();
  k.mouse_capture = k.mouse_target = k.keyboard_capture = nullptr;
  k.queue.clear();
  collect_garbage(true);
}

void move_window(Window window, Point top_left) {
  if (!window_exists(window)) return;
  const int dx = top_left.col - window->rect.left;
  const int dy = top_left.row - window->rect.top;
  if (dx == 0 && dy == 0) return;
  invalidate_window(window);
  // The window carries its descendants along.
  std::vector<Window> stack{window};
  while (!stack.empty()) {
    Window w = stack.back();
    stack.pop_back();
    w->rect = make_rect(w->rect.left + dx, w->rect.top + dy, w->rect.right + dx, w->rect.bottom + dy);
    if (w->caret_col >= 0) {
      w->caret_col += dx;
      w->caret_row += dy;
    }
    for (Window c : w->children) stack.push_back(c);
  }
  invalidate_window(window);
}

void resize_window(Window window, Size size) {
  if (!window_exists(window)) return;
  invalidate_window(window);
  window->rect.right = window->rect.left + std::clamp(size.cols, 1, kMaxWindowSize) - 1;
  window->rect.bottom = window->rect.top + std::clamp(size.rows, 1, kMaxWindowSize) - 1;
  invalidate_window(window);
}

void relayout_screen(Size size) {
  KitState& k = kit();
  const int grid_rows = k.rows, grid_cols = k.cols;
  resize_grid(size);
  // Too small: the windows keep their places for when the terminal grows.
  if (k.too_small) {
    k.rows = std::max(grid_rows, MIN_SCREEN_ROWS);
    k.cols = std::max(grid_cols, MIN_SCREEN_COLS);
    k.cells.assign(static_cast<std::size_t>(k.rows) * k.cols, Cell{});
  } else if (Window app = k.application) {
    const Point corner{0, 0};
    send_message(app, MSG_MOVE, reinterpret_cast<Param>(&corner));
    send_message(app, MSG_SIZE, reinterpret_cast<Param>(&size));
  }
  repaint_all();
}

// Looks the pointer up without reading through it, so a handle to a destroyed window can be
// passed. The other accessors rely on this before they touch a record.
bool window_exists(Window window) {
  return window != nullptr && kit().live.count(window) != 0;
}

Window application_window() {
  return window_exists(kit().application) ? kit().application : nullptr;
}

Window in_focus() { return window_exists(kit().focus) ? kit().focus : nullptr; }

// Searches direct children only, in creation order, and gives the first match.
Window child_of_class(Window parent, int window_class) {
  if (!parent) return nullptr;
  for (Window c : parent->children) {
    if (c->window_class == window_class) return c;
  }
  return nullptr;
}

Window menu_bar_window() { return child_of_class(application_window(), MENUBAR); }

bool menu_active() {
  Window bar = menu_bar_window();
  return bar && bar->menu_selected >= 0;
}

// Falls back to the application when no child had the focus or the last one was a bar, so callers
// must expect a window that is not a document.
Window front_document_window() {
  Window app = application_window();
  if (!app) return nullptr;
  Window last = app->last_focus_child;
  if (window_exists(last) && last->parent == app && last->window_class != MENUBAR &&
      last->window_class != STATUSBAR) {
    return last;
  }
  return app;
}

int window_class(Window window) { return window_exists(window) ? window->window_class : NO_CLASS; }
Window window_parent(Window window) { return window_exists(window) ? window->parent : nullptr; }

Window first_child(Window window) {
  if (!window_exists(window) || window->children.empty()) return nullptr;
  return window->children.front();
}

// Follows creation order, not z_order. A top-level window gives null even when others exist.
Window next_sibling(Window window) {
  if (!window_exists(window) || !window->parent) return nullptr;
  const std::vector<Window>& list = window->parent->children;
  auto it = std::find(list.begin(), list.end(), window);
  if (it == list.end() || ++it == list.end()) return nullptr;
  return *it;
}

void* window_extension(Window window) { return window_exists(window) ? window->extension : nullptr; }
void set_window_extension(Window window, void* extension) {
  if (window_exists(window)) window->extension = extension;
}
// Points into the window's own title, so it must not be kept past a title change or the window's
// destruction.
const char* window_title(Window window) {
  return window_exists(window) ? window->title.c_str() : "";
}
void set_window_title(Window window, const char* title) {
  if (!window_exists(window)) return;
  window->title = title ? title : "";
  invalidate_window(window);
}
std::uint32_t window_attributes(Window window) {
  return window_exists(window) ? window->attributes : 0;
}

Rect window_rect(Window window) { return window_exists(window) ? window->rect : Rect{}; }

const std::vector<Window>& top_level_windows() { return kit().top_level; }

bool window_visible(Window window) { return window_exists(window) && window->visible; }

Rect client_rect(Window window) {
  if (!window_exists(window)) return Rect{};
  Rect r = window->rect;
  const std::uint32_t a = window->attributes;
  if (window->condition == WindowCondition::Minimized) {
    // Right and bottom one less than left and top make an empty area, so nothing is painted inside
    // a minimized window.
    return make_rect(r.left, r.top, r.left - 1, r.top - 1);
  }
  // A border already holds the title and scroll bars, so they take extra room only without one. A
  // bordered window over columns 0 to 79 and rows 0 to 24 with menu and status bars leaves columns
  // 1 to 78 and rows 2 to 22.
  if (a & HASBORDER) {
    ++r.left, ++r.top, --r.right, --r.bottom;
  } else {
    if (a & HASTITLEBAR) ++r.top;
    if (a & VSCROLLBAR) --r.right;
    if (a & HSCROLLBAR) --r.bottom;
  }
  if (a & HASMENUBAR) ++r.top;
  if (a & HASSTATUSBAR) --r.bottom;
  return r;
}

void kit_beep() {
  KitState& k = kit();
  if (k.backend.beep) k.backend.beep(k.backend.context);
}

MenuBar* application_menu_bar() {
  Window app = application_window();
  return app ? app->menu_bar : nullptr;
}

void set_window_timer(Window window, int ticks) {
  if (!window_exists(window)) return;
  // One tick is 1/18.2 s.
  window->timer_period_ms = ticks > 0 ? static_cast<int>(ticks * 1000 / 18.2 + 0.5) : 0;
  const KitState& k = kit();
  const std::int64_t now = k.backend.now_ms ? k.backend.now_ms(k.backend.context) : 0;
  // The first expiry is one whole period from now: 18 ticks give 989 ms. Zero or negative ticks
  // store a period of 0.
  window->timer_next_ms = now + window->timer_period_ms;
}

int first_shown_line(Window window) { return window_exists(window) ? window->top_line : 0; }
int first_shown_column(Window window) { return window_exists(window) ? window->left_col : 0; }

// The line is stored as given, without a check against the text; textbox_clamp_scroll can bring it
// back into range.
void show_from_line(Window window, int line) {
  if (!window_exists(window)) return;
  window->top_line = line;
  invalidate_window(window);
}

// Changes only the total that textbox_scroll_state reports, and a negative value returns to
// measuring the text. No repaint is requested.
void set_scroll_extent(Window window, int lines) {
  if (window_exists(window)) window->scroll_lines = lines;
}
