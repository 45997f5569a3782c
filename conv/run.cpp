// The program's course: the questions, then the conversion, or a failure line.
#include "conv/conv_program.h"
#include "kit/number_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

ConvProgram::ConvProgram(Pc& pc) : ctx_(pc), pc_(pc) {}

int ConvProgram::Run() {
  try {
    AskQuestions();
  } catch (const EndProgram& end) {  // Esc at a question
    pc_.video.Clear(kNormal);        // nothing was written
    return end.status;
  }
  int status = 0;
  try {
    CheckOldFiles();
    CreateNewFiles();
    ConvertDisks();
    ConvertFiles();
    Finish();
  } catch (const RunFailed& f) {
    ShowFailure(f.message);
    status = 1;
  } catch (const FileError& e) {
    ShowFailure("Error" + SignedNumberField(e.number()) + " at line" + SignedNumberField(ctx_.trap.location()));
    PrintLine(ErrorText(e.number()), 22);
    status = 1;
  }
  new_catalog_.Discard();  // what is left in memory; a failure wrote nothing
  return status;
}

}  // namespace ox5
