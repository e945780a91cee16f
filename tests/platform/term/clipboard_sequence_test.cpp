#include "platform/term/clipboard_sequence.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipboardSequence, Base64OfEveryTailLength) {
  EXPECT_EQ(base64(""), "");
  EXPECT_EQ(base64("f"), "Zg==");
  EXPECT_EQ(base64("fo"), "Zm8=");
  EXPECT_EQ(base64("foo"), "Zm9v");
  EXPECT_EQ(base64("foob"), "Zm9vYg==");
  EXPECT_EQ(base64("\xFF\xFE\xFD"), "//79");
}

TEST(ClipboardSequence, TextGoesToTheClipboardSelection) {
  EXPECT_EQ(clipboard_sequence("π→A\n"), "\x1b]52;c;z4DihpJBCg==\x07");
}

}  // namespace
