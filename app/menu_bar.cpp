#include "app/menu_bar.h"

#include <array>
#include <cstddef>
#include <vector>

#include "commands/commands.h"
#include "commands/function_menus.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"

namespace {

constexpr const char* kSeparator = "\xC4";

MenuItem item(const char* text, int command, KeyCombo accelerator = {},
              std::uint32_t attributes = 0, PopDownMenu* cascade = nullptr) {
  // The command's name is looked up here, so the tables below need to give only the visible text
  // and the command.
  return menu_item(text, command, accelerator, attributes, cascade, command_name(command));
}

// The items of a pull-down of function menus, as their list gives them.
template <std::size_t N>
std::vector<MenuItem> function_menu_items(const std::array<int, N>& commands) {
  std::vector<MenuItem> items;
  for (int command : commands) {
    const FunctionMenu& menu = *function_menu(command);
    items.push_back(item(menu.item_text, command, {menu.key, 0}));
  }
  return items;
}

// The item's second key, shown after its first: the CUA key beside the one
// most programs use today.
MenuItem with_second_key(MenuItem m, KeyCombo key) {
  m.second_key = key;
  return m;
}

MenuItem separator() {
  // Only the text is set; the other fields keep the defaults of MenuItem, so a separator carries
  // no command of its own.
  MenuItem m;
  m.text = kSeparator;
  return m;
}

// A null prepare is stored as it is: Menus, Catalogs, Options, Window and Help have no preparation
// function, so their items keep the state given here until something else changes it.
Menu menu(const char* title, const char* status, MenuPrepare prepare, std::vector<MenuItem> items) {
  Menu m;
  m.title = title;
  m.status_text = status;
  m.prepare = prepare;
  m.popdown.items = std::move(items);
  return m;
}

void prepare_file_menu(Window front, Menu* menu) {
  // The template keeps what the last call left in it, so the items are turned off first; otherwise
  // Save would stay active after the last program window closed. New, Open and the rest are not
  // touched.
  deactivate_items(menu, {ID_SAVE, ID_SAVEAS, ID_DELETEFILE, ID_PRINT, ID_TI_SEND});
  if (is_program_window(front)) {
    activate_items(menu, {ID_SAVE, ID_SAVEAS, ID_DELETEFILE, ID_PRINT, ID_TI_SEND});
  }
}

void prepare_edit_menu(Window front, Menu* menu) {
  deactivate_items(menu, {ID_UNDO, ID_REDO, ID_CUT, ID_COPY, ID_CLEAR, ID_DELETETEXT, ID_PASTE,
                          ID_SELECTALL});
  if (!is_program_window(front)) return;
  if (!window_text(front).empty()) activate_items(menu, {ID_SELECTALL});
  if (edit_can_undo(front)) activate_items(menu, {ID_UNDO});
  if (edit_can_redo(front)) activate_items(menu, {ID_REDO});
  if (text_marked(front)) activate_items(menu, {ID_CUT, ID_COPY, ID_CLEAR, ID_DELETETEXT});
  if ((window_attributes(front) & READONLY) == 0 && !clipboard().empty()) {
    activate_items(menu, {ID_PASTE});
  }
}

void prepare_search_menu(Window front, Menu* menu) {
  deactivate_items(menu, {ID_SEARCH, ID_REPLACE, ID_SEARCHNEXT});
  // All three need nothing but a program window in front; a null front leaves them off, as
  // is_program_window accepts null.
  if (is_program_window(front)) activate_items(menu, {ID_SEARCH, ID_REPLACE, ID_SEARCHNEXT});
}

// The kit has filled in the window list after the arrangements.
void prepare_window_menu(Window front, Menu* menu) {
  deactivate_items(menu, {ID_TILE, ID_CASCADE, ID_ZOOM});
  if (!document_windows().empty()) activate_items(menu, {ID_TILE, ID_CASCADE});
  if (front && front != application_window() && (window_attributes(front) & MINMAXBOX) != 0) {
    activate_items(menu, {ID_ZOOM});
  }
}

PopDownMenu make_tabs_menu() {
  PopDownMenu tabs;
  tabs.items = {item("~2 tab stops", ID_TAB2), item("~4 tab stops", ID_TAB4),
                item("~6 tab stops", ID_TAB6), item("~8 tab stops", ID_TAB8)};
  return tabs;
}

// Defined above g_menu_bar on purpose: objects in one source file are initialized in the order
// they appear, and the bar's Tabs item stores this one's address.
PopDownMenu g_tabs_menu = make_tabs_menu();

MenuBar make_menu_bar() {
  MenuBar bar;
  bar.menus.push_back(menu("~File", "Read/write/print files. Run a shell", prepare_file_menu,
                           {item("~New", ID_NEW),
                            item("~Open...", ID_OPEN),
                            separator(),
                            with_second_key(item("Sa~ve", ID_SAVE, {'S', MOD_CTRL}, ITEM_INACTIVE),
                                            {'V', MOD_ALT}),
                            item("Save ~As...", ID_SAVEAS, {}, ITEM_INACTIVE),
                            item("D~elete", ID_DELETEFILE, {}, ITEM_INACTIVE),
                            separator(),
                            item("~Print", ID_PRINT, {}, ITEM_INACTIVE),
                            item("Pr~inter Setup...", ID_PRINTSETUP),
                            separator(),
                            item("~Send TI85", ID_TI_SEND),
                            item("~Receive TI85...", ID_TI_RECEIVE),
                            item("Cap~ture TI85 Screen", ID_TI_CAPTURE),
                            item("~Comm Setup...", ID_SENDSETUP),
                            separator(),
                            item("S~hell", ID_SHELL),
                            item("E~xit", ID_EXIT, {'X', MOD_ALT})}));
  bar.menus.push_back(menu("~Edit", "Clipboard, delete text, paragraph", prepare_edit_menu,
                           {item("~Undo", ID_UNDO, {'Z', MOD_CTRL}, ITEM_INACTIVE),
                            item("~Redo", ID_REDO, {'Y', MOD_CTRL}, ITEM_INACTIVE),
                            separator(),
                            with_second_key(item("Cu~t", ID_CUT, {'X', MOD_CTRL}, ITEM_INACTIVE),
                                            {VK_DEL, MOD_SHIFT}),
                            with_second_key(item("~Copy", ID_COPY, {'C', MOD_CTRL}, ITEM_INACTIVE),
                                            {VK_INS, MOD_CTRL}),
                            with_second_key(item("~Paste", ID_PASTE, {'V', MOD_CTRL}, ITEM_INACTIVE),
                                            {VK_INS, MOD_SHIFT}),
                            separator(),
                            item("Cl~ear", ID_CLEAR, {}, ITEM_INACTIVE),
                            item("~Delete", ID_DELETETEXT, {VK_DEL, 0}, ITEM_INACTIVE),
                            separator(),
                            item("Select ~All", ID_SELECTALL, {'A', MOD_CTRL}, ITEM_INACTIVE)}));
  bar.menus.push_back(menu("~Search", "Search and replace", prepare_search_menu,
                           {item("~Search...", ID_SEARCH, {}, ITEM_INACTIVE),
                            item("~Replace...", ID_REPLACE, {}, ITEM_INACTIVE),
                            item("~Next", ID_SEARCHNEXT, {VK_F3, 0}, ITEM_INACTIVE),
                            item("~Check Program", ID_CHECKPROGRAM, {VK_F7, 0})}));
  bar.menus.push_back(menu("~Menus", "Functions Menus from TI-85", nullptr,
                           function_menu_items(MENUS_PULLDOWN)));
  bar.menus.push_back(menu("~Catalogs", "Catalog and Special Characters", nullptr,
                           function_menu_items(CATALOGS_PULLDOWN)));
  bar.menus.push_back(menu("~Options", "Editor and display options", nullptr,
                           {item("~Display...", ID_DISPLAY),
                            separator(),
                            item("~Insert", ID_INSERT, {VK_INS, 0}, ITEM_TOGGLE),
                            item("~Tabs ( )", ID_TABS, {}, ITEM_CASCADED, &g_tabs_menu),
                            item("System ~Clipboard", ID_SYSCLIPBOARD, {}, ITEM_TOGGLE),
                            item("Save As T~okens", ID_SAVEASTOKENS, {}, ITEM_TOGGLE),
                            separator(),
                            item("~Save Opts", ID_SAVEOPTIONS)}));
  Menu window_menu =
      menu("~Window", "Select/close document windows", prepare_window_menu,
           {item("~Tile", ID_TILE, {}, ITEM_INACTIVE), item("C~ascade", ID_CASCADE, {}, ITEM_INACTIVE),
            with_second_key(item("Ma~ximize/Restore", ID_ZOOM, {VK_F10, MOD_CTRL}, ITEM_INACTIVE),
                            {VK_F5, 0})});
  window_menu.window_list = true;
  bar.menus.push_back(window_menu);
  bar.menus.push_back(menu("~Help", "Get help", nullptr,
                           {item("Help ~index...", ID_HELPINDEX),
                            item("~Help for help...", ID_HELPHELP),
                            item("About the ~Desktop...", ID_DESKTOP),
                            item("About the Program ~Editor...", ID_PGMWINDOW),
                            item("About the Pulldown ~Menus...", ID_PULLDOWNS),
                            item("About the Dialog ~Boxes...", ID_DIALOG),
                            item("~Keyboard Commands...", ID_KEYSHELP),
                            item("Keyboard ~Test...", ID_KEYBOARDTEST),
                            item("VORNAK ~Setup...", ID_HELPSETUP),
                            separator(),
                            item("~About VORNAK...", ID_ABOUT)}));
  return bar;
}

// Built before main runs, so the command names and menu descriptions it looks up must be usable
// during static initialization.
MenuBar g_menu_bar = make_menu_bar();

}  // namespace

MenuBar* main_menu_bar() { return &g_menu_bar; }

void reset_main_menu_bar() {
  // Both are assigned in place, so the pointer from main_menu_bar and the address in the Tabs item
  // stay good. Pointers to single menus or items do not, because the vectors holding them are
  // replaced.
  g_tabs_menu = make_tabs_menu();
  g_menu_bar = make_menu_bar();
}

bool is_program_window(Window window) {
  // The order matters: null and closed windows are ruled out before the class and attributes are
  // asked for. MULTILINE tells a program window from a one-line edit box.
  return window && window_exists(window) && window_class(window) == EDITBOX &&
         (window_attributes(window) & MULTILINE) != 0;
}
