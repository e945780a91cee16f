#include "platform/io/monotonic_clock.h"

#include <time.h>

namespace {

constexpr std::uint64_t NANOSECONDS_PER_SECOND = 1000000000;

// 18.2 ticks a second, kept as tenths so the arithmetic stays integral.
constexpr std::uint64_t TICK_TENTHS_PER_SECOND = 182;

}  // namespace

std::uint64_t ticks_of_nanoseconds(std::uint64_t nanoseconds) {
  // Split into seconds and the rest so neither product can overflow.
  const std::uint64_t seconds = nanoseconds / NANOSECONDS_PER_SECOND;
  const std::uint64_t rest = nanoseconds % NANOSECONDS_PER_SECOND;
  return (seconds * TICK_TENTHS_PER_SECOND +
          rest * TICK_TENTHS_PER_SECOND / NANOSECONDS_PER_SECOND) /
         10;
}

std::uint64_t counts_of_nanoseconds(std::uint64_t nanoseconds) {
  const std::uint64_t seconds = nanoseconds / NANOSECONDS_PER_SECOND;
  const std::uint64_t rest = nanoseconds % NANOSECONDS_PER_SECOND;
  return seconds * TIMER_COUNTS_PER_SECOND +
         rest * TIMER_COUNTS_PER_SECOND / NANOSECONDS_PER_SECOND;
}

std::uint64_t nanoseconds_of_counts(std::uint64_t counts) {
  const std::uint64_t seconds = counts / TIMER_COUNTS_PER_SECOND;
  const std::uint64_t rest = counts % TIMER_COUNTS_PER_SECOND;
  return seconds * NANOSECONDS_PER_SECOND +
         (rest * NANOSECONDS_PER_SECOND + TIMER_COUNTS_PER_SECOND - 1) / TIMER_COUNTS_PER_SECOND;
}

std::uint64_t monotonic_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * NANOSECONDS_PER_SECOND +
         static_cast<std::uint64_t>(now.tv_nsec);
}

std::uint64_t monotonic_ticks() {
  return ticks_of_nanoseconds(monotonic_nanoseconds());
}

std::uint64_t monotonic_counts() {
  return counts_of_nanoseconds(monotonic_nanoseconds());
}

void monotonic_busy_wait(std::uint64_t counts) {
  const std::uint64_t end = monotonic_nanoseconds() + nanoseconds_of_counts(counts);
  while (monotonic_nanoseconds() < end) {
  }
}

void monotonic_sleep(std::uint64_t nanoseconds) {
  timespec pause{};
  pause.tv_sec = static_cast<time_t>(nanoseconds / NANOSECONDS_PER_SECOND);
  pause.tv_nsec = static_cast<long>(nanoseconds % NANOSECONDS_PER_SECOND);
  while (nanosleep(&pause, &pause) != 0) {
  }
}
