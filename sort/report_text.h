#pragma once
// Number texts of the sort screens and reports.
#include <string>

#include "catalog/options.h"

namespace ox5 {

// A signed number field: the sign position, the digits, one blank (" 12 ").
inline std::string SignedField(double value) { return NumberText(value) + " "; }

}  // namespace ox5
