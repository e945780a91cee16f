// The PC's two time bases on the monotonic clock: the BIOS tick (18.2 a
// second) behind time-outs, and the interval timer's input clock (1,193,182
// counts a second) behind short busy waits.
#pragma once

#include <cstdint>

inline constexpr std::uint64_t TIMER_COUNTS_PER_SECOND = 1193182;

// Ticks of 1/18.2 s and timer counts of 1/1,193,182 s for a time in
// nanoseconds; both never decrease as the time grows.
std::uint64_t ticks_of_nanoseconds(std::uint64_t nanoseconds);
std::uint64_t counts_of_nanoseconds(std::uint64_t nanoseconds);
// The nanoseconds that a number of timer counts lasts, rounded up.
std::uint64_t nanoseconds_of_counts(std::uint64_t counts);

// CLOCK_MONOTONIC in nanoseconds, ticks and timer counts.
std::uint64_t monotonic_nanoseconds();
std::uint64_t monotonic_ticks();
std::uint64_t monotonic_counts();

// Spins, without sleeping, until the given number of timer counts has passed.
// For waits of microseconds, where a sleep would overshoot by far.
void monotonic_busy_wait(std::uint64_t counts);

// Sleeps for about this long (at least), for slow polls.
void monotonic_sleep(std::uint64_t nanoseconds);
