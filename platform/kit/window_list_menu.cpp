// The Window menu: refilled from the application's document windows each
// time it opens.
#include <cstdio>
#include <cstring>

#include "platform/kit/basic_types.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

// Keeps the numbers in front of the titles to one digit.
constexpr int kListedWindows = 9;

}  // namespace

// Lists the application's direct children in creation order, without bars, dialogs and hidden
// windows. The menu and the Windows dialog both use it, so they agree on the order.
std::vector<Window> document_windows() {
  std::vector<Window> list;
  Window app = application_window();
  if (!app) return list;
  for (Window c : app->children) {
    if (c->window_class == MENUBAR || c->window_class == STATUSBAR) continue;
    // A window being destroyed stays among its parent's children until destroy_window unlinks it,
    // so it has to be skipped here.
    if (c->condition == WindowCondition::Closing || !c->visible) continue;
    if (is_derived_from(c, DIALOG)) continue;
    list.push_back(c);
  }
  return list;
}

void fill_window_menu(Menu* menu) {
  std::vector<MenuItem>& items = menu->popdown.items;
  // The template's own items stay, before the list.
  std::erase_if(items, [](const MenuItem& item) { return (item.attributes & ITEM_LISTED) != 0; });
  const std::vector<Window> documents = document_windows();
  if (!documents.empty()) items.push_back(menu_item("~Close all", ID_CLOSEALL, {}, ITEM_LISTED));
  items.push_back(menu_item("\xC4", -1, {}, ITEM_LISTED));
  Window front = front_document_window();
  for (int i = 0; i < static_cast<int>(documents.size()) && i < kListedWindows; ++i) {
    MenuItem item = menu_item("", ID_WINDOW, {},
                              ITEM_LISTED | (documents[i] == front ? std::uint32_t{ITEM_CHECKED} : 0u));
    std::snprintf(item.text_buffer, sizeof(item.text_buffer), "~%d. %s", i + 1,
                  documents[i]->title.c_str());
    items.push_back(item);
  }
  if (documents.size() >= kListedWindows) {
    items.push_back(menu_item("~More Windows...", ID_MOREWINDOWS, {}, ITEM_LISTED));
  }
}
