// A window's own state: one object of each type in its slot, freed with the
// window unless it was lent; a dialog finds the state it was run with from
// its first message on, and two dialogs of one procedure keep theirs apart.
#include <string>
#include <utility>

#include "platform/headless/headless_backend.h"
#include "platform/kit/basic_types.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/messages.h"
#include "platform/kit/templates.h"
#include "platform/kit/window_classes.h"
#include "platform/kit/window_state.h"
#include "platform/kit/windows.h"
#include "tests/platform/kit/dialogs/dialog_fixture.h"

namespace {

// Counts its own end (a moved-from one does not count).
struct Counted {
  int* ends = nullptr;
  int value = 0;
  Counted(int* counter, int v) : ends(counter), value(v) {}
  Counted(Counted&& other) noexcept : ends(std::exchange(other.ends, nullptr)), value(other.value) {}
  ~Counted() {
    if (ends) ++*ends;
  }
};

using WindowStates = DialogTest;

TEST_F(WindowStates, OneObjectOfEachTypeFreedWithTheWindowUnlessLent) {
  int ends = 0;
  int lent = 7;
  Window w = create_window(NORMAL, "w", 0, 0, 5, 10, nullptr, nullptr, nullptr, 0);
  auto* first = static_cast<Counted*>(set_window_state(w, owned_state(Counted{&ends, 1})));
  EXPECT_EQ(set_window_state(w, lent_state(&lent)), &lent);
  EXPECT_EQ(window_state<Counted>(w), first);
  EXPECT_EQ(window_state<int>(w), &lent);
  EXPECT_EQ(window_state<std::string>(w), nullptr);

  set_window_state(w, owned_state(Counted{&ends, 2}));
  EXPECT_EQ(ends, 1) << "a state in place of one of its type frees the old one";
  ASSERT_NE(window_state<Counted>(w), nullptr);
  EXPECT_EQ(window_state<Counted>(w)->value, 2);

  send_message(w, MSG_CLOSE);
  kit_run_until_idle();
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(lent, 7) << "a lent state is its owner's";
  EXPECT_EQ(window_state<Counted>(w), nullptr) << "a closed window has none";
  EXPECT_EQ(set_window_state(w, owned_state(Counted{&ends, 3})), nullptr);
  EXPECT_EQ(ends, 3) << "one given to a closed window is freed at once";
}

enum : int { ID_FIELD = 300 };

DialogTemplate field_template() {
  return DialogTemplate{"FieldDB", "Field", -1, -1, 7, 30,
                        {ctl(EDITBOX, nullptr, ID_FIELD, 1, 1, 1, 20),
                         ctl(BUTTON, "   ~OK   ", ID_OK, 1, 3, 1, 8)}};
}

struct Answer {
  bool there_at_create = false;
  std::string text;
};

int answering_proc(Window dialog, int message, Param p1, Param p2) {
  Answer* answer = window_state<Answer>(dialog);
  if (message == MSG_CREATE && answer) answer->there_at_create = true;
  if (answer && message == MSG_COMMAND && p1 == ID_OK && p2 == 0) {
    answer->text = control_text(dialog, ID_FIELD);
  }
  return default_dialog_proc(dialog, message, p1, p2);
}

TEST_F(WindowStates, EachDialogFindsItsOwnStateFromItsFirstMessageOn) {
  DialogTemplate modeless_template = field_template();
  Window modeless = nullptr;
  ASSERT_TRUE(dialog_box(nullptr, &modeless_template, false, answering_proc,
                         owned_state(Answer{}), DIALOG, &modeless));
  kit_run_until_idle();

  // A modal dialog of the same procedure over it, answered there.
  then([](Window) {
    headless_post_text("42");
    headless_post_key(VK_ENTER);
  });
  Answer modal;
  DialogTemplate modal_template = field_template();
  EXPECT_TRUE(dialog_box(nullptr, &modal_template, true, answering_proc, lent_state(&modal)));
  EXPECT_TRUE(modal.there_at_create);
  EXPECT_EQ(modal.text, "42");

  const Answer* other = window_state<Answer>(modeless);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->there_at_create);
  EXPECT_EQ(other->text, "") << "the dialog below was not answered";
  send_message(modeless, MSG_COMMAND, ID_OK, 0);
  EXPECT_FALSE(window_exists(modeless));
}

}  // namespace
