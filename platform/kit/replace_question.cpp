// The question asked before a command writes over a file the user named.
#include <string>

#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/path_parts.h"

const ReplaceQuestion REPLACE_YES_NO{"ReplaceFile",
                                     "Replace it?",
                                     {"  Yes   ", ID_OK},
                                     {"   No   ", ID_CANCEL},
                                     {nullptr, 0},
                                     nullptr};

ReplaceAnswer ask_replace_file(const std::string& path, bool held_with_changes,
                               const ReplaceQuestion& question) {
  const bool exists = path_exists(path);
  if (!exists && !held_with_changes) return REPLACE_FILE;
  const std::string name(path_file_name(path));
  std::string text;
  if (held_with_changes) {
    text = (exists ? name + " already exists, and a window holds it\n"
                   : "A window holds " + name + "\n") +
           "with unsaved changes: writing the file reloads\n"
           "that window, and its changes are lost.\n";
  } else {
    text = name + " already exists.\n";
  }
  text += question.ask;
  const char* replace = held_with_changes && question.replace_reloading
                            ? question.replace_reloading
                            : question.replace.text;
  const BoxChoice replace_choice{replace, question.replace.command};
  const int chosen = question.skip.text
                         ? choice_box(question.help, text.c_str(),
                                      {replace_choice, question.other, question.skip})
                         : choice_box(question.help, text.c_str(), {replace_choice, question.other});
  if (chosen == question.replace.command) return REPLACE_FILE;
  if (chosen == question.other.command) return REPLACE_OTHER_NAME;
  if (question.skip.text && chosen == question.skip.command) return REPLACE_SKIP;
  return REPLACE_CANCEL;
}
