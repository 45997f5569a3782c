#pragma once
// The signals the terminal front end catches while it holds the terminal: a hang-up,
// termination, interrupt or quit asks the program to end at its next key wait or poll, a
// window change asks for a redraw. Each wakes a key wait through a pipe the wait polls.
namespace ox5 {

// Installs the handlers (the earlier ones are kept) and makes the wake pipe.
void CatchTerminalSignals();
// Puts the earlier handlers back and closes the wake pipe.
void ReleaseTerminalSignals();

// The signal that asks the program to end, 0 while none has.
int EndSignal();
// Ends the program as that signal would, unless one has already asked (the terminal went away).
void EndAsOn(int number);
// Whether the window changed since the last call.
bool TakeResize();
// Readable when a signal came since the last DrainWake.
int WakeFd();
void DrainWake();

}  // namespace ox5
