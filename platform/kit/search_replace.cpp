// Search and replace in an edit box, with the SearchTextDB and ReplaceTextDB
// dialogs. The search text and the options are kept for the run, so the
// dialogs open with the last ones and F3 repeats the search. A search runs
// from the cursor to the end, then once from the top (saying so on the status
// line); one that finds nothing sounds the beep, says so on the status line
// and leaves the text and cursor alone. Replacing every match tells how many.
#include <algorithm>
#include <string>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_boxes.h"
#include "platform/kit/edit_dialogs.h"
#include "platform/kit/editbox.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_record.h"
#include "platform/kit/windows.h"

namespace {

struct SearchState {
  std::string search_for;
  std::string replace_with;
  bool match_case = false;
  bool replace_all = false;
};

SearchState& state() {
  static SearchState s;
  return s;
}

// Case folds ASCII letters only: the codes above 0x7F are calculator characters.
char fold(char c, bool match_case) {
  if (!match_case && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

int find_match(const std::string& text, int from, const std::string& pattern, bool match_case) {
  if (pattern.empty()) return -1;
  auto it = std::search(text.begin() + std::clamp(from, 0, static_cast<int>(text.size())),
                        text.end(), pattern.begin(), pattern.end(), [match_case](char a, char b) {
                          return fold(a, match_case) == fold(b, match_case);
                        });
  return it == text.end() ? -1 : static_cast<int>(it - text.begin());
}

constexpr const char* kWrappedNote = "Passed the end: searched from the top";

void report_not_found() {
  kit_beep();
  status_note(("\"" + state().search_for + "\" not found").c_str());
}

// The first match at or after `from`, else the first one from the top
// (*wrapped set); -1 when the text holds none.
int find_wrapping(const std::string& text, int from, bool* wrapped) {
  const SearchState& s = state();
  *wrapped = false;
  int at = find_match(text, from, s.search_for, s.match_case);
  if (at < 0 && from > 0) {
    at = find_match(text, 0, s.search_for, s.match_case);
    *wrapped = at >= 0;
  }
  return at;
}

bool search_from(Window box, int from) {
  bool wrapped = false;
  int at = find_wrapping(box->text, from, &wrapped);
  if (at < 0) {
    report_not_found();
    return false;
  }
  edit_mark_range(box, at, at + static_cast<int>(state().search_for.size()));
  if (wrapped) status_note(kWrappedNote);
  return true;
}

int search_dialog_proc(Window dialog, int message, Param p1, Param p2) {
  SearchState& s = state();
  switch (message) {
    case MSG_INIT_DIALOG: {
      int result = default_window_proc(dialog, message, p1, p2);
      set_control_text(dialog, ID_SEARCHFOR, s.search_for.c_str());
      set_check_box(dialog, ID_MATCHCASE, s.match_case);
      if (control_window(dialog, ID_REPLACEWITH, EDITBOX)) {
        set_control_text(dialog, ID_REPLACEWITH, s.replace_with.c_str());
        set_check_box(dialog, ID_REPLACEALL, s.replace_all);
      }
      set_focus_control(dialog, ID_SEARCHFOR);
      return result;
    }
    case MSG_COMMAND:
      if (p1 == ID_OK && p2 == 0) {
        s.search_for = control_text(dialog, ID_SEARCHFOR);
        s.match_case = check_box_set(dialog, ID_MATCHCASE);
        if (control_window(dialog, ID_REPLACEWITH, EDITBOX)) {
          s.replace_with = control_text(dialog, ID_REPLACEWITH);
          s.replace_all = check_box_set(dialog, ID_REPLACEALL);
        }
      }
      break;
    default:
      break;
  }
  return default_window_proc(dialog, message, p1, p2);
}

bool run_dialog(const DialogTemplate& source) {
  DialogTemplate copy = source;
  return dialog_box(application_window(), &copy, true, search_dialog_proc);
}

void replace_matches(Window box) {
  const SearchState& s = state();
  if (s.search_for.empty()) return;
  const std::string& text = box->text;
  int length = static_cast<int>(s.search_for.size());
  if (!s.replace_all) {
    // A marked match (from a search just before) is replaced first.
    int from = 0, to = 0;
    int start = edit_block_offsets(box, &from, &to) ? from : edit_cursor_offset(box);
    bool wrapped = false;
    int at = find_wrapping(text, start, &wrapped);
    if (at < 0) {
      report_not_found();
    } else if (!edit_replace(box, at, at + length, s.replace_with)) {
      kit_beep();
    } else if (wrapped) {
      status_note(kWrappedNote);
    }
    return;
  }
  // The text from the first match to the end of the last, with every match
  // replaced: one change, so one undo step that holds only that stretch.
  std::string result;
  int first = -1, pos = 0, count = 0, cursor = 0;
  for (int at = find_match(text, 0, s.search_for, s.match_case); at >= 0;
       at = find_match(text, pos, s.search_for, s.match_case)) {
    if (first < 0) first = pos = at;
    result.append(text, static_cast<std::size_t>(pos), static_cast<std::size_t>(at - pos));
    result += s.replace_with;
    cursor = first + static_cast<int>(result.size());
    pos = at + length;
    ++count;
  }
  if (count == 0) {
    report_not_found();
    return;
  }
  // All or nothing: refused as a whole beyond the limit.
  if (!edit_replace(box, first, pos, result, EditKind::Block, cursor)) {
    kit_beep();
    status_note("Nothing replaced: the text would grow too long");
    return;
  }
  std::string note = "Replaced " + std::to_string(count) + (count == 1 ? " match" : " matches");
  status_note(note.c_str());
}

}  // namespace

void search_text(Window edit_box) {
  if (!is_edit_box(edit_box)) return;
  if (!run_dialog(kit_templates::SearchTextDB) || !window_exists(edit_box)) return;
  if (state().search_for.empty()) return;
  search_from(edit_box, edit_cursor_offset(edit_box));
}

void replace_text(Window edit_box) {
  if (!is_edit_box(edit_box)) return;
  if (!run_dialog(kit_templates::ReplaceTextDB) || !window_exists(edit_box)) return;
  replace_matches(edit_box);
}

void search_next(Window edit_box) {
  if (!is_edit_box(edit_box)) return;
  if (state().search_for.empty()) {
    search_text(edit_box);
    return;
  }
  search_from(edit_box, edit_cursor_offset(edit_box));
}
