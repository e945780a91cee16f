// Edit box operations: cursor, block, text changes, and the kit's edit box API.
#include "platform/kit/editbox.h"

#include <algorithm>

#include "platform/digit_groups.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/drawing.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/messages.h"
#include "platform/kit/textbox.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

namespace {

// What an edit box keeps beside its text (the window's class data).
struct EditState {
  // Must describe the window's text at all times: edits go through change_text(), which updates
  // both, and current_state() rebuilds the index when the sizes differ.
  LineIndex lines;
  EditHistory history;
};

void free_edit_state(void* state) { delete static_cast<EditState*>(state); }

// The line index of the box's text, indexed anew first when the text or the
// tab width changed without the box knowing.
const LineIndex& edit_lines(Window edit_box);

EditState& edit_state(Window edit_box) {
  if (!edit_box->class_data) {
    auto* state = new EditState;
    line_index_build(state->lines, edit_box->text, text_tab_width(edit_box));
    edit_box->class_data = state;
    edit_box->free_class_data = free_edit_state;
    edit_box->line_index = edit_lines;
  }
  return *static_cast<EditState*>(edit_box->class_data);
}

EditState& current_state(Window edit_box) {
  EditState& state = edit_state(edit_box);
  // Text set from outside the box (a list of lines added, say): the offsets
  // the history holds no longer point where they did.
  if (state.lines.size != static_cast<int>(edit_box->text.size())) {
    line_index_build(state.lines, edit_box->text, text_tab_width(edit_box));
    history_clear(state.history);
    if (edit_box->text_changed) history_mark_unsaved(state.history);
  } else if (state.lines.tab_width != text_tab_width(edit_box)) {
    line_index_build(state.lines, edit_box->text, text_tab_width(edit_box));
  }
  return state;
}

// While an edit moves the cursor, the typing run it belongs to stays open.
bool g_editing = false;

EditPlace place_of(Window edit_box) {
  EditPlace place;
  place.cursor = edit_cursor_offset(edit_box);
  if (edit_box->block_marked)
    place.anchor = edit_offset(edit_box, edit_box->block_start_line, edit_box->block_start_col);
  // A mark that starts at the cursor covers nothing and is stored as no mark; continues() refuses
  // to merge a change whose anchor is 0 or more.
  if (place.anchor == place.cursor) place.anchor = -1;
  return place;
}

void restore_place(Window edit_box, EditPlace place) {
  if (place.anchor >= 0) {
    edit_mark_range(edit_box, place.anchor, place.cursor);
  } else {
    edit_set_cursor_offset(edit_box, place.cursor, false);
  }
}

// Whether the text holds expected at offset (what a history step left there).
bool text_holds(Window edit_box, int offset, std::string_view expected) {
  std::string_view text = edit_box->text;
  // The range check has to come first, because substr() throws when the offset lies beyond the
  // end. Near the end substr() returns fewer bytes, which then compare unequal.
  return offset >= 0 && static_cast<std::size_t>(offset) <= text.size() &&
         text.substr(static_cast<std::size_t>(offset), expected.size()) == expected;
}

// Puts text in place of [from, from + length): the text, its line index and
// the scroll extent change together; the cursor is left to the caller.
void change_text(Window edit_box, EditState& state, int from, int length, std::string_view text) {
  // Text and index have to change in this one call, before edit_update_extent(). That function
  // reaches current_state(), which would take a size difference for an outside change and clear
  // the history, including the step being applied.
  line_index_replace(state.lines, edit_box->text, from, length, text);
  edit_box->block_marked = false;
  edit_update_extent(edit_box);
  textbox_clamp_scroll(edit_box);
  invalidate_window(edit_box);
}

}  // namespace

bool edit_is_multiline(Window edit_box) {
  return (window_attributes(edit_box) & MULTILINE) != 0;
}

namespace {

bool edit_read_only(Window edit_box) {
  return (window_attributes(edit_box) & READONLY) != 0;
}

const LineIndex& edit_lines(Window edit_box) { return current_state(edit_box).lines; }

}  // namespace

std::string_view edit_line(Window edit_box, int line) {
  const LineIndex& lines = edit_lines(edit_box);
  if (line < 0 || line >= line_index_count(lines)) return {};
  return line_index_line(lines, edit_box->text, line);
}

void edit_text_replaced(Window edit_box) {
  // A box given its first text indexes it as its state is made, once.
  const bool indexed = edit_box->class_data != nullptr;
  EditState& state = edit_state(edit_box);
  if (!indexed) return;
  line_index_build(state.lines, edit_box->text, text_tab_width(edit_box));
  history_clear(state.history);
}

int edit_offset(Window edit_box, int line, int col) {
  const LineIndex& lines = edit_lines(edit_box);
  line = std::clamp(line, 0, line_index_count(lines) - 1);
  return line_index_start(lines, line) + std::clamp(col, 0, line_index_length(lines, line));
}

namespace {

void edit_position(Window edit_box, int offset, int* line, int* col) {
  const LineIndex& lines = edit_lines(edit_box);
  offset = std::clamp(offset, 0, static_cast<int>(edit_box->text.size()));
  *line = line_index_line_of(lines, offset);
  *col = offset - line_index_start(lines, *line);
}

}  // namespace

int edit_cursor_offset(Window edit_box) {
  return edit_offset(edit_box, edit_box->cursor_line, edit_box->cursor_col);
}

void edit_update_caret(Window edit_box) {
  Rect area = client_rect(edit_box);
  std::string_view line = edit_line(edit_box, edit_box->cursor_line);
  int column = display_column(line, edit_box->cursor_col, text_tab_width(edit_box));
  int col = area.left + column - edit_box->left_col;
  int row = area.top + edit_box->cursor_line - edit_box->top_line;
  set_caret(edit_box, {col, row}, rect_contains(area, {col, row}));
}

namespace {

// True when the box scrolled to show its cursor.
bool scroll_to_cursor(Window edit_box) {
  const std::string_view content = edit_line(edit_box, edit_box->cursor_line);
  const bool scrolled = textbox_show_line(edit_box, edit_box->cursor_line);
  return textbox_show_column(edit_box, display_column(content, edit_box->cursor_col,
                                                      kit_hooks().tab_width)) ||
         scrolled;
}

}  // namespace

void edit_show_cursor(Window edit_box) {
  if (scroll_to_cursor(edit_box)) invalidate_window(edit_box);
  edit_update_caret(edit_box);
}

void edit_set_cursor(Window edit_box, int line, int col, bool extend_mark, bool keep_column) {
  // Moving the cursor ends a run of typing: what follows is a step of its own.
  if (!g_editing) history_close(edit_state(edit_box).history);
  bool was_marked = edit_box->block_marked;
  if (extend_mark && !edit_box->block_marked) {
    edit_box->block_start_line = edit_box->cursor_line;
    edit_box->block_start_col = edit_box->cursor_col;
  }
  line = std::clamp(line, 0, line_index_count(edit_lines(edit_box)) - 1);
  std::string_view content = edit_line(edit_box, line);
  int tab = text_tab_width(edit_box);
  if (keep_column) {
    if (edit_box->wanted_column < 0)
      edit_box->wanted_column =
          display_column(edit_line(edit_box, edit_box->cursor_line), edit_box->cursor_col, tab);
    col = index_at_column(content, edit_box->wanted_column, tab);
  } else {
    edit_box->wanted_column = -1;
  }
  col = std::clamp(col, 0, static_cast<int>(content.size()));
  edit_box->cursor_line = line;
  edit_box->cursor_col = col;
  if (extend_mark) {
    edit_box->block_end_line = line;
    edit_box->block_end_col = col;
    edit_box->block_marked = edit_box->block_start_line != line || edit_box->block_start_col != col;
  } else {
    edit_box->block_marked = false;
  }
  if (scroll_to_cursor(edit_box) || extend_mark || was_marked) invalidate_window(edit_box);
  edit_update_caret(edit_box);
  send_message(edit_box, MSG_CARET_MOVED);
}

void edit_set_cursor_offset(Window edit_box, int offset, bool extend_mark) {
  int line = 0, col = 0;
  edit_position(edit_box, offset, &line, &col);
  edit_set_cursor(edit_box, line, col, extend_mark);
}

// The first call puts the cursor on the fixed end, and the second extends from there. With to
// below from, the mark runs backwards and the cursor still ends at to.
void edit_mark_range(Window edit_box, int from, int to) {
  edit_set_cursor_offset(edit_box, from, false);
  edit_set_cursor_offset(edit_box, to, true);
}

bool edit_block_offsets(Window edit_box, int* from, int* to) {
  TextBlock block;
  if (!textbox_block(edit_box, &block)) return false;
  *from = edit_offset(edit_box, block.start_line, block.start_col);
  *to = edit_offset(edit_box, block.end_line, block.end_col);
  return *to > *from;
}

void edit_update_extent(Window edit_box) {
  const LineIndex& lines = edit_lines(edit_box);
  edit_box->scroll_lines = line_index_count(lines);
  edit_box->scroll_columns = line_index_widest(lines);
}

// The central path for text changes: it clamps the range, checks the limit, records the step,
// changes the text and then moves the cursor. A negative cursor_after means the end of the new
// text. False means the box is read-only or the text would grow past its limit.
bool edit_replace(Window edit_box, int from, int to, std::string_view text, EditKind kind,
                  int cursor_after) {
  if (edit_read_only(edit_box)) return false;
  EditState& state = current_state(edit_box);
  int size = static_cast<int>(edit_box->text.size());
  from = std::clamp(from, 0, size);
  to = std::clamp(to, from, size);
  // With a limit of 100 and a text of 120, replacing 10 bytes by 5 gives 115 and is allowed, while
  // replacing them by 12 gives 122 and is refused.
  long grown = static_cast<long>(size) - (to - from) + static_cast<long>(text.size());
  // A text loaded beyond the limit keeps what it has, but may not grow further.
  if (grown > edit_box->text_limit && grown > size) return false;
  if (cursor_after < 0) cursor_after = from + static_cast<int>(text.size());
  std::string_view old = std::string_view(edit_box->text)
                             .substr(static_cast<std::size_t>(from),
                                     static_cast<std::size_t>(to - from));
  if (old != text) {
    // Place and step must be taken before change_text(): it drops the mark, and old is a view into
    // the text it is about to alter.
    EditPlace before = place_of(edit_box);
    history_record(state.history, from, old, text, before, cursor_after, kind);
    change_text(edit_box, state, from, to - from, text);
    edit_box->text_changed = true;
  } else {
    edit_box->block_marked = false;
    invalidate_window(edit_box);
  }
  // Without this flag edit_set_cursor() would close the history, and each typed character would
  // become an undo step of its own.
  g_editing = true;
  edit_set_cursor_offset(edit_box, cursor_after, false);
  g_editing = false;
  return true;
}

bool is_edit_box(Window window) {
  return window && window_exists(window) && is_derived_from(window, EDITBOX);
}

namespace {

// Takes one step back (undo) or forward again (redo).
bool step_history(Window edit_box, bool back) {
  if (!is_edit_box(edit_box) || edit_read_only(edit_box)) return false;
  EditState& state = current_state(edit_box);
  EditChange step;
  if (!(back ? history_undo(state.history, &step) : history_redo(state.history, &step))) return false;
  std::string_view now = back ? step.inserted : step.removed;
  std::string_view then = back ? step.removed : step.inserted;
  if (!text_holds(edit_box, step.offset, now)) {
    // The text is not what the step expects: nothing in the history fits it.
    history_clear(state.history);
    history_mark_unsaved(state.history);
    return false;
  }
  const EditPlace before = step.before;
  const int cursor_after = step.cursor_after;
  change_text(edit_box, state, step.offset, static_cast<int>(now.size()), then);
  edit_box->text_changed = !history_at_saved(state.history);
  if (back)
    restore_place(edit_box, before);
  else
    edit_set_cursor_offset(edit_box, cursor_after, false);
  return true;
}

}  // namespace

bool edit_undo(Window edit_box) { return step_history(edit_box, true); }
bool edit_redo(Window edit_box) { return step_history(edit_box, false); }

bool edit_can_undo(Window edit_box) {
  return is_edit_box(edit_box) && !edit_read_only(edit_box) &&
         history_can_undo(current_state(edit_box).history);
}

bool edit_can_redo(Window edit_box) {
  return is_edit_box(edit_box) && !edit_read_only(edit_box) &&
         history_can_redo(current_state(edit_box).history);
}

std::size_t edit_history_bytes(Window edit_box) {
  return is_edit_box(edit_box) ? history_bytes(current_state(edit_box).history) : 0;
}

bool edit_delete_block(Window edit_box) {
  int from = 0, to = 0;
  if (!edit_block_offsets(edit_box, &from, &to)) return false;
  return edit_replace(edit_box, from, to, {});
}

namespace {

std::string edit_block_text(Window edit_box) {
  int from = 0, to = 0;
  if (!edit_block_offsets(edit_box, &from, &to)) return {};
  return edit_box->text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

}  // namespace

// --- the kit's edit box API

bool insert_text(Window edit_box, const char* text, int length) {
  if (!is_edit_box(edit_box)) return false;
  if (!text || length <= 0 || text[0] == 0) return false;
  std::string_view piece(text, static_cast<std::size_t>(length));
  // A one-line field takes the first line only.
  if (!edit_is_multiline(edit_box)) piece = piece.substr(0, piece.find(LINE_END));
  if (piece.empty()) return false;
  int at = edit_cursor_offset(edit_box);
  // An empty range at the cursor: marked text is not replaced here, but the mark itself is dropped
  // by the change.
  return edit_replace(edit_box, at, at, piece);
}

namespace {

// Without the program's conversion: printable ASCII and line ends.
bool ascii_codes(std::string_view utf8, std::string* codes, std::string* why) {
  for (char c : utf8) {
    auto u = static_cast<unsigned char>(c);
    // A tab, 0x09, is refused like other control bytes. Carriage returns do not reach this test
    // because paste_text() runs with_line_feeds() first.
    if (c == '\n' || (u >= 0x20 && u < 0x7F)) {
      codes->push_back(c);
    } else {
      *why = "a character that is not printable ASCII";
      return false;
    }
  }
  return true;
}

// Terminals send a pasted line end as CR (some as CR LF).
std::string with_line_feeds(std::string_view utf8) {
  // A CR followed by LF is skipped and the LF copied, while a lone CR becomes LF. So "a", CR LF,
  // "b", CR, "c" gives three lines with no empty one between them.
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '\r') {
      text += utf8[i];
    } else if (i + 1 >= utf8.size() || utf8[i + 1] != '\n') {
      text += '\n';
    }
  }
  return text;
}

void refuse_paste(const std::string& why) {
  const std::string text = "Nothing was pasted:\n" + why;
  error_message(text.c_str());
}

}  // namespace

bool paste_text(Window edit_box, const PastedText& pasted) {
  if (!is_edit_box(edit_box)) return false;
  if (edit_read_only(edit_box)) {
    kit_beep();
    return false;
  }
  const std::string too_long = "the text would pass this window's limit of " +
                               with_commas(static_cast<std::uintmax_t>(edit_box->text_limit)) + " characters.";
  if (pasted.cut_short) {
    refuse_paste(too_long);
    return false;
  }
  std::string codes, why;
  const auto convert = kit_hooks().pasted_text_codes ? kit_hooks().pasted_text_codes : ascii_codes;
  if (!convert(with_line_feeds(pasted.utf8), &codes, &why)) {
    refuse_paste(why);
    return false;
  }
  std::string_view piece = codes;
  int from = edit_cursor_offset(edit_box), to = from;
  if (!edit_is_multiline(edit_box)) {
    piece = piece.substr(0, piece.find(LINE_END));
    // A field's marked text is replaced; without one the paste goes in at the cursor.
    if (!edit_block_offsets(edit_box, &from, &to)) from = to = edit_cursor_offset(edit_box);
  }
  if (piece.empty()) return false;
  const long grown = static_cast<long>(edit_box->text.size()) - (to - from) +
                     static_cast<long>(piece.size());
  // Checked here as well as in edit_replace(), which would refuse without a message. This test is
  // stricter: a result above the limit is refused even if it is shorter than the present text.
  if (grown > edit_box->text_limit) {
    refuse_paste(too_long);
    return false;
  }
  return edit_replace(edit_box, from, to, piece);
}

bool text_marked(Window edit_box) {
  TextBlock block;
  return edit_box && textbox_block(edit_box, &block);
}

bool text_changed(Window edit_box) {
  return edit_box && edit_box->text_changed;
}

void set_text_changed(Window edit_box, bool changed) {
  if (!edit_box) return;
  edit_box->text_changed = changed;
  // A save: undoing back to this text clears the flag again.
  if (is_edit_box(edit_box)) {
    // Marking the text changed leaves no saved position, so undo and redo keep the flag set until
    // the next save. Windows that are not edit boxes get the flag alone.
    EditHistory& history = current_state(edit_box).history;
    if (changed)
      history_mark_unsaved(history);
    else
      history_mark_saved(history);
  }
}

std::string window_text(Window window) {
  return window ? window->text : std::string();
}

int edit_cursor_line(Window edit_box) {
  return edit_box ? edit_box->cursor_line : 0;
}

int edit_cursor_column(Window edit_box) {
  return edit_box ? edit_box->cursor_col : 0;
}

void set_edit_cursor(Window edit_box, int line, int col) {
  if (window_exists(edit_box)) edit_set_cursor(edit_box, line, col, false);
}

bool edit_insert_mode(Window edit_box) {
  return edit_box && edit_box->insert_mode;
}

void set_edit_tab_stops(Window edit_box, bool tab_stops) {
  if (!window_exists(edit_box) || edit_box->tab_stops == tab_stops) return;
  edit_box->tab_stops = tab_stops;  // the line index follows on its next use
  textbox_clamp_scroll(edit_box);
  invalidate_window(edit_box);
  edit_update_caret(edit_box);
}

void set_edit_insert_mode(Window edit_box, bool insert) {
  if (!edit_box) return;
  edit_box->insert_mode = insert;
  // The cursor shape belongs to the window with the focus, so a box without it just stores the
  // mode.
  if (in_focus() == edit_box) send_message(edit_box, MSG_CURSOR_SHAPE, insert ? 1 : 0);
}

void copy_marked_to_clipboard(Window edit_box) {
  if (!edit_box || !text_marked(edit_box)) return;
  std::string block = edit_block_text(edit_box);
  clipboard_set(block.data(), static_cast<int>(block.size()));
  // Also for other programs (a forum post, a mail), where the terminal lets us.
  KitState& k = kit();
  if (!k.hooks.system_clipboard || !k.backend.set_system_clipboard || !k.hooks.clipboard_utf8) return;
  k.backend.set_system_clipboard(k.backend.context, k.hooks.clipboard_utf8(block));
  if (!k.clipboard_refusal_told && k.hooks.system_clipboard_refused &&
      k.backend.system_clipboard_refused && k.backend.system_clipboard_refused(k.backend.context)) {
    k.clipboard_refusal_told = true;
    k.hooks.system_clipboard_refused();
  }
}

void mark_all_text(Window edit_box) {
  if (!edit_box || edit_box->text.empty()) return;
  edit_mark_range(edit_box, 0, static_cast<int>(edit_box->text.size()));
}

void clear_mark(Window edit_box) {
  if (!edit_box) return;
  if (edit_box->block_marked) invalidate_window(edit_box);
  edit_box->block_marked = false;
  edit_box->mouse_marking = false;
}
