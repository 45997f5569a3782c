/*
 * Reports the width standard error's terminal gives, or 80 when it gives none.
 */
#include "platform/pc/error_stream.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace ox5 {

int ErrorStreamColumns() {
  if (isatty(STDERR_FILENO) == 0) return 0;
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace ox5
