#pragma once
// Turns the bytes a terminal sends for keys into PC keys. Knows the sequences of
// xterm-compatible terminals, tmux and the Linux console; printable characters arrive as
// UTF-8 and become CP437 bytes. Pure: no terminal, no clock of its own (time is passed in).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc/keys.h"

namespace ox5 {

enum class DecodeStatus {
  kKey,         // a key was decoded from the first `length` bytes
  kIgnored,     // the first `length` bytes are a sequence that is no key (dropped)
  kIncomplete,  // the bytes so far begin a sequence; more are needed
};

struct Decoded {
  DecodeStatus status = DecodeStatus::kIncomplete;
  Key key;
  std::size_t length = 0;
};

// Decodes the first key of bytes. With more_may_follow false (the time-out since the last
// byte has passed) nothing is incomplete: a lone Esc is the Esc key, and an unfinished
// sequence gives Esc for its first byte and the rest is decoded afresh.
Decoded DecodeKey(std::string_view bytes, bool more_may_follow);

// The bytes read so far and the keys they make. An Esc is told apart from the start of a
// sequence by a short time-out after the last byte.
class KeyDecoder {
 public:
  static constexpr int kEscTimeout_ms = 60;

  void Feed(std::string_view bytes, std::int64_t now_ms);
  // The next whole key, if there is one at now_ms.
  std::optional<Key> Next(std::int64_t now_ms);
  // Milliseconds from now_ms until a pending sequence times out; -1 when none is pending.
  int TimeoutIn_ms(std::int64_t now_ms) const;

 private:
  std::string pending_;
  std::int64_t last_byte_ms_ = 0;
};

}  // namespace ox5
