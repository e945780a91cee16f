#include "menus/menu_lines.h"

#include "menus/command_tables.h"

namespace {

// The command-table entries at `positions`, in order (one line per occurrence).
std::vector<const char*> position_lines(std::span<const std::uint16_t> positions) {
  std::vector<const char*> lines;
  lines.reserve(positions.size());
  for (std::uint16_t position : positions) {
    // A missing entry is skipped without a gap, so a line's index need not match its index in
    // `positions`.
    if (const char* entry = command_entry(position)) lines.push_back(entry);
  }
  return lines;
}

}  // namespace

std::vector<const char*> menu_lines(const MenuDescription& menu) {
  switch (menu.source) {
    case MenuSource::POSITIONS:
      return position_lines(menu.positions);
    case MenuSource::CHARACTERS: {
      std::vector<const char*> lines;
      for (int position = 0; position < CHARACTER_ENTRIES; ++position) {
        if (const char* entry = character_entry(position)) lines.push_back(entry);
      }
      return lines;
    }
    case MenuSource::GROUPS:
    case MenuSource::TEXTS:
      break;
  }
  return {};
}

std::vector<const char*> group_name_lines(const MenuDescription& menu) {
  std::vector<const char*> lines;
  // The menu's own texts come before the table groups, the same order in which named_group_lines
  // searches.
  for (const MenuTextGroup& group : menu.text_groups) lines.push_back(group.name);
  for (const MenuGroup& group : menu.groups) {
    if (const char* entry = command_entry(group.name)) lines.push_back(entry);
  }
  return lines;
}

const MenuGroup* find_group(const MenuDescription& menu, std::string_view name) {
  for (const MenuGroup& group : menu.groups) {
    const char* entry = command_entry(group.name);
    // Compares whole texts, so a prefix or a trailing space does not match.
    if (entry != nullptr && name == entry) return &group;
  }
  return nullptr;
}

std::vector<const char*> group_lines(const MenuGroup& group) {
  return position_lines(group.items);
}

bool named_group_lines(const MenuDescription& menu, std::string_view name,
                       std::vector<const char*>* lines) {
  for (const MenuTextGroup& group : menu.text_groups) {
    if (name != group.name) continue;
    // Replaces what *lines held. When no group matches, *lines stays untouched.
    lines->assign(group.items.begin(), group.items.end());
    return true;
  }
  const MenuGroup* group = find_group(menu, name);
  if (!group) return false;
  *lines = group_lines(*group);
  return true;
}

std::vector<MenuControl> menu_controls(const MenuDescription& menu) {
  // Works on a copy, because several menus share one layout and each needs its own label text.
  std::vector<MenuControl> controls(menu.controls->controls.begin(), menu.controls->controls.end());
  for (MenuControl& control : controls) {
    if (control.id == NAME_LABEL_ID) control.text = menu.name_label;
  }
  return controls;
}

std::string menu_text(std::string_view text) {
  // Keeps at most 79 bytes, leaving room for a terminator.
  return std::string(text.substr(0, MENU_TEXT_SIZE - 1));
}

std::string insertion_text(const MenuDescription& menu, std::string_view text) {
  std::string inserted = menu_text(text);
  // The size check keeps an empty text empty; resizing it to 1 would add a zero byte.
  if (menu.behaviour == MenuBehaviour::FIRST_BYTE_ONLY && inserted.size() > 1) inserted.resize(1);
  return inserted;
}
