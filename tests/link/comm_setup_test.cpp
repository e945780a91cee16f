#include "link/comm_setup.h"

#include <gtest/gtest.h>

#include "link/testing/link_fixture.h"

namespace {

using CommSetup = LinkFixture;

TEST(CommPortNames, MatchedIgnoringCase) {
  struct Case {
    const char* text;
    int index;
  };
  const Case cases[] = {{"Com1", 0}, {"com2", 1}, {"COM2", 1},   {"cOm4", 3},   {"Com5", -1},
                        {"", -1},    {"Com", -1}, {"Com22", -1}, {"Com2 ", -1}, {nullptr, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(comm_port_index(c.text), c.index) << (c.text ? c.text : "null");
}

TEST_F(CommSetup, SelectingOpensTheNamedPort) {
  EXPECT_TRUE(select_comm_port("com3"));
  EXPECT_EQ(link_port_number(), 3);
  EXPECT_TRUE(link_port_open());
  EXPECT_EQ(calculator.opened_port, 3);
}

TEST_F(CommSetup, ATextNamingNoPortKeepsThePortInUse) {
  EXPECT_FALSE(select_comm_port("Com5"));
  EXPECT_FALSE(select_comm_port(""));
  EXPECT_EQ(link_port_number(), 2);
  EXPECT_TRUE(link_port_open());
}

TEST_F(CommSetup, NoPortEverNamedReportsPortZero) {
  link_set_hardware(&calculator.hardware);
  EXPECT_FALSE(select_comm_port("Com5"));
  EXPECT_EQ(link_port_number(), 0);
  EXPECT_FALSE(link_port_open());
}

TEST_F(CommSetup, AnAbsentPortIsSelectedButNotOpen) {
  calculator.present_ports = 0b0001;
  EXPECT_TRUE(select_comm_port("Com2"));
  EXPECT_EQ(link_port_number(), 2);
  EXPECT_FALSE(link_port_open());
}

TEST_F(CommSetup, TheListOffersThePresentPortsInOrder) {
  calculator.present_ports = 0b0001;
  EXPECT_EQ(comm_port_list(), (std::vector<std::string>{"Com1"}));
  calculator.present_ports = 0b1010;
  EXPECT_EQ(comm_port_list(), (std::vector<std::string>{"Com2", "Com4"}));
}

TEST(CommPortStore, KeepsAtMostFourCharacters) {
  char configured[COMM_PORT_TEXT_SIZE] = "Com2";
  store_comm_port("com3", configured);
  EXPECT_STREQ(configured, "com3");
  store_comm_port("Com12345", configured);
  EXPECT_STREQ(configured, "Com1");
  store_comm_port("", configured);
  EXPECT_STREQ(configured, "");
}

}  // namespace
