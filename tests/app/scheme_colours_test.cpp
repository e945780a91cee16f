// The three colour schemes as the editor draws them: every text stands out
// from its background in the two palettes a terminal is likely to show
// (xterm's default one, and the VGA's, which true-colour terminals get), and
// the marked letter of every dialog label shows on its row.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app/configuration.h"
#include "app/program_classes.h"
#include "commands/commands.h"
#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/messages.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "platform/term/terminal_colors.h"
#include "tests/app/editor_fixture.h"

namespace {

// xterm's default colours, in PC order (the terminal numbers them ANSI-wise).
constexpr std::uint32_t kXtermAnsi[16] = {0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd,
                                          0x00cdcd, 0xe5e5e5, 0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00,
                                          0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff};

double channel(int value) {
  const double v = value / 255.0;
  return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double luminance(std::uint32_t rgb) {
  return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
         0.0722 * channel(rgb & 0xFF);
}

std::uint32_t xterm_rgb(int pc) { return kXtermAnsi[ansi_color(pc)]; }
std::uint32_t vga_rgb(int pc) {
  const Rgb& c = PC_COLORS[pc & 0x0F];
  return static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
}

// The WCAG contrast ratio of two colours (1 to 21).
double contrast(std::uint32_t a, std::uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}

// "" when the attribute's ink reads on its background at 3:1 in both palettes.
std::string unreadable(std::uint8_t attr) {
  const int fg = attr & 0x0F, bg = attr >> 4 & 0x0F;
  const double xterm = contrast(xterm_rgb(fg), xterm_rgb(bg));
  const double vga = contrast(vga_rgb(fg), vga_rgb(bg));
  if (xterm >= 3 && vga >= 3) return "";
  return std::to_string(fg) + "/" + std::to_string(bg) + " (xterm " + std::to_string(xterm) +
         ", VGA " + std::to_string(vga) + ")";
}

const char* const kSchemeNames[3] = {"colour", "monochrome", "reverse"};

void use_scheme(int scheme) {
  configuration().color_scheme = static_cast<std::uint8_t>(scheme);
  copy_color_scheme(scheme, configuration().colors);
  KitHooks hooks = kit_hooks();
  hooks.color_table = configuration().colors;
  kit_set_hooks(hooks);
  kit_run_until_idle();
}

using SchemeColours = EditorTest;

TEST_F(SchemeColours, EveryTextReadsOnItsBackgroundInBothPalettes) {
  start();
  // Windows of the classes that draw marked letters or dimmed texts: those
  // come from the HILITE pair, which there only names the inks.
  Window menu_bar = create_window(MENUBAR, "", Point{0, 0}, Size{10, 1}, nullptr, nullptr, nullptr, 0);
  Window menu = create_window(POPDOWNMENU, "", Point{0, 2}, Size{10, 4}, nullptr, nullptr, nullptr, 0);
  Window button = create_window(BUTTON, "", Point{0, 8}, Size{8, 1}, nullptr, nullptr, nullptr, 0);
  Window dialog = create_window(DIALOG, "", Point{20, 2}, Size{20, 6}, nullptr, nullptr, nullptr, 0);  // its labels' row
  ASSERT_TRUE(menu_bar && menu && button && dialog);
  for (int scheme = 0; scheme < 3; ++scheme) {
    SCOPED_TRACE(kSchemeNames[scheme]);
    use_scheme(scheme);
    std::uint8_t table[COLOR_ROWS][8];
    copy_color_scheme(scheme, table);
    for (int row = 0; row < COLOR_ROWS; ++row) {
      // TEXT takes its parent's row; no window of class DUMMY is ever made.
      if (table[row][0] == 0xFF || row == DUMMY) continue;
      const bool names_inks = row == MENUBAR || row == POPDOWNMENU || row == BUTTON ||
                              row == DIALOG || (row >= CONVERT && row < TITLEBAR);
      for (int slot = 0; slot < (names_inks ? 3 : 4); ++slot) {
        EXPECT_EQ(unreadable(pc_attribute(table[row][2 * slot], table[row][2 * slot + 1])), "")
            << "row " << row << " slot " << slot;
      }
    }
    struct Drawn {
      const char* what;
      std::uint8_t attr, plain;
    };
    auto standard = [](Window w) { return window_color(w, STD_COLOR); };
    auto selected = [](Window w) { return window_color(w, SELECT_COLOR); };
    const Drawn drawn[] = {
        {"menu bar letter", shortcut_color(menu_bar, standard(menu_bar)), standard(menu_bar)},
        {"menu letter", shortcut_color(menu, standard(menu)), standard(menu)},
        {"dimmed menu item", dimmed_color(menu, standard(menu)), standard(menu)},
        {"dimmed selected menu item", dimmed_color(menu, selected(menu)), selected(menu)},
        {"button letter", shortcut_color(button, standard(button)), standard(button)},
        {"dimmed button", dimmed_color(button, standard(button)), standard(button)},
        {"label letter", shortcut_color(dialog, standard(dialog)), standard(dialog)},
    };
    for (const Drawn& d : drawn) {
      EXPECT_EQ(unreadable(d.attr), "") << d.what;
      // Marked or dimmed, it differs from the text beside it.
      EXPECT_NE(d.attr & 0x0F, d.plain & 0x0F) << d.what;
    }
  }
}

std::uint8_t attr_at(Point at) {
  return screen_cells()[static_cast<std::size_t>(at.row * screen_cols() + at.col)].attr;
}

// A label names a control when another control of its dialog, not a label,
// carries its identifier: then its ~ letter is its shortcut.
bool names_a_control(Window dialog, Window label) {
  const int id = control_id(label);
  if (id == 0) return false;
  for (Window c = first_child(dialog); c; c = next_sibling(c)) {
    if (c != label && control_id(c) == id && window_class(c) != TEXT) return true;
  }
  return false;
}

TEST_F(SchemeColours, MarkedLettersOfDialogLabelsShowOnTheirRow) {
  start();
  command(ID_NEW);
  for (int scheme = 0; scheme < 3; ++scheme) {
    use_scheme(scheme);
    for (int id : {ID_EXIT, ID_SEARCH, ID_REPLACE, ID_DISPLAY, ID_OPEN}) {
      auto fault = std::make_shared<std::string>();
      auto labels = std::make_shared<int>(0);
      script({[fault, labels](Window dialog) {
        for (Window c = first_child(dialog); c; c = next_sibling(c)) {
          if (window_class(c) != TEXT || !names_a_control(dialog, c)) continue;
          ++*labels;
          // The marked letter is the one cell of the label's line drawn apart.
          const Rect r = client_rect(c);
          const std::uint8_t plain = window_color(c, STD_COLOR);
          int apart = 0;
          bool shows = true;
          for (int col = r.left; col <= r.right; ++col) {
            const std::uint8_t a = attr_at({col, r.top});
            if (a == plain) continue;
            ++apart;
            shows = shows && (a & 0x0F) != (a >> 4) && (a & 0x0F) != (plain & 0x0F);
          }
          if (apart != 1 || !shows) *fault += "label " + std::to_string(control_id(c)) + "; ";
        }
        headless_post_key(VK_ESC);
      }});
      command(id);
      EXPECT_GT(*labels, 0) << kSchemeNames[scheme] << " " << id;
      EXPECT_EQ(*fault, "") << kSchemeNames[scheme] << " " << id;
    }
  }
}

}  // namespace
