// The program's course: start, then title screen and copy until the user ends it.
#include "copy/copy_program.h"
#include "platform/drive/errors.h"

namespace ox5 {

CopyProgram::CopyProgram(Pc& pc) : ctx_(pc), pc_(pc), options_(ctx_.options) {}

int CopyProgram::Run() {
  if (!LoadProgramOptions()) {
    pc_.video.Clear(0x07);
    return 0;
  }
  bool again = true;
  while (again && AskQuestions()) {
    try {
      again = CopyCatalog();
    } catch (const ReturnToMenu&) {
      again = true;
    } catch (const FileError& e) {
      ShowError(e.number());
      again = true;
    }
    CloseFiles();
  }
  CloseFiles();
  pc_.video.Clear(0x07);
  return 0;
}

}  // namespace ox5
