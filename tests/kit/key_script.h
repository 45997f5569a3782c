/*
 * Parses a short string into the list of key presses that a test queues on a session. One
 * left-to-right scan looks bracketed names up in a fixed table and turns each other character into
 * one key, so order is kept; a bad name throws instead of yielding a partial list.
 */
#pragma once
// Key scripts for editor tests: plain characters are typed, names in angle brackets are
// extended keys ("B:<Home>x<CtrlEnd>\r").
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/keys.h"

namespace ox5::testing {

inline std::vector<Key> KeyScript(std::string_view script) {
  static const std::map<std::string, std::uint8_t, std::less<>> kNames = {
      {"Home", key::kHome},
      {"End", key::kEnd},
      {"Left", key::kLeft},
      {"Right", key::kRight},
      {"Up", key::kUp},
      {"Down", key::kDown},
      {"PgUp", key::kPgUp},
      {"PgDn", key::kPgDn},
      {"Ins", key::kIns},
      {"Del", key::kDel},
      {"CtrlEnd", key::kCtrlEnd},
      {"CtrlLeft", key::kCtrlLeft},
      {"CtrlRight", key::kCtrlRight},
      {"ShiftTab", key::kShiftTab},
      {"F1", key::kF1},
      {"F2", static_cast<std::uint8_t>(key::kF1 + 1)},
  };
  std::vector<Key> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '<') {
      const std::size_t close = script.find('>', i);
      // Without a '>' close is npos and the length is huge, but substr clamps it to the end, so
      // the check below can still throw.
      const auto name = script.substr(i + 1, close - i - 1);
      const auto it = kNames.find(name);
      if (close == std::string_view::npos || it == kNames.end())
        throw std::invalid_argument("unknown key in script: " + std::string(script));
      keys.push_back(key::Extended(it->second));
      // Stops on the '>', which ++i then skips.
      i = close;
    } else {
      keys.push_back(key::Ascii(static_cast<std::uint8_t>(script[i])));
    }
  }
  return keys;
}

}  // namespace ox5::testing
