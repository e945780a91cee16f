// A window's own state: beside what every window has, each class that keeps
// something of its own (an edit box its cursor and history, a dialog what it
// shows and what it hands back) keeps one object of its own type in the
// window's slot, found by that type. Two windows of a kind never share one.
#pragma once

#include <memory>
#include <utility>

#include "platform/kit/basic_types.h"

namespace window_state_detail {
// One tag per type: its address names the type (a variable, so that no
// linker folds two tags into one).
template <class State>
inline char tag = 0;
template <class State>
void destroy(void* state) {
  delete static_cast<State*>(state);
}
inline void keep(void*) {}
}  // namespace window_state_detail

using WindowStateType = const void*;

template <class State>
constexpr WindowStateType window_state_type() {
  return &window_state_detail::tag<State>;
}

// One object of the slot, freed with its window unless it is lent (its owner,
// the caller of a modal dialog, outlives the window and reads it afterwards).
struct WindowState {
  WindowStateType type = nullptr;
  std::unique_ptr<void, void (*)(void*)> object{nullptr, &window_state_detail::keep};
};

// The caller's object, for a window that ends before the caller goes on.
template <class State>
WindowState lent_state(State* state) {
  return WindowState{window_state_type<State>(), {state, &window_state_detail::keep}};
}

// An object the window owns from now on (a modeless dialog's).
template <class State>
WindowState owned_state(State state) {
  return WindowState{window_state_type<State>(),
                     {new State(std::move(state)), &window_state_detail::destroy<State>}};
}

// The window's object of a type; nullptr when it has none or is gone. A
// dialog is given its own with dialog_box (dialogs.h).
void* find_window_state(Window window, WindowStateType type);

template <class State>
State* window_state(Window window) {
  return static_cast<State*>(find_window_state(window, window_state_type<State>()));
}
