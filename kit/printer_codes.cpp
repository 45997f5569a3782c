/*
 * Scans a printer code string from left to right, collecting bytes from numbered items and quoted
 * texts and skipping whatever stands between them, then sends the result in one print call.
 */
#include "kit/printer_codes.h"

#include <cmath>

#include "catalog/options.h"

namespace ox5 {

std::string PrinterCodeBytes(std::string_view code_string) {
  constexpr std::string_view kByteItem = "CHR$(";
  constexpr auto npos = std::string_view::npos;
  std::string bytes;
  std::size_t pos = 0;
  while (pos < code_string.size()) {
    const std::size_t byte_at = code_string.find(kByteItem, pos);
    const std::size_t quote_at = code_string.find('"', pos);
    if (byte_at == npos && quote_at == npos) break;
    std::size_t close = 0;
    // npos is the largest position, so an item that is absent loses this comparison; CHR$(27)"E"
    // takes the number first, then the quoted E.
    if (byte_at < quote_at) {
      const std::size_t number_at = byte_at + kByteItem.size();
      close = code_string.find(')', number_at);
      // An empty or unclosed item ends the scan, but the bytes collected before it are still
      // returned.
      if (close == npos || close == number_at) break;
      const double value =
          std::nearbyint(NumericValue(code_string.substr(number_at, close - number_at)));
      // A value that is no byte sends nothing.
      if (value >= 0 && value <= 255) bytes.push_back(static_cast<char>(static_cast<int>(value)));
    } else {
      close = code_string.find('"', quote_at + 1);
      if (close == npos || close == quote_at + 1) break;
      bytes.append(code_string.substr(quote_at + 1, close - quote_at - 1));
    }
    pos = close + 1;
  }
  return bytes;
}

void send_codes(Printer& printer, std::string_view code_string) {
  if (printer.text()) return;  // a text printer takes no control codes
  const std::string bytes = PrinterCodeBytes(code_string);
  if (!bytes.empty()) printer.Print(bytes);
}

}  // namespace ox5
