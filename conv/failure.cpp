// Failures end the conversion with a beep and one line; nothing of the new catalog was written.
#include "conv/conv_program.h"

namespace ox5 {

void ConvProgram::Beep() { pc_.Tone(800, 4.55); }  // a quarter of a second

void ConvProgram::ShowFailure(std::string_view message) {
  Beep();
  pc_.video.Teletype("\r\n\r\n", kNormal);
  PrintLine(message, 22);
}

void ConvProgram::Damaged(std::string_view file, std::string_view what) {
  throw RunFailed{"'" + std::string(file) + "' is damaged: " + std::string(what)};
}

}  // namespace ox5
