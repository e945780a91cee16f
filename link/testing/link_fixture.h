// A link driver on a simulated calculator at COM2, with a simulated keyboard.
#pragma once

#include <gtest/gtest.h>

#include "link/link_driver.h"
#include "link/testing/simulated_calculator.h"

// Connects the driver to the simulated calculator and keyboard before each test, and disconnects
// both before those members are destroyed.
class LinkFixture : public testing::Test {
 protected:
  void SetUp() override {
    simulated_attach(calculator);
    keyboard.clock = &calculator;
    link_set_key_poller(simulated_key_poller(keyboard));
    ASSERT_EQ(link_open_port(2), 0);
  }

  void TearDown() override {
    link_set_key_poller({});
    link_set_hardware(nullptr);
  }

  void type_key(double seconds, int key) {
    // Keys must be queued in time order, because the poller looks only at the front one.
    keyboard.keys.push_back({static_cast<std::uint64_t>(seconds * 1e9), key});
  }

  SimulatedCalculator calculator;
  SimulatedKeyboard keyboard;
};

inline constexpr double SECONDS_PER_TICK = 1 / 18.2;
