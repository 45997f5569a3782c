#pragma once
// Whether standard error is a terminal, for the command-line tools' progress lines.
namespace ox5 {

// The width of the terminal on standard error; 0 when standard error is no terminal.
int ErrorStreamColumns();

}  // namespace ox5
