#include "app/file_questions.h"

#include <unistd.h>

#include "commands/commands.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/path_parts.h"

namespace {

// A link's text as a message shows it: a long one by its end, which names
// the file.
std::string shown_link(const std::string& text) {
  constexpr std::size_t kLongest = 48;
  return text.size() <= kLongest ? text : "..." + text.substr(text.size() - (kLongest - 3));
}

// What has the name now: "it is a link to\nX.", "alice's file has its
// name.", "a file has its name." (a link's text on a line of its own).
std::string what_is_there(const FileEntry& now) {
  if (now.link) return "it is a link to\n" + shown_link(now.link_text) + ".";
  if (now.file.exists && now.file.owner != ::geteuid()) {
    return user_name(now.file.owner) + "'s file has its name.";
  }
  return "a file has its name.";
}

std::string holder_text(const FileHolder& holder) {
  std::string text = holder.program == "vornak" ? "VORNAK"
                     : holder.program.empty()   ? "another program"
                                                : holder.program;
  if (holder.pid > 0) text += ", process " + std::to_string(holder.pid);
  if (!holder.user.empty()) text += " of " + holder.user;
  return text;
}

// The texts of the two questions.
std::string changed_on_disk_text(const std::string& path, const FileEntry& read,
                                 const FileEntry& now) {
  std::string text =
      std::string(path_file_name(path)) + " was changed on disk since it was opened.";
  switch (change_between(read, now)) {
    case DiskChange::CHANGED:
      text += "\nAnother program has written to it.";
      break;
    case DiskChange::REPLACED:
      text += "\nNow " + what_is_there(now);
      break;
    case DiskChange::REMOVED:
      text += "\nIt has been removed.";
      break;
    case DiskChange::APPEARED:
      text += "\nIt was not there then; now " + what_is_there(now);
      break;
    case DiskChange::NONE:
      break;
  }
  return text;
}

std::string file_held_text(const std::string& path, const std::vector<FileHolder>& holders) {
  std::string text = std::string(path_file_name(path)) + " is open in ";
  for (std::size_t i = 0; i < holders.size(); ++i) {
    text += (i == 0 ? "" : "\nand in ") + holder_text(holders[i]);
  }
  return text + ".\nOpen it anyway, or read-only?";
}

}  // namespace

ChangedAnswer ask_changed_on_disk(const std::string& path, const FileEntry& read,
                                  const FileEntry& now) {
  const std::string text = changed_on_disk_text(path, read, now);
  // Cancel has the focus: Enter after Save keeps the other program's work.
  const int answer =
      choice_box(CHANGED_ON_DISK_TOPIC, text.c_str(),
                 {{"~Overwrite", ID_OVERWRITE}, {"~Save As...", ID_SAVEAS}, {"~Cancel", ID_CANCEL}},
                 ID_CANCEL);
  if (answer == ID_OVERWRITE) return ChangedAnswer::OVERWRITE;
  return answer == ID_SAVEAS ? ChangedAnswer::SAVE_AS : ChangedAnswer::CANCEL;
}

DamagedAnswer ask_open_damaged(const std::string& text) {
  const std::string question = text + "\nOpen what can be read, read-only or in a new window?";
  const int answer = choice_box(
      DAMAGED_FILE_TOPIC, question.c_str(),
      {{"~Read-only", ID_READONLY}, {"~New Window", ID_NEW}, {"~Cancel", ID_CANCEL}}, ID_READONLY);
  if (answer == ID_READONLY) return DamagedAnswer::READ_ONLY;
  return answer == ID_NEW ? DamagedAnswer::NEW_WINDOW : DamagedAnswer::CANCEL;
}

HeldAnswer ask_file_held(const std::string& path, const std::vector<FileHolder>& holders) {
  const std::string text = file_held_text(path, holders);
  const int answer =
      choice_box(FILE_HELD_TOPIC, text.c_str(),
                 {{"~Anyway", ID_OPENANYWAY}, {"~Read-only", ID_READONLY}, {"~Cancel", ID_CANCEL}},
                 ID_READONLY);
  if (answer == ID_OPENANYWAY) return HeldAnswer::ANYWAY;
  return answer == ID_READONLY ? HeldAnswer::READ_ONLY : HeldAnswer::CANCEL;
}
