#pragma once
// A front end of the virtual PC: where the cells are shown and the keys come from.
// Two exist: the terminal (ncursesw) and the headless one that tests drive.
#include <cstdint>
#include <stdexcept>

#include "platform/pc/keys.h"
#include "platform/pc/video.h"

namespace ox5 {

// Thrown out of a keyboard wait or poll when the program must end at once: a hang-up or
// termination signal in the terminal, or the end of a headless test. The program unwinds
// to its main routine, which closes the catalog.
class Terminated : public std::runtime_error {
 public:
  Terminated() : std::runtime_error("program terminated") {}
};

class Console {
 public:
  virtual ~Console() = default;
  // Shows the cells, then blocks until a key arrives. May throw Terminated.
  virtual Key WaitKey(const Video& video) = 0;
  // Shows the cells and tells whether a key is waiting, without taking it. May throw Terminated.
  virtual bool KeyWaiting(const Video& video) = 0;
  // Shows the cells, then blocks until a key is waiting (true; the key is not taken) or the
  // Caps Lock and Num Lock bits differ from those in lock_bits (false). May throw Terminated.
  virtual bool WaitKeyOrLocks(const Video& video, std::uint8_t lock_bits) = 0;
  // Shows the cells now: one frame of an animation (expanding box, wipe), then a brief pause.
  // May throw Terminated.
  virtual void AnimationFrame(const Video& video) = 0;
  // Keyboard flag bits (key::kCapsLockBit, key::kNumLockBit); 0 where they cannot be told.
  virtual std::uint8_t LockBits() = 0;
  // Speaker: a tone of hz for ticks clock ticks (18.2 a second).
  virtual void Tone(double hz, double ticks) = 0;
};

}  // namespace ox5
