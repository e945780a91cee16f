#include "app/unbound_keys.h"

#include <set>
#include <string>
#include <utility>

#include "app/menu_bar.h"
#include "commands/commands.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/templates.h"
#include "platform/kit/windows.h"

namespace {

// What the key does in other editors, as one of this editor's commands.
struct ForeignKey {
  KeyCombo key;
  int command;
};

constexpr ForeignKey FOREIGN_KEYS[] = {
    {{'N', MOD_CTRL}, ID_NEW},
    {{'O', MOD_CTRL}, ID_OPEN},
    {{'P', MOD_CTRL}, ID_PRINT},
    {{'W', MOD_CTRL}, ID_SYSCLOSE},
    {{'Q', MOD_CTRL}, ID_EXIT},
    {{VK_F4, MOD_ALT}, ID_EXIT},
    {{'Z', MOD_CTRL | MOD_SHIFT}, ID_REDO},
    {{'F', MOD_CTRL}, ID_SEARCH},
    {{'H', MOD_CTRL}, ID_REPLACE},
    {{'G', MOD_CTRL}, ID_SEARCHNEXT},
};

std::set<std::pair<int, int>> g_noted;

// An item's text as the menu shows it, without its "~" and "...".
std::string shown_text(const char* text) {
  std::string shown;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c != '~') shown += *c;
  }
  if (shown.size() > 3 && shown.compare(shown.size() - 3, 3, "...") == 0) shown.resize(shown.size() - 3);
  return shown;
}

char letter_after_tilde(const char* text) {
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '~' && c[1]) return static_cast<char>(c[1] >= 'a' && c[1] <= 'z' ? c[1] - 32 : c[1]);
  }
  return 0;
}

// "File, Exit is Alt+X"; for an item without a key, the menu's letters:
// "Search, Search is Alt+S, S".
std::string way_to(int command) {
  if (command == ID_SYSCLOSE) return "Close is " + key_name(SYSTEM_CLOSE_KEY);
  for (const Menu& menu : main_menu_bar()->menus) {
    for (const MenuItem& item : menu.popdown.items) {
      if (item.command != command) continue;
      std::string way = shown_text(menu.title) + ", " + shown_text(item.text) + " is ";
      if (item.accelerator.key != VK_NONE) {
        way += key_name(item.accelerator);
        if (item.second_key.key != VK_NONE) way += " or " + key_name(item.second_key);
      } else {
        way += std::string("Alt+") + letter_after_tilde(menu.title) + ", " +
               letter_after_tilde(item.text);
      }
      return way;
    }
  }
  return {};
}

}  // namespace

bool note_unbound_key(int key, int modifiers) {
  Window focus = in_focus();
  if (focus != application_window() && !is_program_window(focus)) return false;
  for (const ForeignKey& foreign : FOREIGN_KEYS) {
    if (foreign.key.key != key || foreign.key.modifiers != modifiers) continue;
    if (!g_noted.insert({key, modifiers}).second) return true;
    const std::string way = way_to(foreign.command);
    if (way.empty()) return true;
    const std::string note = key_name(foreign.key) + " does nothing here: " + way;
    status_note(note.c_str());
    return true;
  }
  return false;
}

void forget_unbound_key_notes() { g_noted.clear(); }
