/*
 * Turns an error number and a step's location into display lines; the write-protected case is
 * tested first, and its fixed text leaves the location out.
 */
#include "kit/error_trap.h"

#include "kit/number_text.h"
#include "platform/drive/errors.h"

namespace ox5 {

std::string ErrorAtLine(int number, int location) {
  return "Error " + SignedNumberField(number) + " at line" + SignedNumberField(location);
}

std::string ErrorLine(int number, int location) {
  if (number == err::kWriteProtected) return "Disk Write-Protected";
  return ErrorAtLine(number, location);
}

RowText ErrorMeaningLine(int number) { return CentredOnRow(ErrorText(number)); }

}  // namespace ox5
