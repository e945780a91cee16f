// The file-open and save dialogs. Each keeps its own current directory (the
// process's stays where it is), lists the normal files that match the pattern
// and the subdirectories, and returns the full path of the chosen file.
//
// Patterns use glob(3)'s "*" and "?" but, as the DOS names they stand for,
// match file names without regard to case ("*.85P" finds prog.85p).
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/kit/basic_types.h"
#include "platform/kit/dialog_controls.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/kit_dialogs.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_manager.h"
#include "platform/kit/windows.h"

namespace {

constexpr const char* kInvalidName = "File Name is Invalid\nPlease Rename the File!";
constexpr int kPathWidth = 28;

struct FileDialog {
  bool open_mode = true;  // FileOpen lists files; SaveAs only directories
  std::string directory;  // absolute, without a trailing '/' except for "/"
  std::string pattern;    // filter of the files list
  std::string initial;    // the name field at the start
  std::string result;
};

FileDialog* g_dialog = nullptr;  // the file dialog running now (they do not nest)

std::string current_directory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer)) return buffer;
  return "/";
}

bool has_wildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// "~" and "~/..." stand for the home directory, as in a shell.
std::string expand_home(const std::string& name) {
  if (name.empty() || name[0] != '~' || (name.size() > 1 && name[1] != '/')) return name;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return name;
  return std::string(home) + name.substr(1);
}

// Joins a typed name to a directory and folds "." and ".." (lexically).
std::string resolve(const std::string& directory, const std::string& typed) {
  const std::string name = expand_home(typed);
  const std::string joined = !name.empty() && name[0] == '/' ? name : directory + "/" + name;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

bool is_directory(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

struct Listing {
  std::vector<std::string> files;
  std::vector<std::string> directories;
};

// False on an I/O error (unreadable directory, vanished drive).
bool read_directory(const FileDialog& d, Listing* out) {
  DIR* dir = ::opendir(d.directory.c_str());
  if (!dir) return false;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;  // ".", ".." and hidden entries
    if (name.find('\n') != std::string::npos) continue;  // cannot stand as one list line
    struct stat info{};
    if (::stat((d.directory + "/" + name).c_str(), &info) != 0) continue;  // a dangling link
    if (S_ISDIR(info.st_mode)) {
      out->directories.push_back(name);
    } else if (S_ISREG(info.st_mode) && d.open_mode &&
               ::fnmatch(d.pattern.c_str(), name.c_str(), FNM_PERIOD | FNM_CASEFOLD) == 0) {
      out->files.push_back(name);
    }
    errno = 0;
  }
  const bool failed = errno != 0;
  ::closedir(dir);
  if (failed) return false;
  std::sort(out->files.begin(), out->files.end());
  std::sort(out->directories.begin(), out->directories.end());
  if (d.directory != "/") out->directories.insert(out->directories.begin(), "..");
  return true;
}

std::string shown_path(const std::string& path) {
  if (static_cast<int>(path.size()) <= kPathWidth) return path;
  return "..." + path.substr(path.size() - (kPathWidth - 3));
}

// Fills both lists and the path label; an I/O error asks Retry or Cancel.
// False when the user cancelled.
bool fill_lists(Window dialog, FileDialog& d) {
  Listing listing;
  while (!read_directory(d, &listing)) {
    listing = Listing{};
    if (!io_error_box(d.directory.c_str())) {
      clear_list(dialog, ID_FILES);
      clear_list(dialog, ID_DIRECTORIES);
      return false;
    }
  }
  set_control_text(dialog, ID_PATH, shown_path(d.directory).c_str());
  if (d.open_mode) {
    clear_list(dialog, ID_FILES);
    for (const std::string& f : listing.files) add_list_item(dialog, ID_FILES, f.c_str());
  }
  clear_list(dialog, ID_DIRECTORIES);
  for (const std::string& dir : listing.directories) add_list_item(dialog, ID_DIRECTORIES, dir.c_str());
  return true;
}

// Moves into another directory; when it cannot be listed and the user
// cancels, the dialog stays where it was.
void change_directory(Window dialog, FileDialog& d, const std::string& target) {
  const std::string previous = d.directory;
  d.directory = target;
  if (!fill_lists(dialog, d) && previous != target) {
    d.directory = previous;
    fill_lists(dialog, d);
  }
}

void reset_name_field(Window dialog, const FileDialog& d) {
  set_control_text(dialog, ID_FILENAME, d.open_mode ? d.pattern.c_str() : "");
}

// OK with the name field's text: true when a file was chosen.
bool accept_name(Window dialog, FileDialog& d) {
  const std::string text = control_text(dialog, ID_FILENAME);
  const KitHooks& hooks = kit_hooks();
  if (hooks.valid_file_name && !hooks.valid_file_name(text.c_str())) {
    error_message(kInvalidName);
    fill_lists(dialog, d);
    return false;
  }
  if (text.empty()) {
    kit_beep();
    return false;
  }
  if (has_wildcard(text)) {
    // A new filter, possibly in another directory.
    const std::size_t slash = text.rfind('/');
    std::string target = d.directory;
    if (slash != std::string::npos) {
      target = resolve(d.directory, text.substr(0, slash + 1));
      if (!is_directory(target)) {
        kit_beep();
        return false;
      }
    }
    d.pattern = text.substr(slash == std::string::npos ? 0 : slash + 1);
    change_directory(dialog, d, target);
    set_control_text(dialog, ID_FILENAME, d.pattern.c_str());
    return false;
  }
  const std::string path = resolve(d.directory, text);
  if (is_directory(path)) {
    change_directory(dialog, d, path);
    reset_name_field(dialog, d);
    return false;
  }
  d.result = path;
  return true;
}

int file_dialog_proc(Window dialog, int message, Param p1, Param p2) {
  FileDialog* d = g_dialog;
  if (!d) return default_dialog_proc(dialog, message, p1, p2);
  switch (message) {
    case MSG_INIT_DIALOG:
      set_control_text(dialog, ID_FILENAME, d->initial.c_str());
      fill_lists(dialog, *d);
      break;
    case MSG_COMMAND: {
      const int id = static_cast<int>(p1);
      const int code = static_cast<int>(p2);
      if (id == ID_OK && code == 0) {
        if (!accept_name(dialog, *d)) return true;
        break;  // the default behaviour ends the dialog
      }
      if (id == ID_FILES && code == MSG_LIST_SELECT) {
        set_control_text(dialog, ID_FILENAME, control_text(dialog, ID_FILES).c_str());
        return true;
      }
      if (id == ID_FILES && code == MSG_LIST_CHOOSE) {
        set_control_text(dialog, ID_FILENAME, control_text(dialog, ID_FILES).c_str());
        send_message(dialog, MSG_COMMAND, ID_OK, 0);
        return true;
      }
      if (id == ID_DIRECTORIES && code == MSG_LIST_CHOOSE) {
        const std::string name = control_text(dialog, ID_DIRECTORIES);
        if (!name.empty()) change_directory(dialog, *d, resolve(d->directory, name));
        return true;
      }
      break;
    }
    default:
      break;
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

bool run_file_dialog(const DialogTemplate& base, bool open_mode, const std::string& pattern,
                     const std::string& initial, std::string* path) {
  FileDialog d;
  d.open_mode = open_mode;
  d.pattern = pattern.empty() ? "*" : pattern;
  d.initial = initial;
  const std::string& start = kit().file_dialog_directory;
  d.directory = resolve("/", start.empty() ? current_directory() : start);
  // The last dialog's directory may have gone since.
  if (!is_directory(d.directory)) d.directory = resolve("/", current_directory());
  // A name with a directory (a window's file) starts there with its name.
  if (const std::size_t slash = initial.rfind('/'); slash != std::string::npos) {
    const std::string directory = resolve(d.directory, initial.substr(0, slash + 1));
    if (is_directory(directory)) {
      d.directory = directory;
      d.initial = initial.substr(slash + 1);
    }
  }
  DialogTemplate t = base;
  FileDialog* outer = g_dialog;
  g_dialog = &d;
  const bool ok = dialog_box(nullptr, &t, true, file_dialog_proc);
  g_dialog = outer;
  if (!ok) return false;
  // The next dialog starts where this one ended.
  kit().file_dialog_directory = d.directory;
  if (path) *path = d.result;
  return true;
}

}  // namespace

bool open_file_dialog(const char* pattern, std::string* path) {
  const std::string p = pattern && *pattern ? pattern : "*";
  return run_file_dialog(kit_templates::FileOpen, true, p, p, path);
}

bool save_as_dialog(const char* initial_name, std::string* path) {
  return run_file_dialog(kit_templates::SaveAs, false, "*", initial_name ? initial_name : "", path);
}
