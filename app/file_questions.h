// The questions the file commands ask about a file on disk that is not as
// the window knows it: changed by another program since it was read, or
// held open by another editor.
#pragma once

#include <string>
#include <vector>

#include "platform/io/file_hold.h"
#include "platform/io/file_identity.h"

// Help topics (and box names) of the questions.
inline constexpr const char* CHANGED_ON_DISK_TOPIC = "ChangedOnDisk";
inline constexpr const char* FILE_HELD_TOPIC = "FileHeld";
inline constexpr const char* DAMAGED_FILE_TOPIC = "DamagedFile";

enum class ChangedAnswer { OVERWRITE, SAVE_AS, CANCEL };
// "NAME was changed on disk since it was opened." with what the name holds
// now (read: as the window read it); Esc cancels.
ChangedAnswer ask_changed_on_disk(const std::string& path, const FileEntry& read,
                                  const FileEntry& now);

enum class HeldAnswer { ANYWAY, READ_ONLY, CANCEL };
// Who holds the file, and whether to open it anyway or read-only; Esc cancels.
HeldAnswer ask_file_held(const std::string& path, const std::vector<FileHolder>& holders);

enum class DamagedAnswer { READ_ONLY, NEW_WINDOW, CANCEL };
// A damaged file (text says what is wrong and what can be read): open what
// can be read on the file, read-only, or in a new window of its own; Esc
// cancels.
DamagedAnswer ask_open_damaged(const std::string& text);
