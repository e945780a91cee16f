// The undo history of an edit box.
#include "platform/kit/edit_history.h"

#include "platform/kit/text_lines.h"

namespace {

// --- a list of steps and their texts

std::size_t top_start(const EditSteps& list) {
  return list.texts.size() - list.steps.back().length();
}

std::string_view removed_of(const EditSteps& list) {
  const EditStep& top = list.steps.back();
  return std::string_view(list.texts).substr(top_start(list), static_cast<std::size_t>(top.removed_length));
}

std::string_view inserted_of(const EditSteps& list) {
  const EditStep& top = list.steps.back();
  return std::string_view(list.texts)
      .substr(top_start(list) + static_cast<std::size_t>(top.removed_length));
}

void push_step(EditSteps& list, const EditStep& step, std::string_view removed,
               std::string_view inserted) {
  list.texts.append(removed);
  list.texts.append(inserted);
  list.steps.push_back(step);
}

void drop_oldest(EditSteps& list) {
  list.first += list.steps.front().length();
  list.steps.pop_front();
  if (list.steps.empty()) {
    list.texts.clear();
    list.first = 0;
  } else if (list.first > list.texts.size() / 2) {
    list.texts.erase(0, list.first);
    list.first = 0;
  }
}

void clear_steps(EditSteps& list) {
  list.steps.clear();
  list.texts.clear();
  list.texts.shrink_to_fit();
  list.first = 0;
}

std::size_t text_bytes(const EditSteps& list) { return list.texts.size() - list.first; }

std::size_t list_bytes(const EditSteps& list) {
  // The deque's blocks as libstdc++ sizes them (512 bytes, or one record).
  constexpr std::size_t block = sizeof(EditStep) < 512 ? 512 / sizeof(EditStep) : 1;
  const std::size_t blocks = list.steps.empty() ? 0 : list.steps.size() / block + 1;
  const std::size_t texts = list.texts.capacity() > 15 ? list.texts.capacity() + 1 : 0;
  return blocks * block * sizeof(EditStep) + texts;
}

// --- the history

// Position of the text in the history: steps done since the text was new.
long history_position(const EditHistory& history) {
  return history.dropped + static_cast<long>(history.undo.steps.size());
}

void forget_redo(EditHistory& history) {
  if (history.redo.steps.empty()) return;
  clear_steps(history.redo);
  // The saved text was among the steps just forgotten: nothing leads back to it.
  if (history.saved > history_position(history)) history.saved = -1;
}

// Drops the oldest steps beyond the depth, and while their texts are over
// the budget (then down to well inside it), keeping the newest step.
void keep_within_limits(EditHistory& history) {
  EditSteps& undo = history.undo;
  const bool over_budget = text_bytes(undo) > EDIT_HISTORY_BUDGET;
  while (undo.steps.size() > 1 &&
         (undo.steps.size() > EDIT_HISTORY_STEPS ||
          (over_budget && text_bytes(undo) > EDIT_HISTORY_BUDGET * 3 / 4))) {
    drop_oldest(undo);
    ++history.dropped;
  }
  if (history.saved >= 0 && history.saved < history.dropped) history.saved = -1;
}

// Whether a change continues the newest step, so that they become one.
bool continues(const EditHistory& history, int offset, std::string_view removed,
               std::string_view inserted, EditPlace before, EditKind kind) {
  const EditSteps& undo = history.undo;
  if (undo.steps.empty()) return false;
  const EditStep& top = undo.steps.back();
  if (!history.open || top.kind != kind || history_at_saved(history)) return false;
  if (before.anchor >= 0 || before.cursor != top.cursor_after) return false;
  switch (kind) {
    case EditKind::Typing:
      // A line end begins a new step; the characters after it join it.
      return offset == top.offset + top.inserted_length && !inserted.empty() &&
             inserted.front() != LINE_END;
    case EditKind::DeleteBack:
      return inserted.empty() && top.inserted_length == 0 &&
             offset + static_cast<int>(removed.size()) == top.offset;
    case EditKind::DeleteForward:
      return inserted.empty() && top.inserted_length == 0 && offset == top.offset;
    case EditKind::Block:
      return false;
  }
  return false;
}

void merge(EditSteps& undo, int offset, std::string_view removed, std::string_view inserted,
           int cursor_after) {
  EditStep& top = undo.steps.back();
  const std::size_t start = top_start(undo);
  switch (top.kind) {
    case EditKind::Typing:
      // Overtyped characters follow the ones overtyped before.
      undo.texts.insert(start + static_cast<std::size_t>(top.removed_length), removed);
      undo.texts.append(inserted);
      top.removed_length += static_cast<int>(removed.size());
      top.inserted_length += static_cast<int>(inserted.size());
      break;
    case EditKind::DeleteBack:
      undo.texts.insert(start, removed);
      top.removed_length += static_cast<int>(removed.size());
      top.offset = offset;
      break;
    case EditKind::DeleteForward:
      undo.texts.append(removed);
      top.removed_length += static_cast<int>(removed.size());
      break;
    case EditKind::Block:
      break;
  }
  top.cursor_after = cursor_after;
}

// Moves the newest step of one list to the end of the other.
bool move_step(EditHistory& history, EditSteps& from, EditSteps& to, EditChange* change) {
  history.open = false;
  if (from.steps.empty()) return false;
  const EditStep step = from.steps.back();
  push_step(to, step, removed_of(from), inserted_of(from));
  from.texts.resize(top_start(from));
  from.steps.pop_back();
  if (from.steps.empty()) {
    from.texts.clear();
    from.first = 0;
  }
  change->offset = step.offset;
  change->removed = removed_of(to);
  change->inserted = inserted_of(to);
  change->before = step.before;
  change->cursor_after = step.cursor_after;
  return true;
}

}  // namespace

void history_clear(EditHistory& history) {
  clear_steps(history.undo);
  clear_steps(history.redo);
  history.dropped = 0;
  history.saved = 0;
  history.open = false;
}

void history_record(EditHistory& history, int offset, std::string_view removed,
                    std::string_view inserted, EditPlace before, int cursor_after,
                    EditKind kind) {
  forget_redo(history);
  if (continues(history, offset, removed, inserted, before, kind)) {
    merge(history.undo, offset, removed, inserted, cursor_after);
  } else {
    EditStep step;
    step.offset = offset;
    step.removed_length = static_cast<int>(removed.size());
    step.inserted_length = static_cast<int>(inserted.size());
    step.before = before;
    step.cursor_after = cursor_after;
    step.kind = kind;
    push_step(history.undo, step, removed, inserted);
  }
  history.open = kind != EditKind::Block;
  keep_within_limits(history);
}

void history_close(EditHistory& history) { history.open = false; }

bool history_undo(EditHistory& history, EditChange* change) {
  return move_step(history, history.undo, history.redo, change);
}

bool history_redo(EditHistory& history, EditChange* change) {
  return move_step(history, history.redo, history.undo, change);
}

bool history_can_undo(const EditHistory& history) { return !history.undo.steps.empty(); }
bool history_can_redo(const EditHistory& history) { return !history.redo.steps.empty(); }

std::size_t history_bytes(const EditHistory& history) {
  return list_bytes(history.undo) + list_bytes(history.redo);
}

void history_mark_saved(EditHistory& history) {
  history.saved = history_position(history);
  history.open = false;
}

void history_mark_unsaved(EditHistory& history) { history.saved = -1; }

bool history_at_saved(const EditHistory& history) {
  return history.saved == history_position(history);
}
