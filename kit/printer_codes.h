#pragma once
// Printer control codes from the options: a code string of CHR$(n) items and quoted texts.
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace ox5 {

// The bytes of a code string: CHR$(n) sends byte n, "text" sends text, anything else ignored.
std::string PrinterCodeBytes(std::string_view code_string);
// Sends a code string's bytes to the printer (no line end).
void send_codes(Printer& printer, std::string_view code_string);

}  // namespace ox5
