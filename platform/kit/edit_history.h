// The undo history of an edit box: each step is one change of the text (what
// was removed and what was put in its place, at an offset) with the cursor
// and the mark from before and the cursor after. Runs of typed characters,
// of Backspace and of Del merge into one step while they continue where the
// last one ended; any other change, a cursor movement or a save closes the
// step. The history keeps at least its newest EDIT_HISTORY_STEPS steps; it
// drops older ones beyond that, and as many as it takes to keep the texts of
// its steps within EDIT_HISTORY_BUDGET (the newest step is kept whatever its
// size).
//
// A step is a small record; the texts of all the steps of a list lie one
// after another in one string, the oldest first, so a one-character edit
// costs its record and its character.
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

// The help states this depth (data/help/VORNAK.TXT, Undo).
inline constexpr std::size_t EDIT_HISTORY_STEPS = 20000;
// Text the steps of one edit box may hold (a replace-all over a full program
// is about twice the text).
inline constexpr std::size_t EDIT_HISTORY_BUDGET = 4 * 1024 * 1024;

// One step; its removed text, then its inserted text, are the step's piece of
// its list's texts.
struct EditStep {
  int offset = 0;
  int removed_length = 0;
  int inserted_length = 0;
  EditPlace before;
  int cursor_after = 0;
  EditKind kind = EditKind::Block;

  std::size_t length() const {
    return static_cast<std::size_t>(removed_length) + static_cast<std::size_t>(inserted_length);
  }
};

// Steps, oldest first, and their texts; texts before `first` belong to steps
// already dropped (taken away in bulk once they are half the string).
struct EditSteps {
  std::deque<EditStep> steps;
  std::string texts;
  std::size_t first = 0;
};

// A step as undo or redo applies it: its texts are valid until the history
// changes again.
struct EditChange {
  int offset = 0;
  std::string_view removed, inserted;
  EditPlace before;
  int cursor_after = 0;
};

struct EditHistory {
  EditSteps undo;
  EditSteps redo;     // the next to redo last
  long dropped = 0;   // steps dropped from the oldest end
  long saved = 0;     // the position of the saved text; -1 none leads there
  bool open = false;  // the newest step may still grow
};

// A new text: no steps, and it counts as saved.
void history_clear(EditHistory& history);
// Records a change (merging it into the newest step where it continues it).
void history_record(EditHistory& history, int offset, std::string_view removed,
                    std::string_view inserted, EditPlace before, int cursor_after, EditKind kind);
// The next change starts a step of its own.
void history_close(EditHistory& history);
// Moves the newest step to the redo list; false when there is none.
bool history_undo(EditHistory& history, EditChange* change);
// Moves the next redo step back; false when there is none.
bool history_redo(EditHistory& history, EditChange* change);
bool history_can_undo(const EditHistory& history);
bool history_can_redo(const EditHistory& history);
// Memory the steps and their texts hold.
std::size_t history_bytes(const EditHistory& history);
void history_mark_saved(EditHistory& history);
void history_mark_unsaved(EditHistory& history);
bool history_at_saved(const EditHistory& history);
