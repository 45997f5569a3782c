#pragma once
// A headless session whose program is a few screen-kit calls on a Screen with given options.
#include <functional>
#include <memory>
#include <string>

#include "kit/screen.h"
#include "platform/pc/headless.h"
#include "tests/kit/key_script.h"

namespace ox5::testing {

class KitSession {
 public:
  // frame: option 49's text ("176", "0", "999"); tone: option 50's text.
  explicit KitSession(std::string frame = "176", std::string tone = "", EditorRules rules = EditorRules::kRead)
      : rules_(rules) {
    options_[opt::kFrameChar] = std::move(frame);
    options_[opt::kToneFrequency] = std::move(tone);
    options_[opt::kToneDuration] = "3";
    options_.Derive();
  }

  // Runs body as the program to its first key wait, with typed_ahead already queued.
  void Run(std::function<void(Screen&)> body, std::string_view typed_ahead = {}) {
    session_ = std::make_unique<HeadlessSession>(DriveMap{}, [this, body](Pc& pc) {
      Screen screen(pc, options_, rules_);
      body(screen);
      return 0;
    });
    for (const Key& k : KeyScript(typed_ahead)) session_->Key(k);
    session_->RunToInput();
  }
  // Queues a key script ("ab<Left>\r") and runs to the next wait.
  void Type(std::string_view script) {
    for (const Key& k : KeyScript(script)) session_->Key(k);
    session_->RunToInput();
  }

  HeadlessSession& s() { return *session_; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  EditorRules rules_;
  std::unique_ptr<HeadlessSession> session_;
};

}  // namespace ox5::testing
