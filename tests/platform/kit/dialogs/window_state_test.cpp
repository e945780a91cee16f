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
  Counted(Counted&& other) noexcept
      : ends(std::exchange(other.ends, nullptr)), value(other.value) {}
  ~Counted() {
    if (ends) ++*ends;
  }
};

enum : int { ID_FIELD = 300 };

DialogTemplate field_template() {
  return DialogTemplate{"FieldDB", "Field", DIALOG_CENTRED, {30, 7},
                        {ctl(EDITBOX, nullptr, ID_FIELD, {1, 1}, {20, 1}),
                         ctl(BUTTON, "   ~OK   ", ID_OK, {1, 3}, {8, 1})}};
}

using WindowStates = DialogTest;

TEST_F(WindowStates, ADialogFreesTheStateItOwnsAndLeavesALentOneToItsOwner) {
  int ends = 0;
  DialogTemplate owning_template = field_template();
  Window owning = nullptr;
  ASSERT_TRUE(dialog_box(nullptr, &owning_template, false, nullptr, owned_state(Counted{&ends, 1}),
                         DIALOG, &owning));
  ASSERT_NE(window_state<Counted>(owning), nullptr);
  EXPECT_EQ(window_state<Counted>(owning)->value, 1);
  EXPECT_EQ(window_state<std::string>(owning), nullptr) << "one object of each type";
  EXPECT_EQ(ends, 0);

  Counted lent{&ends, 2};
  DialogTemplate lending_template = field_template();
  Window lending = nullptr;
  ASSERT_TRUE(dialog_box(nullptr, &lending_template, false, nullptr, lent_state(&lent), DIALOG,
                         &lending));
  EXPECT_EQ(window_state<Counted>(lending), &lent);

  send_message(owning, MSG_CLOSE);
  send_message(lending, MSG_CLOSE);
  kit_run_until_idle();
  EXPECT_EQ(ends, 1) << "the owned state went with its dialog, the lent one stays";
  EXPECT_EQ(window_state<Counted>(owning), nullptr) << "a closed window has none";
  EXPECT_EQ(lent.value, 2);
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
