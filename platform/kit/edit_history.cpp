// The undo history of an edit box.
#include "platform/kit/edit_history.h"

#include "platform/kit/text_lines.h"

namespace {

// Position of the text in the history: steps done since the text was new.
long history_position(const EditHistory& history) {
  return history.dropped + static_cast<long>(history.undo.size());
}

std::size_t step_cost(const EditStep& step) {
  // The string's own buffer counts once it no longer fits inside it.
  std::size_t heap = step.bytes.capacity() > 15 ? step.bytes.capacity() + 1 : 0;
  return sizeof(EditStep) + heap;
}

void forget_redo(EditHistory& history) {
  for (const EditStep& step : history.redo) history.bytes -= step_cost(step);
  history.redo.clear();
  // The saved text was among the steps just forgotten: nothing leads back to it.
  if (history.saved > history_position(history)) history.saved = -1;
}

// Drops the oldest steps until the history is well inside its budget again,
// keeping the newest step.
void keep_within_budget(EditHistory& history) {
  if (history.bytes <= EDIT_HISTORY_BUDGET) return;
  while (history.undo.size() > 1 && history.bytes > EDIT_HISTORY_BUDGET * 3 / 4) {
    history.bytes -= step_cost(history.undo.front());
    history.undo.pop_front();
    ++history.dropped;
  }
  if (history.saved >= 0 && history.saved < history.dropped) history.saved = -1;
}

// Whether a change continues the newest step, so that they become one.
bool continues(const EditHistory& history, const EditStep& top, int offset,
               std::string_view removed, std::string_view inserted, EditPlace before,
               EditKind kind) {
  if (!history.open || top.kind != kind || history_at_saved(history)) return false;
  if (before.anchor >= 0 || before.cursor != top.cursor_after) return false;
  switch (kind) {
    case EditKind::Typing:
      // A line end begins a new step; the characters after it join it.
      return offset == top.offset + static_cast<int>(top.inserted().size()) &&
             !inserted.empty() && inserted.front() != LINE_END;
    case EditKind::DeleteBack:
      return inserted.empty() && top.inserted().empty() &&
             offset + static_cast<int>(removed.size()) == top.offset;
    case EditKind::DeleteForward:
      return inserted.empty() && top.inserted().empty() && offset == top.offset;
    case EditKind::Block:
      return false;
  }
  return false;
}

void merge(EditStep& top, int offset, std::string_view removed, std::string_view inserted,
           int cursor_after) {
  switch (top.kind) {
    case EditKind::Typing:
      // Overtyped characters follow the ones overtyped before.
      top.bytes.insert(static_cast<std::size_t>(top.removed_length), removed);
      top.removed_length += static_cast<int>(removed.size());
      top.bytes.append(inserted);
      break;
    case EditKind::DeleteBack:
      top.bytes.insert(0, removed);
      top.removed_length += static_cast<int>(removed.size());
      top.offset = offset;
      break;
    case EditKind::DeleteForward:
      top.bytes.append(removed);
      top.removed_length += static_cast<int>(removed.size());
      break;
    case EditKind::Block:
      break;
  }
  top.cursor_after = cursor_after;
}

}  // namespace

void history_clear(EditHistory& history) { history = EditHistory{}; }

void history_record(EditHistory& history, int offset, std::string_view removed,
                    std::string_view inserted, EditPlace before, int cursor_after,
                    EditKind kind) {
  forget_redo(history);
  if (!history.undo.empty() &&
      continues(history, history.undo.back(), offset, removed, inserted, before, kind)) {
    EditStep& top = history.undo.back();
    history.bytes -= step_cost(top);
    merge(top, offset, removed, inserted, cursor_after);
    history.bytes += step_cost(top);
  } else {
    EditStep step;
    step.offset = offset;
    step.removed_length = static_cast<int>(removed.size());
    step.bytes.reserve(removed.size() + inserted.size());
    step.bytes.append(removed);
    step.bytes.append(inserted);
    step.before = before;
    step.cursor_after = cursor_after;
    step.kind = kind;
    history.bytes += step_cost(step);
    history.undo.push_back(std::move(step));
  }
  history.open = kind != EditKind::Block;
  keep_within_budget(history);
}

void history_close(EditHistory& history) { history.open = false; }

namespace {

// Moves the newest step of one list to the end of the other.
const EditStep* move_step(EditHistory& history, std::deque<EditStep>& from,
                          std::deque<EditStep>& to) {
  history.open = false;
  if (from.empty()) return nullptr;
  to.push_back(std::move(from.back()));
  from.pop_back();
  return &to.back();
}

}  // namespace

const EditStep* history_undo(EditHistory& history) {
  return move_step(history, history.undo, history.redo);
}

const EditStep* history_redo(EditHistory& history) {
  return move_step(history, history.redo, history.undo);
}

void history_mark_saved(EditHistory& history) {
  history.saved = history_position(history);
  history.open = false;
}

void history_mark_unsaved(EditHistory& history) { history.saved = -1; }

bool history_at_saved(const EditHistory& history) {
  return history.saved == history_position(history);
}
