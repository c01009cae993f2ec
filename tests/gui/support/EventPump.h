#pragma once
// Runs the program's own event loop from inside a GUI test: events from the
// X server, posted events and calls, timers, idle handlers and the deletion
// of destroyed windows, as the loop would between two of the user's actions.
// A test waits for the state it expects, not for a fixed time: the state
// comes as soon as the toolkit gets there, under load or a sanitiser too.

#include <chrono>
#include <functional>

// Dispatches events until condition holds or timeout has passed; whether it
// holds. The condition is asked first, and again after every round.
bool pumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Dispatches events for the whole duration, for a test that shows that
// something does not happen.
void pumpFor(std::chrono::milliseconds duration);
