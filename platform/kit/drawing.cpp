// The cell grid: drawing helpers, damage, composition back to front, and the
// screen as text.
#include "platform/kit/drawing.h"

#include "platform/utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit/backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

// CP437: what a PC shows for each code. The line end 0x0A is never drawn.
constexpr char32_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x000A,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020,
    0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B,
    0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036,
    0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041,
    0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C,
    0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062,
    0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D,
    0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078,
    0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1,
    0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568,
    0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588,
    0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5,
    0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1,
    0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F,
    0x00B2, 0x25A0, 0x00A0,
};

// Corners are inclusive: a grid of 80 columns and 25 rows gives 0, 0, 79, 24.
Rect screen_rect() { return make_rect(0, 0, kit().cols - 1, kit().rows - 1); }

// Gate for every cell write in the drawing helpers. It returns nullptr outside composition,
// outside the current clip or off the grid, so such writes simply vanish. Cells lie row by row: on
// an 80 column grid, column 5 of row 2 is index 165.
Cell* cell_at(int col, int row) {
  KitState& k = kit();
  if (!k.composing || !rect_contains(k.clip, {col, row})) return nullptr;
  if (col < 0 || row < 0 || col >= k.cols || row >= k.rows) return nullptr;
  return &k.cells[static_cast<std::size_t>(row) * k.cols + col];
}

bool rect_inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// Whether the rectangles together cover area: row by row, each cover that
// reaches the first cell not yet covered takes the row on past its end.
bool covered_by(const Rect& area, const std::vector<Rect>& covers) {
  for (const Rect& cover : covers)
    if (rect_inside(area, cover)) return true;
  for (int row = area.top; row <= area.bottom; ++row) {
    int need = area.left;
    for (bool moved = true; moved && need <= area.right;) {
      moved = false;
      for (const Rect& cover : covers) {
        if (row >= cover.top && row <= cover.bottom && cover.left <= need && cover.right >= need) {
          need = cover.right + 1;
          moved = true;
        }
      }
    }
    if (need <= area.right) return false;
  }
  return true;
}

bool has_unclipped_descendant(Window window) {
  for (Window child : window->children) {
    if ((child->attributes & NOCLIP) || has_unclipped_descendant(child)) return true;
  }
  return false;
}

// Of children (back to front), those that siblings in front of them hide
// entirely within clip need no painting: with many overlapping windows (a
// cascade of programs) only the ones that show cost. A framed, visible, not
// minimised window covers its rectangle. A shadow only darkens, and darkening
// again changes nothing, so a child's shadow may also lie under the shadows
// of those in front. A child drawn outside its parent, or with descendants
// drawn outside it, is always painted.
std::vector<char> hidden_children(const std::vector<Window>& children, const Rect& clip) {
  constexpr std::size_t MAX_COVERS = 16;
  std::vector<char> hidden(children.size(), 0);
  std::vector<Rect> covers, darkened;  // darkened: the covers and the shadows
  auto add = [](std::vector<Rect>* list, const Rect& r) {
    if (rect_empty(r) || list->size() >= MAX_COVERS) return;
    for (const Rect& other : *list)
      if (rect_inside(r, other)) return;
    list->push_back(r);
  };
  for (std::size_t i = children.size(); i-- > 0;) {
    const Window child = children[i];
    // An unclipped child is painted within the damage, not the parent: it
    // is always painted.
    if (child->attributes & NOCLIP) continue;
    const Rect& r = child->rect;
    // Wholly outside (shadow included): nothing to paint, and no cover.
    if (r.left > clip.right || r.right + 1 < clip.left || r.top > clip.bottom || r.bottom + 1 < clip.top) {
      hidden[i] = !has_unclipped_descendant(child);
      continue;
    }
    if (!window_exists(child) || !child->visible) continue;
    const Rect body = intersect_rects(child->rect, clip);
    const bool shadowed = (child->attributes & SHADOW) && child->condition != WindowCondition::Minimized;
    const Rect shadow_right = intersect_rects(make_rect(r.right + 1, r.top + 1, r.right + 1, r.bottom + 1), clip);
    const Rect shadow_below = intersect_rects(make_rect(r.left + 1, r.bottom + 1, r.right, r.bottom + 1), clip);
    if (rect_empty(body) && (!shadowed || (rect_empty(shadow_right) && rect_empty(shadow_below)))) continue;
    const bool covered =
        (rect_empty(body) || covered_by(body, covers)) &&
        (!shadowed || ((rect_empty(shadow_right) || covered_by(shadow_right, darkened)) &&
                       (rect_empty(shadow_below) || covered_by(shadow_below, darkened))));
    if (covered && !has_unclipped_descendant(child)) {
      hidden[i] = 1;
      continue;
    }
    if ((child->attributes & HASBORDER) && child->condition != WindowCondition::Minimized) {
      add(&covers, body);
      add(&darkened, body);
    }
    if (shadowed) {
      add(&darkened, shadow_right);
      add(&darkened, shadow_below);
    }
  }
  return hidden;
}

// The shadow of a window: the cells darken, their characters stay.
void darken_rect(const Rect& r) {
  const Rect area = intersect_rects(r, kit().clip);
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) {
      if (Cell* c = cell_at(col, row)) {
        int fg = c->attr & 0x07;
        c->attr = static_cast<std::uint8_t>(fg == 0 ? 0x08 : fg);
      }
    }
  }
}

void paint_tree(Window window, const Rect& clip, const Rect& damage) {
  KitState& k = kit();
  if (!window_exists(window) || !window->visible) return;
  const Rect outer = (window->attributes & NOCLIP) ? damage : clip;
  const Rect visible = intersect_rects(window->rect, outer);
  if (!rect_empty(visible)) {
    Rect client = intersect_rects(client_rect(window), visible);
    if (!rect_empty(client)) {
      k.clip = client;
      send_message(window, MSG_PAINT, reinterpret_cast<Param>(&client), 0);
    }
    if (!window_exists(window)) return;
    k.clip = visible;
    send_message(window, MSG_BORDER, 0, 0);
    if (!window_exists(window)) return;
  }
  if ((window->attributes & SHADOW) && window->condition != WindowCondition::Minimized) {
    const Rect& r = window->rect;
    k.clip = outer;
    darken_rect(make_rect(r.right + 1, r.top + 1, r.right + 1, r.bottom + 1));
    darken_rect(make_rect(r.left + 1, r.bottom + 1, r.right, r.bottom + 1));
  }
  if (window->condition == WindowCondition::Minimized) return;
  const Rect inner = intersect_rects(client_rect(window), visible);
  const std::vector<Window> children = window->z_order;
  const std::vector<char> hidden = hidden_children(children, inner);
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (!hidden[i]) paint_tree(children[i], inner, damage);
  }
}

void place_cursor() {
  KitState& k = kit();
  if (!k.backend.set_cursor) return;
  Point at;
  bool visible = false, insert = false;
  screen_cursor(&at, &visible, &insert);
  // The notice has replaced the grid on the terminal, so a caret position in the grid means
  // nothing there.
  if (k.too_small) visible = false;
  k.backend.set_cursor(k.backend.context, at, visible, insert);
}

constexpr const char* kTooSmall = "Terminal too small";

// What a terminal below the smallest usable size shows instead of the grid.
std::vector<Cell> too_small_notice(int rows, int cols) {
  std::vector<Cell> cells(static_cast<std::size_t>(rows) * cols, Cell{' ', 0x07});
  char size[32];
  std::snprintf(size, sizeof size, "(at least %dx%d)", MIN_SCREEN_COLS, MIN_SCREEN_ROWS);
  const std::string lines[] = {kTooSmall, size};
  // A terminal with a single row gets only the first line.
  const int count = rows >= 2 ? 2 : 1;
  const int top = std::max(0, (rows - count) / 2);
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[i];
    // Cutting the line to the width keeps the writes below inside their row. On 60 columns the 18
    // characters of the first line start at column 21.
    const int length = std::min(static_cast<int>(line.size()), cols);
    const int left = std::max(0, (cols - length) / 2);
    for (int c = 0; c < length; ++c) {
      cells[static_cast<std::size_t>(top + i) * cols + left + c] =
          Cell{static_cast<std::uint8_t>(line[static_cast<std::size_t>(c)]), 0x07};
    }
  }
  return cells;
}

}  // namespace

// --- rectangles

Rect make_rect(int left, int top, int right, int bottom) { return Rect{left, top, right, bottom}; }

// Rectangles that do not meet give an inverted result, which rect_empty recognises: columns 0 to 4
// and 10 to 14 yield left 10, right 4. Intersecting an empty rectangle further keeps it empty.
Rect intersect_rects(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

namespace {

// The bounding box; empty rectangles are ignored.
Rect union_rects(const Rect& a, const Rect& b) {
  if (rect_empty(a)) return b;
  if (rect_empty(b)) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

// With inclusive edges, right equal to left is still one column wide.
bool rect_empty(const Rect& r) { return r.right < r.left || r.bottom < r.top; }

bool rect_contains(const Rect& r, Point cell) {
  return cell.col >= r.left && cell.col <= r.right && cell.row >= r.top && cell.row <= r.bottom;
}

int rect_width(const Rect& r) { return rect_empty(r) ? 0 : r.right - r.left + 1; }
int rect_height(const Rect& r) { return rect_empty(r) ? 0 : r.bottom - r.top + 1; }

Rect rect_at(Point top_left, Size size) {
  return Rect{top_left.col, top_left.row, top_left.col + size.cols - 1,
              top_left.row + size.rows - 1};
}

Size rect_size(const Rect& r) {
  return Size{rect_width(r), rect_height(r)};
}

// --- colours

std::uint8_t window_color(Window window, int slot) {
  if (!window_exists(window) || slot < 0 || slot > 3) return 0x07;
  return pc_attribute(window->colors[slot][0], window->colors[slot][1]);
}

// The HILITE pair names the letter and dimmed inks for the window's plain
// colours only: a selected item or focused button stands on a background
// of the other brightness in the monochrome and reverse schemes, where no
// one ink reads on both.
std::uint8_t shortcut_color(Window window, std::uint8_t base) {
  if (!window_exists(window) || base != window_color(window, STD_COLOR)) return base;
  return static_cast<std::uint8_t>((window->colors[HILITE_COLOR][1] & 0x0F) | (base & 0xF0));
}

std::uint8_t dimmed_color(Window window, std::uint8_t base) {
  if (!window_exists(window)) return base;
  if (base != window_color(window, STD_COLOR)) return static_cast<std::uint8_t>(base ^ 0x08);
  return static_cast<std::uint8_t>((window->colors[HILITE_COLOR][0] & 0x0F) | (base & 0xF0));
}

// --- drawing

void put_char(Point at, std::uint8_t code, std::uint8_t attr) {
  if (Cell* c = cell_at(at.col, at.row)) {
    c->code = code;
    c->attr = attr;
  }
}

// Writes one cell per byte, as character codes rather than UTF-8, up to a line feed or max_width
// (negative: no limit). The result counts clipped cells too, so callers can use it to advance.
int write_text(Point at, const char* text, std::uint8_t attr, int max_width) {
  if (!text) return 0;
  int n = 0;
  for (const char* p = text; *p && *p != '\n' && (max_width < 0 || n < max_width); ++p, ++n) {
    put_char({at.col + n, at.row}, static_cast<std::uint8_t>(*p), attr);
  }
  return n;
}

// A tilde takes no cell and gives the next character letter_attr; "~File" fills four cells. After
// a tilde, a second one is drawn as a character. max_width and the result count cells, not bytes.
int write_shortcut_text(Point at, const char* text, std::uint8_t attr,
                        std::uint8_t letter_attr, int max_width) {
  if (!text) return 0;
  int n = 0;
  bool next_is_letter = false;
  for (const char* p = text; *p && *p != '\n' && (max_width < 0 || n < max_width); ++p) {
    if (*p == '~' && !next_is_letter) {
      next_is_letter = true;
      continue;
    }
    put_char({at.col + n, at.row}, static_cast<std::uint8_t>(*p), next_is_letter ? letter_attr : attr);
    next_is_letter = false;
    ++n;
  }
  return n;
}

// Must treat tildes exactly as write_shortcut_text does, or text laid out by this width will not
// match what is drawn.
int shortcut_text_width(const char* text) {
  if (!text) return 0;
  int n = 0;
  bool after_tilde = false;
  for (const char* p = text; *p && *p != '\n'; ++p) {
    if (*p == '~' && !after_tilde) {
      after_tilde = true;
      continue;
    }
    after_tilde = false;
    ++n;
  }
  return n;
}

// Looks only at the first tilde: "E~xit" gives 'X'. Only a to z are upper-cased, and the result is
// 0 when no character follows the tilde.
int shortcut_letter(const char* text) {
  if (!text) return 0;
  const char* tilde = std::strchr(text, '~');
  if (!tilde || !tilde[1]) return 0;
  // Unsigned, so that codes above 0x7F do not come out as negative numbers.
  const unsigned char c = static_cast<unsigned char>(tilde[1]);
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

void fill_rect(const Rect& r, std::uint8_t code, std::uint8_t attr) {
  KitState& k = kit();
  if (!k.composing) return;
  const Rect area = intersect_rects(intersect_rects(r, k.clip), screen_rect());
  if (rect_empty(area)) return;
  // One row cell by cell, the others copied from it.
  const std::size_t width = static_cast<std::size_t>(rect_width(area));
  Cell* const top = &k.cells[static_cast<std::size_t>(area.top) * k.cols + area.left];
  std::fill(top, top + width, Cell{code, attr});
  for (int row = area.top + 1; row <= area.bottom; ++row)
    std::memcpy(&k.cells[static_cast<std::size_t>(row) * k.cols + area.left], top, sizeof(Cell) * width);
}

void draw_frame(const Rect& r, std::uint8_t attr, bool double_line, const char* title) {
  if (rect_empty(r)) return;
  const std::uint8_t h = double_line ? GLYPH_DOUBLE_HORIZONTAL : GLYPH_SINGLE_HORIZONTAL;
  const std::uint8_t v = double_line ? GLYPH_DOUBLE_VERTICAL : GLYPH_SINGLE_VERTICAL;
  const Rect& clip = kit().clip;
  // The edge loops are cut to the clip and leave out the corners, which are put separately below
  // and rely on put_char for clipping.
  for (int col = std::max(r.left + 1, clip.left); col < r.right && col <= clip.right; ++col) {
    put_char({col, r.top}, h, attr);
    put_char({col, r.bottom}, h, attr);
  }
  for (int row = std::max(r.top + 1, clip.top); row < r.bottom && row <= clip.bottom; ++row) {
    put_char({r.left, row}, v, attr);
    put_char({r.right, row}, v, attr);
  }
  put_char({r.left, r.top}, double_line ? GLYPH_DOUBLE_TOP_LEFT : GLYPH_SINGLE_TOP_LEFT, attr);
  put_char({r.right, r.top}, double_line ? GLYPH_DOUBLE_TOP_RIGHT : GLYPH_SINGLE_TOP_RIGHT, attr);
  put_char({r.left, r.bottom}, double_line ? GLYPH_DOUBLE_BOTTOM_LEFT : GLYPH_SINGLE_BOTTOM_LEFT,
           attr);
  put_char({r.right, r.bottom}, double_line ? GLYPH_DOUBLE_BOTTOM_RIGHT : GLYPH_SINGLE_BOTTOM_RIGHT,
           attr);
  if (title && *title) {
    // The title is centred between the corners and never overwrites them. In a frame over columns
    // 10 to 29 there is room for 18, so a title of 5 starts at column 17. A frame too narrow
    // leaves length at 0 or less and gets no title.
    const int room = rect_width(r) - 2;
    const int length = std::min<int>(static_cast<int>(std::strlen(title)), room);
    if (length > 0) write_text({r.left + 1 + (room - length) / 2, r.top}, title, attr, length);
  }
}

Rect paint_clip() { return kit().composing ? kit().clip : Rect{}; }

// --- damage and composition

namespace {

// At most this many separate areas wait; more are joined.
constexpr std::size_t MAX_DAMAGE_AREAS = 8;

long rect_area(const Rect& r) { return static_cast<long>(rect_width(r)) * rect_height(r); }

// Cells that joining a and b would compose although neither asked for them
// (an estimate: overlaps count twice).
long join_waste(const Rect& a, const Rect& b) {
  return rect_area(union_rects(a, b)) - rect_area(a) - rect_area(b);
}

}  // namespace

void invalidate_rect(const Rect& r) {
  KitState& k = kit();
  if (k.composing) return;  // drawing in progress covers it
  Rect area = intersect_rects(r, screen_rect());
  if (rect_empty(area)) return;
  // Areas that overlap or touch the new one so that joining them wastes
  // nothing become one, until none is left to join.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < k.damage.size(); ++i) {
      if (join_waste(area, k.damage[i]) <= 0) {
        area = union_rects(area, k.damage[i]);
        k.damage.erase(k.damage.begin() + static_cast<std::ptrdiff_t>(i));
        joined = true;
        break;
      }
    }
  }
  k.damage.push_back(area);
  while (k.damage.size() > MAX_DAMAGE_AREAS) {
    // The two whose joining wastes least.
    std::size_t best_a = 0, best_b = 1;
    long best = join_waste(k.damage[0], k.damage[1]);
    for (std::size_t a = 0; a < k.damage.size(); ++a) {
      for (std::size_t b = a + 1; b < k.damage.size(); ++b) {
        const long waste = join_waste(k.damage[a], k.damage[b]);
        if (waste < best) best = waste, best_a = a, best_b = b;
      }
    }
    k.damage[best_a] = union_rects(k.damage[best_a], k.damage[best_b]);
    k.damage.erase(k.damage.begin() + static_cast<std::ptrdiff_t>(best_b));
  }
}

bool screen_damaged() { return !kit().damage.empty(); }

void invalidate_window(Window window) {
  if (!window_exists(window)) return;
  Rect r = window->rect;
  // The shadow adds one column and one row beyond the window.
  if (window->attributes & SHADOW) {
    ++r.right;
    ++r.bottom;
  }
  // Descendants that are not clipped may reach outside the window.
  std::vector<Window> stack(window->children.begin(), window->children.end());
  while (!stack.empty()) {
    Window w = stack.back();
    stack.pop_back();
    if (w->attributes & NOCLIP) r = union_rects(r, w->rect);
    // Clipped children are walked through as well, since a NOCLIP window may sit at any depth
    // below them.
    for (Window c : w->children) stack.push_back(c);
  }
  invalidate_rect(r);
}

namespace {

// The dialog the user works in: the one holding the focus.
Window focus_dialog() {
  // Climbs from the focus through the parents, so the innermost dialog wins when dialogs are
  // nested.
  for (Window w = in_focus(); w; w = window_parent(w)) {
    if (is_derived_from(w, DIALOG)) return w;
  }
  return nullptr;
}

// A control's children are tested even where the control itself misses the cell, as they may reach
// outside it. A hidden control hides its whole subtree from the test.
bool control_covers(Window dialog, Point cell) {
  for (Window c : dialog->children) {
    if (!c->visible) continue;
    if (rect_contains(c->rect, cell) || control_covers(c, cell)) return true;
  }
  return false;
}

// A mark at an edge goes on the cell nearest the edge's middle that no
// control covers, so that it never hides a letter of a label; an edge
// covered end to end by controls gets none.
void put_edge_mark(Window dialog, Point middle, bool along_row, int first, int last,
                   std::uint8_t glyph, std::uint8_t attr) {
  const int centre = along_row ? middle.col : middle.row;
  // Searches outwards from the centre: with centre 10, first 8 and last 14 the order is 10, 9, 11,
  // 8, 12, 13, 14.
  for (int step = 0; centre - step >= first || centre + step <= last; ++step) {
    for (int at : {centre - step, centre + step}) {
      if (at < first || at > last) continue;
      const Point cell = along_row ? Point{at, middle.row} : Point{middle.col, at};
      if (!control_covers(dialog, cell)) {
        put_char(cell, glyph, attr);
        return;
      }
    }
  }
}

// Where the dialog in use is larger than the screen and goes on beyond an
// edge, a mark at that edge says so (Tab and the shortcut letters bring its
// controls in).
void draw_overflow_marks() {
  Window dialog = focus_dialog();
  if (!dialog || !dialog->visible) return;
  const Rect r = dialog->rect;
  // Only a dialog the screen cannot hold: one moved partly off is the user's.
  if (rect_width(r) <= kit().cols && rect_height(r) <= kit().rows) return;
  const Rect seen = intersect_rects(r, screen_rect());
  if (rect_empty(seen)) return;
  const std::uint8_t attr = window_color(dialog, FRAME_COLOR);
  // The middle of the visible part, not of the dialog, so the mark is on the screen: rows -3 to 29
  // on a 25 row screen give row 12.
  const int mid_row = (seen.top + seen.bottom) / 2;
  const int mid_col = (seen.left + seen.right) / 2;
  if (r.right > seen.right) {
    put_edge_mark(dialog, {seen.right, mid_row}, false, seen.top, seen.bottom, GLYPH_RIGHT_GUILLEMET, attr);
  }
  if (r.left < seen.left) {
    put_edge_mark(dialog, {seen.left, mid_row}, false, seen.top, seen.bottom, GLYPH_LEFT_GUILLEMET, attr);
  }
  if (r.bottom > seen.bottom) {
    put_edge_mark(dialog, {mid_col, seen.bottom}, true, seen.left, seen.right, GLYPH_TRIANGLE_DOWN, attr);
  }
  if (r.top < seen.top) {
    put_edge_mark(dialog, {mid_col, seen.top}, true, seen.left, seen.right, GLYPH_TRIANGLE_UP, attr);
  }
}

void compose_screen() {
  KitState& k = kit();
  if (k.damage.empty() || k.composing) return;
  const std::vector<Rect> areas = std::move(k.damage);
  k.damage.clear();
  k.composing = true;
  try {
    for (const Rect& area : areas) {
      const Rect damage = intersect_rects(area, screen_rect());
      if (rect_empty(damage)) continue;
      k.clip = damage;
      fill_rect(damage, ' ', 0x07);
      const std::vector<Window> roots = k.top_level;
      for (Window w : roots) paint_tree(w, damage, damage);
    }
    // Drawn whatever the damage: the focus may have moved since the last mark.
    k.clip = screen_rect();
    draw_overflow_marks();
  } catch (...) {
    k.composing = false;
    throw;
  }
  k.composing = false;
  k.clip = Rect{};
  k.flush_needed = true;
}

}  // namespace

void update_screen() {
  KitState& k = kit();
  if (!k.initialised) return;
  compose_screen();
  if (k.flush_needed) {
    k.flush_needed = false;
    if (k.too_small) {
      // The windows go on being drawn into the grid, unseen, so that the
      // screen comes back whole.
      k.backend.flush(k.backend.context, too_small_notice(k.terminal_rows, k.terminal_cols),
                      Size{k.terminal_cols, k.terminal_rows});
    } else {
      k.backend.flush(k.backend.context, k.cells, Size{k.cols, k.rows});
    }
    place_cursor();
  }
}

bool screen_too_small() { return kit().too_small; }

// Before initialisation this only records the damage; during composition it does nothing.
void repaint_all() {
  KitState& k = kit();
  invalidate_rect(screen_rect());
  if (k.initialised && !k.composing) update_screen();
}

void redraw_screen() {
  KitState& k = kit();
  if (k.initialised && k.backend.forget_screen) k.backend.forget_screen(k.backend.context);
  repaint_all();
}

void resize_grid(Size size) {
  KitState& k = kit();
  const int rows = size.rows, cols = size.cols;
  k.terminal_rows = std::max(rows, 1);
  k.terminal_cols = std::max(cols, 1);
  k.too_small = rows < MIN_SCREEN_ROWS || cols < MIN_SCREEN_COLS;
  k.rows = std::max(rows, MIN_SCREEN_ROWS);
  k.cols = std::max(cols, MIN_SCREEN_COLS);
  k.cells.assign(static_cast<std::size_t>(k.rows) * k.cols, Cell{});
  k.damage.assign(1, screen_rect());
  k.flush_needed = true;
}

// Finds a code the current display map shows as a check mark, preferring the square root sign,
// then the two Unicode check marks. The search runs from 0xFF down and never yields 0; with the
// CP437 table it gives 0xFB, which is also the fallback.
std::uint8_t check_mark_code() {
  const char32_t* map = kit().display_map;
  for (char32_t wanted : {char32_t{0x221A}, char32_t{0x2713}, char32_t{0x2714}}) {
    for (int c = 0xFF; c > 0; --c) {
      if (map[c] == wanted) return static_cast<std::uint8_t>(c);
    }
  }
  return 0xFB;
}

// Cells hold codes, not Unicode, so this changes what they stand for without touching the grid.
void reset_display_map() { std::memcpy(kit().display_map, kCp437, sizeof(kCp437)); }

// The position is in screen cells, not relative to the window. An unfocused window just remembers
// its caret; only the focused one's change needs a flush.
void set_caret(Window window, Point at, bool visible) {
  if (!window_exists(window)) return;
  if (window->caret_col != at.col || window->caret_row != at.row || window->caret_visible != visible) {
    window->caret_col = at.col;
    window->caret_row = at.row;
    window->caret_visible = visible;
    if (window == kit().focus) kit().flush_needed = true;
  }
}

// --- the screen for tests and backends

int screen_rows() { return kit().rows; }

bool screen_monochrome() {
  const Backend& backend = kit().backend;
  // A backend without this hook counts as a colour screen.
  return backend.monochrome && backend.monochrome(backend.context);
}
int screen_cols() { return kit().cols; }
// This is the live grid, not a snapshot: composing and resizing change it under whoever holds the
// reference.
const std::vector<Cell>& screen_cells() { return kit().cells; }

// The result is UTF-8 with trailing blanks kept, so it can hold more bytes than the row has
// columns. A row off the grid gives an empty string.
std::string screen_row_text(int row) {
  const KitState& k = kit();
  std::string out;
  if (row < 0 || row >= k.rows) return out;
  for (int col = 0; col < k.cols; ++col) {
    const std::uint8_t code = k.cells[static_cast<std::size_t>(row) * k.cols + col].code;
    char32_t c = k.display_map[code];
    // A line feed would break the row in two, so it reads as a blank, as does a code mapped to 0.
    if (c == 0x0A || c == 0) c = ' ';
    append_utf8(out, c);
  }
  return out;
}

// Every row ends in a line feed, the last one included.
std::string screen_text() {
  std::string out;
  for (int row = 0; row < kit().rows; ++row) {
    out += screen_row_text(row);
    out += '\n';
  }
  return out;
}

// Each output may be nullptr. The caret shows only if it lies inside both the focused window and
// the screen; otherwise the position reported is 0, 0.
void screen_cursor(Point* at, bool* visible, bool* insert) {
  const KitState& k = kit();
  int r = 0, c = 0;
  bool shown = false;
  Window f = in_focus();
  if (f && f->caret_visible && rect_contains(f->rect, {f->caret_col, f->caret_row}) &&
      rect_contains(screen_rect(), {f->caret_col, f->caret_row})) {
    r = f->caret_row;
    c = f->caret_col;
    shown = true;
  }
  if (at) *at = {c, r};
  if (visible) *visible = shown;
  if (insert) *insert = k.insert_cursor;
}
