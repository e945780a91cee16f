// EDITBOX: one-line fields in dialogs, and multi-line editors (MULTILINE)
// such as the program windows.
//
// Keys the edit box does not use go on to its parent: the application window
// handles the menu accelerators (Shift+Del, Ctrl+Ins, Shift+Ins, Ins, F3, ...)
// last, so a multi-line box leaves them alone. Calculator-character keys are
// the exception: every edit box inserts their character itself.
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/class_procs.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/editbox.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/textbox.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

namespace {

// Words are runs of letters, digits, '_' and calculator characters; blanks,
// line ends and ASCII punctuation separate them.
bool is_word_char(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u >= 0x80) return true;
  if (u < 0x20) return u != TAB_CHAR && u != LINE_END;
  return std::isalnum(u) || u == '_';
}

int next_word(const std::string& text, int offset) {
  int size = static_cast<int>(text.size());
  while (offset < size && is_word_char(text[static_cast<std::size_t>(offset)])) ++offset;
  while (offset < size && !is_word_char(text[static_cast<std::size_t>(offset)])) ++offset;
  return offset;
}

int previous_word(const std::string& text, int offset) {
  while (offset > 0 && !is_word_char(text[static_cast<std::size_t>(offset - 1)])) --offset;
  while (offset > 0 && is_word_char(text[static_cast<std::size_t>(offset - 1)])) --offset;
  return offset;
}

void refused() {
  kit_beep();
}

// Typed keys as one edit. Typing over a marked block replaces it with the
// first key; in overtype mode each later key other than a line end takes the
// place of a character up to the end of the line.
bool type_keys(Window box, std::string_view keys, bool overtype) {
  int from = 0, to = 0;
  bool replaces_block = edit_block_offsets(box, &from, &to);
  if (!replaces_block) from = to = edit_cursor_offset(box);
  int end = to;
  if (overtype) {
    const std::string& content = box->text;
    for (std::size_t i = replaces_block ? 1 : 0; i < keys.size(); ++i) {
      if (keys[i] == LINE_END) continue;
      if (end >= static_cast<int>(content.size()) ||
          content[static_cast<std::size_t>(end)] == LINE_END)
        break;
      ++end;
    }
  }
  return edit_replace(box, from, end, keys, EditKind::Typing);
}

void type_text(Window box, std::string_view text, bool overtype) {
  if (!type_keys(box, text, overtype)) refused();
}

// A run of typed keys: one edit, or key by key where the whole run does not
// fit (the keys that do are typed, the others refused).
void type_run(Window box, std::string_view keys) {
  // A one-line field takes no line ends (the loop hands it Enter as a key).
  if (!edit_is_multiline(box)) keys = keys.substr(0, keys.find(LINE_END));
  if (keys.empty() || type_keys(box, keys, !box->insert_mode)) return;
  for (char key : keys) type_text(box, std::string_view(&key, 1), !box->insert_mode && key != LINE_END);
}

void delete_back(Window box) {
  if (edit_delete_block(box)) return;
  int at = edit_cursor_offset(box);
  if (at > 0 && !edit_replace(box, at - 1, at, {}, EditKind::DeleteBack)) refused();
}

void delete_forward(Window box) {
  if (edit_delete_block(box)) return;
  int at = edit_cursor_offset(box);
  if (at < static_cast<int>(box->text.size()) &&
      !edit_replace(box, at, at + 1, {}, EditKind::DeleteForward))
    refused();
}

void insert_tab(Window box) {
  int tab = std::max(1, kit_hooks().tab_width);
  int column =
      display_column(edit_line(box, box->cursor_line), box->cursor_col, text_tab_width(box));
  type_text(box, std::string(static_cast<std::size_t>(tab - column % tab), ' '), false);
}

void page(Window box, int direction, bool extend) {
  int rows = std::max(1, textbox_visible_lines(box));
  int last_top = std::max(0, textbox_line_count(box) - rows);
  box->top_line = std::clamp(box->top_line + direction * rows, 0, last_top);
  invalidate_window(box);
  edit_set_cursor(box, box->cursor_line + direction * rows, 0, extend, true);
}

// Movement keys; true when the key was one.
bool move_key(Window box, int key, int modifiers) {
  bool extend = (modifiers & MOD_SHIFT) != 0;
  bool ctrl = (modifiers & MOD_CTRL) != 0;
  bool multi = edit_is_multiline(box);
  int line = box->cursor_line, col = box->cursor_col;
  switch (key) {
    case VK_LEFT:
      if (ctrl)
        edit_set_cursor_offset(box, previous_word(box->text, edit_cursor_offset(box)), extend);
      else
        edit_set_cursor_offset(box, edit_cursor_offset(box) - 1, extend);
      return true;
    case VK_RIGHT:
      if (ctrl)
        edit_set_cursor_offset(box, next_word(box->text, edit_cursor_offset(box)), extend);
      else
        edit_set_cursor_offset(box, edit_cursor_offset(box) + 1, extend);
      return true;
    case VK_HOME:
      if (ctrl)
        edit_set_cursor(box, 0, 0, extend);
      else
        edit_set_cursor(box, line, 0, extend);
      return true;
    case VK_END:
      if (ctrl)
        edit_set_cursor_offset(box, static_cast<int>(box->text.size()), extend);
      else
        edit_set_cursor(box, line, static_cast<int>(edit_line(box, line).size()), extend);
      return true;
    case VK_UP:
      if (!multi || ctrl) return false;
      edit_set_cursor(box, line - 1, col, extend, true);
      return true;
    case VK_DOWN:
      if (!multi || ctrl) return false;
      edit_set_cursor(box, line + 1, col, extend, true);
      return true;
    case VK_PGUP:
      if (!multi || ctrl) return false;
      page(box, -1, extend);
      return true;
    case VK_PGDN:
      if (!multi || ctrl) return false;
      page(box, 1, extend);
      return true;
    default:
      return false;
  }
}

// Keys of edit commands that are no menu's: undo and redo in every box.
struct CommandKey {
  int key;
  int modifiers;
  int command;
};

constexpr CommandKey COMMAND_KEYS[] = {
    {VK_BACKSPACE, MOD_ALT, ID_UNDO},
    {VK_BACKSPACE, MOD_ALT | MOD_SHIFT, ID_REDO},
};

// The edit commands whose accelerators a one-line field carries out itself.
bool field_command(int command) {
  return command == ID_CUT || command == ID_COPY || command == ID_PASTE || command == ID_UNDO ||
         command == ID_REDO;
}

bool command_key(Window box, int key, int modifiers) {
  for (const CommandKey& k : COMMAND_KEYS) {
    if (k.key != key || k.modifiers != modifiers) continue;
    send_message(box, MSG_COMMAND, k.command);
    return true;
  }
  // The menu bar binds the others. A program window's accelerators go on to
  // the application window and come back as commands; a one-line field, in
  // a dialog that keeps them from the menus, takes the keys of its own
  // commands from the menu bar.
  if (edit_is_multiline(box)) return false;
  const MenuItem* item = find_accelerator(application_menu_bar(), key, modifiers, nullptr);
  if (!item || !field_command(item->command)) return false;
  send_message(box, MSG_COMMAND, item->command);
  return true;
}

void insert_calculator_character(Window box, int code) {
  char c = static_cast<char>(code);
  if (!insert_text(box, &c, 1)) refused();
}

// 1 handled, 0 not (the key goes on).
int edit_keyboard(Window box, int key, int modifiers) {
  KitState& k = kit();
  if (k.calculator_prefix == box) {
    k.calculator_prefix = nullptr;
    clear_status_note();
    const auto prefixed = kit_hooks().prefixed_calculator_key;
    const int code = prefixed ? prefixed(key, modifiers) : -1;
    if (code >= 0) {
      insert_calculator_character(box, code);
    } else if (key != VK_ESC) {
      refused();
    }
    return 1;
  }
  if (key == CALCULATOR_PREFIX_KEY.key && modifiers == CALCULATOR_PREFIX_KEY.modifiers) {
    k.calculator_prefix = box;
    status_note("Ctrl+K: now the calculator character's key");
    return 1;
  }
  const KitHooks& hooks = kit_hooks();
  const int code = hooks.calculator_key ? hooks.calculator_key(key, modifiers) : -1;
  if (code >= 0) {
    insert_calculator_character(box, code);
    return 1;
  }
  if (command_key(box, key, modifiers)) return 1;
  if (modifiers & MOD_ALT) return 0;
  if (move_key(box, key, modifiers)) return 1;
  bool ctrl = (modifiers & MOD_CTRL) != 0;
  bool multi = edit_is_multiline(box);
  switch (key) {
    case VK_BACKSPACE:
      if (ctrl) return 0;
      delete_back(box);
      return 1;
    case VK_DEL:
      if (modifiers != 0) return 0;
      delete_forward(box);
      return 1;
    case VK_ENTER:
      if (!multi || (modifiers & ~MOD_SHIFT) != 0) return 0;
      type_text(box, std::string_view("\n", 1), false);
      return 1;
    case VK_TAB:
      if (!multi || modifiers != 0) return 0;
      insert_tab(box);
      return 1;
    default:
      break;
  }
  if (key >= 0x20 && key <= 0xFF && !ctrl) {
    char c = static_cast<char>(key);
    type_text(box, std::string_view(&c, 1), !box->insert_mode);
    return 1;
  }
  return 0;
}

bool text_position_at(Window box, int col, int row, int* line, int* index) {
  Rect area = client_rect(box);
  if (rect_empty(area)) return false;
  int r = std::clamp(row, area.top - 1, area.bottom + 1);
  *line = std::clamp(box->top_line + (r - area.top), 0, textbox_line_count(box) - 1);
  int column = std::max(0, box->left_col + (col - area.left));
  *index = index_at_column(edit_line(box, *line), column, text_tab_width(box));
  return true;
}

void mark_word_at(Window box, int line, int index) {
  int at = edit_offset(box, line, index);
  const std::string& text = box->text;
  int from = at, to = at;
  while (from > 0 && is_word_char(text[static_cast<std::size_t>(from - 1)])) --from;
  while (to < static_cast<int>(text.size()) && is_word_char(text[static_cast<std::size_t>(to)]))
    ++to;
  if (to > from) edit_mark_range(box, from, to);
}

// Clear blanks the marked text and keeps its place (line ends stay); Delete
// removes it and closes the gap.
void clear_block(Window box) {
  int from = 0, to = 0;
  if (!edit_block_offsets(box, &from, &to)) return;
  std::string blank =
      box->text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  for (char& c : blank)
    if (c != LINE_END) c = ' ';
  edit_replace(box, from, to, blank, EditKind::Block, from);
}

int edit_command(Window box, int command) {
  switch (command) {
    case ID_CUT:
      if (!text_marked(box)) return 1;
      copy_marked_to_clipboard(box);
      if (!edit_delete_block(box)) refused();
      return 1;
    case ID_COPY:
      copy_marked_to_clipboard(box);
      clear_mark(box);
      return 1;
    case ID_PASTE: {
      const std::string& bytes = clipboard();
      int from = 0, to = 0;
      // A one-line field replaces its marked text with the clipboard's first
      // line; a program window inserts at the cursor.
      if (!edit_is_multiline(box) && edit_block_offsets(box, &from, &to)) {
        std::string_view line = std::string_view(bytes).substr(0, bytes.find(LINE_END));
        if (!line.empty() && !edit_replace(box, from, to, line)) refused();
        return 1;
      }
      insert_text(box, bytes.data(), static_cast<int>(bytes.size()));
      return 1;
    }
    case ID_CLEAR:
      clear_block(box);
      return 1;
    case ID_DELETETEXT:
      edit_delete_block(box);
      return 1;
    case ID_SEARCH:
      search_text(box);
      return 1;
    case ID_REPLACE:
      replace_text(box);
      return 1;
    case ID_SEARCHNEXT:
      search_next(box);
      return 1;
    case ID_UNDO:
      if (!edit_undo(box)) refused();
      return 1;
    case ID_REDO:
      if (!edit_redo(box)) refused();
      return 1;
    default:
      return -1;
  }
}

void reset_cursor(Window box) {
  box->cursor_line = 0;
  box->cursor_col = 0;
  box->block_marked = false;
  box->mouse_marking = false;
  box->wanted_column = -1;
  box->text_changed = false;
  edit_text_replaced(box);
  edit_update_extent(box);
  // A one-line field starts with its text marked, so that typing replaces it.
  if (!edit_is_multiline(box) && !box->text.empty())
    edit_mark_range(box, 0, static_cast<int>(box->text.size()));
  else
    edit_update_caret(box);
}

}  // namespace

int editbox_proc(Window window, int message, Param p1, Param p2) {
  switch (message) {
    case MSG_SETTEXT: {
      base_window_proc(EDITBOX, window, message, p1, p2);
      if (!edit_is_multiline(window)) {
        std::size_t end = window->text.find(LINE_END);
        if (end != std::string::npos) window->text.resize(end);
      }
      reset_cursor(window);
      return 1;
    }
    case MSG_CLEARTEXT:
      base_window_proc(EDITBOX, window, message, p1, p2);
      reset_cursor(window);
      return 1;
    case MSG_INSERT_TEXT:
      return insert_text(window, reinterpret_cast<const char*>(p1), static_cast<int>(p2)) ? 1 : 0;
    case MSG_PASTE_TEXT:
      paste_text(window, *reinterpret_cast<const PastedText*>(p1));
      return 1;
    case MSG_TYPED_TEXT:
      if (p1 && p2 > 0)
        type_run(window, std::string_view(reinterpret_cast<const char*>(p1),
                                          static_cast<std::size_t>(p2)));
      return 1;
    case MSG_PAINT: {
      // A field shows its marked text only while it has the focus.
      bool hide_mark = !edit_is_multiline(window) && in_focus() != window && window->block_marked;
      if (hide_mark) window->block_marked = false;
      textbox_paint(window);
      if (hide_mark) window->block_marked = true;
      edit_update_caret(window);
      return 1;
    }
    case MSG_KEYBOARD:
      if (edit_keyboard(window, static_cast<int>(p1), static_cast<int>(p2))) return 1;
      // Past TEXTBOX, whose keys only scroll: unused keys go to the parent.
      return base_window_proc(TEXTBOX, window, message, p1, p2);
    case MSG_COMMAND: {
      int handled = edit_command(window, static_cast<int>(p1));
      if (handled >= 0) return handled;
      break;
    }
    case MSG_SCROLL:
    case MSG_SCROLLPAGE:
    case MSG_SCROLLDOC:
    case MSG_HORIZSCROLL: {
      int result = base_window_proc(EDITBOX, window, message, p1, p2);
      edit_update_caret(window);
      return result;
    }
    case MSG_LEFT_BUTTON: {
      int col = static_cast<int>(p1), row = static_cast<int>(p2);
      // The base gives the focus and handles the frame and the scroll bars.
      int result = base_window_proc(EDITBOX, window, message, p1, p2);
      if (!window_exists(window) || !rect_contains(client_rect(window), {col, row})) return result;
      int line = 0, index = 0;
      if (text_position_at(window, col, row, &line, &index)) {
        edit_set_cursor(window, line, index, false);
        window->mouse_marking = true;
      }
      return 1;
    }
    case MSG_MOUSE_MOVED: {
      if (!window->mouse_marking) break;
      int line = 0, index = 0;
      if (text_position_at(window, static_cast<int>(p1), static_cast<int>(p2), &line, &index))
        edit_set_cursor(window, line, index, true);
      return 1;
    }
    case MSG_BUTTON_RELEASED:
      if (!window->mouse_marking) break;
      window->mouse_marking = false;
      return 1;
    case MSG_DOUBLE_CLICK: {
      int col = static_cast<int>(p1), row = static_cast<int>(p2);
      if (!rect_contains(client_rect(window), {col, row})) break;
      int line = 0, index = 0;
      if (text_position_at(window, col, row, &line, &index)) mark_word_at(window, line, index);
      window->mouse_marking = false;
      return 1;
    }
    case MSG_SETFOCUS: {
      bool had_focus = in_focus() == window;
      int result = base_window_proc(EDITBOX, window, message, p1, p2);
      if (!window_exists(window)) return result;
      if (p1) {
        // Entering a field marks its text, so that typing replaces it.
        if (!had_focus && in_focus() == window && !edit_is_multiline(window) &&
            !window->text.empty())
          edit_mark_range(window, 0, static_cast<int>(window->text.size()));
        edit_update_caret(window);
        send_message(window, MSG_CURSOR_SHAPE, window->insert_mode ? 1 : 0);
      } else {
        window->mouse_marking = false;
        if (kit().calculator_prefix == window) kit().calculator_prefix = nullptr;
        if (!edit_is_multiline(window)) invalidate_window(window);
      }
      return result;
    }
    case MSG_CARET_MOVED:
      return 1;
    case MSG_SIZE:
    case MSG_MAXIMIZE:
    case MSG_RESTORE_SIZE: {
      // Smaller (restored, tiled), the box keeps its cursor in view.
      const int result = base_window_proc(EDITBOX, window, message, p1, p2);
      if (window_exists(window)) edit_show_cursor(window);
      return result;
    }
    case MSG_CLOSE: {
      int result = base_window_proc(EDITBOX, window, message, p1, p2);
      if (kit_hooks().edit_box_closed) kit_hooks().edit_box_closed();
      return result;
    }
    default:
      break;
  }
  return base_window_proc(EDITBOX, window, message, p1, p2);
}
