// The undo history of an edit box: each step is one change of the text (what
// was removed and what was put in its place, at an offset) with the cursor
// and the mark from before and the cursor after. Runs of typed characters,
// of Backspace and of Del merge into one step while they continue where the
// last one ended; any other change, a cursor movement or a save closes the
// step. The history keeps within a memory budget by dropping its oldest steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

enum class EditKind : std::uint8_t {
  Typing,         // typed characters (and Enter, Tab), including overtype
  DeleteBack,     // Backspace without a mark
  DeleteForward,  // Del without a mark
  Block,          // everything else: paste, cut, clear, delete, replace; never merges
};

// A cursor offset and the fixed end of the mark (-1: nothing marked); the
// mark runs from anchor to cursor.
struct EditPlace {
  int cursor = 0;
  int anchor = -1;
};

struct EditStep {
  int offset = 0;
  int removed_length = 0;
  std::string bytes;  // the removed text, then the inserted text
  EditPlace before;
  int cursor_after = 0;
  EditKind kind = EditKind::Block;

  std::string_view removed() const {
    return std::string_view(bytes).substr(0, static_cast<std::size_t>(removed_length));
  }
  std::string_view inserted() const {
    return std::string_view(bytes).substr(static_cast<std::size_t>(removed_length));
  }
};

// Memory the steps of one edit box may hold; the newest step is kept whatever
// its size (a replace-all over a full program is about twice the text).
inline constexpr std::size_t EDIT_HISTORY_BUDGET = 64 * 1024;

struct EditHistory {
  std::deque<EditStep> undo;  // oldest first
  std::deque<EditStep> redo;  // the next to redo last
  long dropped = 0;           // steps dropped from the oldest end
  long saved = 0;             // the position of the saved text; -1 none leads there
  bool open = false;          // the newest step may still grow
  std::size_t bytes = 0;      // memory the steps hold
};

// A new text: no steps, and it counts as saved.
void history_clear(EditHistory& history);
// Records a change (merging it into the newest step where it continues it).
void history_record(EditHistory& history, int offset, std::string_view removed,
                    std::string_view inserted, EditPlace before, int cursor_after, EditKind kind);
// The next change starts a step of its own.
void history_close(EditHistory& history);
// Moves the newest step to the redo list and returns it; nullptr when none.
const EditStep* history_undo(EditHistory& history);
// Moves the next redo step back and returns it; nullptr when none.
const EditStep* history_redo(EditHistory& history);
void history_mark_saved(EditHistory& history);
void history_mark_unsaved(EditHistory& history);
bool history_at_saved(const EditHistory& history);
