// Every help topic name the program can ask for, collected from the menus and
// dialog templates it actually runs, is in the help text, compressed and plain.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/file_questions.h"
#include "app/program_check_window.h"
#include "app/shell_dialogs.h"
#include "commands/commands.h"
#include "link_ui/send_command.h"
#include "menus/menu_descriptions.h"
#include "menus/menu_dialog.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/edit_dialogs.h"
#include "platform/kit/kit_dialogs.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/windows.h"
#include "print_ui/print_dialogs.h"
#include "tests/app/help_ui/help_fixture.h"

namespace {

using AskedTopics = HelpTest;

void add_items(const PopDownMenu& menu, std::set<std::string>* names) {
  for (const MenuItem& item : menu.items) {
    if (!item.text || std::string(item.text) == "\xC4") continue;
    const char* topic = item.help ? item.help : command_name(item.command);
    EXPECT_NE(topic, nullptr) << "menu item " << item.text << " names no topic";
    if (topic) names->insert(topic);
    if (item.cascade) add_items(*item.cascade, names);
  }
}

// The dialog's own topic and those of its controls, by the rule the dialog
// class applies: the control's help name, else its identifier's name; a
// control with neither asks its dialog.
void add_dialog(const DialogTemplate& dialog, std::set<std::string>* names) {
  ASSERT_NE(dialog.name, nullptr);
  names->insert(dialog.name);
  for (const ControlTemplate& control : dialog.controls) {
    if (control.window_class == NO_CLASS) break;
    if (control.help) {
      names->insert(control.help);
    } else if (control.command != 0) {
      const char* name = command_name(control.command);
      EXPECT_NE(name, nullptr) << dialog.name << ": identifier " << control.command;
      if (name) names->insert(name);
    }
  }
}

// The items of the pop-down menu that has the focus.
void add_open_menu(std::set<std::string>* names) {
  Window menu = in_focus();
  const PopDownMenu* items = popdown_menu_items(menu);
  ASSERT_TRUE(menu && window_class(menu) == POPDOWNMENU && items);
  add_items(*items, names);
}

std::set<std::string> asked_topic_names(HelpTest& test) {
  std::set<std::string> names{"VORNAK", "workspace", command_name(ID_PULLDOWNS),
                              command_name(ID_HELP), REPLACE_YES_NO.help, "ReceiveExists",
                              CHECK_LIST_TOPIC};
  for (int command : {ID_HELPINDEX, ID_HELPHELP, ID_HELPSETUP, ID_KEYSHELP, ID_DESKTOP,
                      ID_PGMWINDOW, ID_PULLDOWNS, ID_DIALOG})
    names.insert(command_name(command));
  for (const Menu& menu : main_menu_bar()->menus) add_items(menu.popdown, &names);
  // The Window menu is filled when it opens, the system menu is the kit's.
  for (int i = 0; i < 9; ++i) test.command(ID_NEW);
  test.key('w', MOD_ALT);
  add_open_menu(&names);
  test.key(VK_ESC);
  test.key('-', MOD_ALT);
  add_open_menu(&names);
  test.key(VK_ESC);

  const std::vector<const DialogTemplate*> dialogs = {&kit_templates::FileOpen,
                                                      &kit_templates::SaveAs,
                                                      &kit_templates::MsgBox,
                                                      &kit_templates::InputBoxDB,
                                                      &kit_templates::SliderBoxDB,
                                                      &kit_templates::Windows,
                                                      &kit_templates::SearchTextDB,
                                                      &kit_templates::ReplaceTextDB,
                                                      &kit_templates::HelpBox,
                                                      exit_app_dialog(),
                                                      display_dialog(),
                                                      send_setup_dialog(),
                                                      printer_setup_dialog()};
  for (const DialogTemplate* dialog : dialogs) add_dialog(*dialog, &names);
  // Choice boxes are laid out when they ask; their buttons ask the box's topic.
  names.insert({CHANGED_ON_DISK_TOPIC, FILE_HELD_TOPIC});
  for (const MenuDescription& menu : MENU_DESCRIPTIONS)
    add_dialog(*menu_dialog_template(menu), &names);
  return names;
}

TEST_F(AskedTopics, EveryTopicTheProgramAsksForIsInBothVariants) {
  start_with_help();
  const std::set<std::string> names = asked_topic_names(*this);
  // The names that only the code spells out, not the identifier table.
  for (const char* name :
       {"ID_STRINGNAME",  "ID_STRINGS",  "ID_GROUPS",    "0",           "Stats",
        "Special",        "SendSetup",   "PrintSetup",   "ID_WINDOW",   "ID_CLOSEALL",
        "ID_MOREWINDOWS", "ID_SYSCLOSE", "ID_TAB2",      "ID_HELPTEXT", "ID_BACK",
        "ID_PREV",        "ID_NEXT",     "ID_INPUTTEXT", "MsgBox",      "HelpBox"}) {
    EXPECT_EQ(names.count(name), 1u) << name << " is asked for nowhere";
  }
  const std::string text_directory = std::string(VORNAK_SOURCE_DIR) + "/data/help";
  for (const std::string& directory : {dir.string(), text_directory}) {
    SCOPED_TRACE(directory);
    ASSERT_TRUE(load_help_index({directory}));
    for (const std::string& name : names) {
      const HelpIndexEntry* entry = find_help_topic(name.c_str());
      EXPECT_NE(entry, nullptr) << "no help topic " << name;
      // The name matches the topic exactly, not only through a '?'.
      if (entry) {
        EXPECT_EQ(entry->name, name);
      }
    }
  }
}

}  // namespace
