// A small terminal for tests: interprets exactly the output the backend may
// produce (cursor moves, SGR colours, cursor modes, save and restore cursor,
// scroll margins with index, reverse index, SU and SD, inserting and deleting
// characters, UTF-8 text, or one byte a character with the VT100 line drawing
// in G0 or G1) and flags
// anything else, so tests can compare what a terminal would show with the
// kit's cell grid.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VtCell {
  char32_t ch = ' ';
  int fg = 7, bg = 0;  // PC colour numbers
};

struct VtScreen {
  int rows, cols;
  std::vector<VtCell> cells;
  int row = 0, col = 0;
  int fg = 7, bg = 0;
  bool bold = false;
  bool cursor_visible = true;
  int cursor_style = 0;  // DECSCUSR parameter
  bool autowrap = true;
  bool back_color_erase = true;  // lines scrolled in take the pen's colours, else 7 on 0
  int top = 0, bottom = -1;      // scroll margins (bottom -1: the last row)
  int printed = 0;               // characters written
  bool utf8 = true;              // false: a byte is a character (ISO 8859-1)
  // Which sets are the VT100 line drawing (ESC ( 0, ESC ) 0), and whether G1
  // is in use (SO) rather than G0 (SI).
  bool g0_graphics = false, g1_graphics = false, shifted = false;
  int scrolled_lines = 0;        // lines moved by index or reverse index
  int inserted_or_deleted = 0;   // ICH and DCH sequences
  struct Saved {
    int row = 0, col = 0, fg = 7, bg = 0;
    bool bold = false;
    bool g0_graphics = false, g1_graphics = false, shifted = false;
  } saved;
  std::vector<std::string> errors;

  VtScreen(int r, int c) : rows(r), cols(c), cells(static_cast<std::size_t>(r) * c) {}

  VtCell& at(int r, int c) { return cells[static_cast<std::size_t>(r) * cols + c]; }
  int bottom_margin() const { return bottom < 0 ? rows - 1 : bottom; }

  // What erasing leaves in a cell.
  VtCell blank() const {
    VtCell cell;
    if (back_color_erase) {
      cell.fg = fg | (bold ? 8 : 0);
      cell.bg = bg;
    }
    return cell;
  }

  // LF and IND: down a row, scrolling inside the margins at the bottom one.
  void line_feed() {
    if (col >= cols) col = cols - 1;
    if (row == bottom_margin() && bottom >= 0)
      scroll(1);
    else if (row + 1 < rows)
      ++row;
    else
      errors.push_back("scrolled the whole screen");
  }

  // Moves the rows of the scroll region up (lines > 0) or down by one.
  void scroll(int lines) {
    ++scrolled_lines;
    const int b = bottom_margin();
    const VtCell blank = this->blank();
    if (lines > 0) {
      for (int r = top; r < b; ++r)
        for (int c = 0; c < cols; ++c) at(r, c) = at(r + 1, c);
      for (int c = 0; c < cols; ++c) at(b, c) = blank;
    } else {
      for (int r = b; r > top; --r)
        for (int c = 0; c < cols; ++c) at(r, c) = at(r - 1, c);
      for (int c = 0; c < cols; ++c) at(top, c) = blank;
    }
  }

  // The terminal palette (ANSI order) back to PC colour numbers.
  static int pc_from_ansi(int a) {
    static const int PC[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return PC[a & 7] | (a & 8);
  }
  static constexpr int PC_RGB[16][3] = {
      {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
      {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
      {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};
  // The PC colour within `slack` of r, g, b in every channel, or -1.
  static int pc_from_rgb(int r, int g, int b, int slack = 0) {
    const int want[3] = {r, g, b};
    for (int pc = 0; pc < 16; ++pc) {
      bool near = true;
      for (int k = 0; k < 3; ++k)
        near = near && want[k] - PC_RGB[pc][k] <= slack && PC_RGB[pc][k] - want[k] <= slack;
      if (near) return pc;
    }
    return -1;
  }
  // A 256-colour palette entry: the 16 colours, or an entry of the 6x6x6 cube
  // within 10 of a PC colour; -1 for the rest (the grey ramp among them).
  static int pc_from_256(int n) {
    if (n >= 0 && n < 16) return pc_from_ansi(n);
    if (n < 16 || n > 231) return -1;
    static const int LEVEL[6] = {0, 95, 135, 175, 215, 255};
    return pc_from_rgb(LEVEL[(n - 16) / 36], LEVEL[(n - 16) / 6 % 6], LEVEL[(n - 16) % 6], 10);
  }

  std::string row_text(int r) const {
    std::string s;
    for (int c = 0; c < cols; ++c)
      append_utf8(&s, cells[static_cast<std::size_t>(r) * cols + c].ch);
    return s;
  }

  static void append_utf8(std::string* s, char32_t ch) {
    if (ch < 0x80) {
      s->push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
      s->push_back(static_cast<char>(0xC0 | (ch >> 6)));
      s->push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
      s->push_back(static_cast<char>(0xE0 | (ch >> 12)));
      s->push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
      s->push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
      s->push_back(static_cast<char>(0xF0 | (ch >> 18)));
      s->push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
      s->push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
      s->push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
  }

  // What the VT100 graphics set draws for a byte (the byte itself where it
  // draws nothing of its own).
  static char32_t line_drawing(char b) {
    static const struct {
      char b;
      char32_t ch;
    } GRAPHICS[] = {{'j', U'┘'}, {'k', U'┐'}, {'l', U'┌'}, {'m', U'└'}, {'n', U'┼'}, {'q', U'─'},
                    {'t', U'├'}, {'u', U'┤'}, {'v', U'┴'}, {'w', U'┬'}, {'x', U'│'}, {'`', U'◆'},
                    {'a', U'▒'}, {'f', U'°'}, {'g', U'±'}, {'y', U'≤'}, {'z', U'≥'}, {'{', U'π'},
                    {'|', U'≠'}, {'}', U'£'}, {'~', U'·'}, {'+', U'→'}, {',', U'←'}, {'-', U'↑'},
                    {'.', U'↓'}, {'0', U'█'}};
    for (const auto& g : GRAPHICS) {
      if (g.b == b) return g.ch;
    }
    return static_cast<unsigned char>(b);
  }

  void clamp() {
    if (row < 0) row = 0;
    if (row >= rows) row = rows - 1;
    if (col < 0) col = 0;
    if (col >= cols) col = cols - 1;
  }

  void put(char32_t ch) {
    ++printed;
    if (col >= cols) {
      if (!autowrap) {
        col = cols - 1;
      } else {
        errors.push_back("wrapped past the right margin");
        return;
      }
    }
    VtCell& cell = at(row, col);
    cell.ch = ch;
    cell.fg = fg | (bold ? 8 : 0);
    cell.bg = bg;
    ++col;
    if (col >= cols && !autowrap) col = cols;  // pending: the next character stays in place
  }

  void sgr(const std::vector<int>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      int v = p[i];
      if (v == 0) {
        fg = 7;
        bg = 0;
        bold = false;
      } else if (v == 1) {
        bold = true;
      } else if (v == 22) {
        bold = false;
      } else if (v >= 30 && v <= 37) {
        fg = pc_from_ansi(v - 30);
      } else if (v >= 90 && v <= 97) {
        fg = pc_from_ansi(v - 90 + 8);
      } else if (v >= 40 && v <= 47) {
        bg = pc_from_ansi(v - 40);
      } else if (v >= 100 && v <= 107) {
        bg = pc_from_ansi(v - 100 + 8);
      } else if ((v == 38 || v == 48) && i + 4 < p.size() + 0 && p[i + 1] == 2) {
        int c = pc_from_rgb(p[i + 2], p[i + 3], p[i + 4]);
        if (c < 0) errors.push_back("colour outside the PC palette");
        (v == 38 ? fg : bg) = c;
        i += 4;
      } else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
        int c = pc_from_256(p[i + 2]);
        if (c < 0) errors.push_back("colour outside the PC palette");
        (v == 38 ? fg : bg) = c;
        i += 2;
      } else {
        errors.push_back("SGR " + std::to_string(v));
      }
    }
  }

  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
          std::size_t j = i + 2;
          std::string body;
          while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) body += bytes[j++];
          if (j >= bytes.size()) {
            errors.push_back("unfinished sequence");
            return;
          }
          csi(body, bytes[j]);
          i = j + 1;
          continue;
        }
        const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
        if (next == '7') {  // DECSC keeps the character sets too
          saved = Saved{row, col, fg, bg, bold, g0_graphics, g1_graphics, shifted};
        } else if (next == '8') {
          row = saved.row;
          col = saved.col;
          fg = saved.fg;
          bg = saved.bg;
          bold = saved.bold;
          g0_graphics = saved.g0_graphics;
          g1_graphics = saved.g1_graphics;
          shifted = saved.shifted;
        } else if ((next == '(' || next == ')') && i + 2 < bytes.size() &&
                   (bytes[i + 2] == '0' || bytes[i + 2] == 'B')) {
          (next == '(' ? g0_graphics : g1_graphics) = bytes[i + 2] == '0';
          i += 3;
          continue;
        } else if (next == 'D') {  // IND: down a row, scrolling at the bottom margin
          line_feed();
        } else if (next == 'M') {
          if (col >= cols) col = cols - 1;
          if (row == top)
            scroll(-1);
          else if (row > 0)
            --row;
        } else {
          errors.push_back("ESC without [");
          ++i;
          continue;
        }
        i += 2;
        continue;
      }
      if (b == '\r') {
        col = 0;
      } else if (b == '\n') {
        line_feed();
      } else if (b == '\b') {
        if (col >= cols) col = cols - 1;
        if (col > 0) --col;
      } else if (b == '\a') {
      } else if (b == 0x0E || b == 0x0F) {
        shifted = b == 0x0E;
      } else if (b < 0x20 || b == 0x7F) {
        errors.push_back("control byte " + std::to_string(b));
      } else {
        if (shifted ? g1_graphics : g0_graphics) {
          put(b < 0x80 ? line_drawing(static_cast<char>(b)) : U'?');
          ++i;
          continue;
        }
        char32_t ch = b;
        int n = !utf8 || b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (n > 1) ch = b & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < bytes.size(); ++k)
          ch = (ch << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        put(ch);
        i += n;
        continue;
      }
      ++i;
    }
  }

  void csi(const std::string& body, char final_byte) {
    bool priv = !body.empty() && body[0] == '?';
    bool space = !body.empty() && body.back() == ' ';
    std::vector<int> p;
    std::string digits = body.substr(priv ? 1 : 0, body.size() - (priv ? 1 : 0) - (space ? 1 : 0));
    int v = -1;
    for (char c : digits) {
      if (c >= '0' && c <= '9') {
        v = (v < 0 ? 0 : v * 10) + (c - '0');
      } else if (c == ';') {
        p.push_back(v < 0 ? 0 : v);
        v = -1;
      } else {
        errors.push_back("parameter byte " + std::string(1, c));
      }
    }
    p.push_back(v < 0 ? 0 : v);
    auto n = [&](std::size_t k) { return k < p.size() && p[k] > 0 ? p[k] : 1; };
    if (col >= cols) col = cols - 1;
    if (space && final_byte == 'q') {
      cursor_style = p[0];
      return;
    }
    if (priv && (final_byte == 'h' || final_byte == 'l')) {
      bool on = final_byte == 'h';
      for (int mode : p) {
        if (mode == 25)
          cursor_visible = on;
        else if (mode == 7)
          autowrap = on;
        else
          errors.push_back("mode " + std::to_string(mode));
      }
      return;
    }
    if (priv) {
      errors.push_back("private sequence");
      return;
    }
    switch (final_byte) {
      case 'H':
        row = n(0) - 1;
        col = n(1) - 1;
        clamp();
        break;
      case 'A':  // stops at the top margin from within the region
        row = bottom >= 0 && row >= top && row <= bottom ? std::max(row - n(0), top) : row - n(0);
        clamp();
        break;
      case 'B':  // stops at the bottom margin from within the region
        row = bottom >= 0 && row >= top && row <= bottom ? std::min(row + n(0), bottom) : row + n(0);
        clamp();
        break;
      case 'C':
        col += n(0);
        clamp();
        break;
      case 'D':
        col -= n(0);
        clamp();
        break;
      case 'G':
        col = n(0) - 1;
        clamp();
        break;
      case 'm':
        sgr(p);
        break;
      case 'S':  // SU and SD: the scroll region's rows up or down
      case 'T':
        for (int k = 0; k < n(0); ++k) scroll(final_byte == 'S' ? 1 : -1);
        break;
      case 'K':  // EL: to the end of the line
        if (p[0] != 0) errors.push_back("EL " + std::to_string(p[0]));
        for (int c = col; c < cols; ++c) at(row, c) = blank();
        break;
      case '@':  // ICH: n blanks at the cursor, the rest of the row moves right
        for (int c = cols - 1; c >= col; --c) at(row, c) = c - n(0) >= col ? at(row, c - n(0)) : blank();
        ++inserted_or_deleted;
        break;
      case 'P':  // DCH: n cells at the cursor go, the rest moves left
        for (int c = col; c < cols; ++c) at(row, c) = c + n(0) < cols ? at(row, c + n(0)) : blank();
        ++inserted_or_deleted;
        break;
      case 'X':  // ECH: n cells from the cursor, which stays
        for (int c = col; c < cols && c < col + n(0); ++c) at(row, c) = blank();
        break;
      case 'J':  // ED 2: the whole screen
        if (p[0] != 2) errors.push_back("ED " + std::to_string(p[0]));
        for (VtCell& cell : cells) cell = blank();
        break;
      case 'r':
        // DECSTBM: margins (none: the whole screen); the cursor goes home.
        if (p.size() == 1 && p[0] == 0) {
          top = 0;
          bottom = -1;
        } else if (p.size() == 2 && p[0] >= 1 && p[1] > p[0] && p[1] <= rows) {
          top = p[0] - 1;
          bottom = p[1] - 1;
        } else {
          errors.push_back("bad margins");
        }
        row = 0;
        col = 0;
        break;
      default:
        errors.push_back(std::string("CSI final ") + final_byte);
    }
  }
};
