#pragma once
// The Exec key of a desktop entry: its value read into an argument vector and written back,
// by the Desktop Entry rules (string escapes first, then quoting, then field codes).
#include <string>
#include <string_view>
#include <vector>

struct DesktopExec {
  std::vector<std::string> argv;  // the program first; field codes dropped, "%%" made "%"
  std::string trailingFieldCode;  // a lone field code ending the line ("%U"), kept on writing
};

// False for a value without a program or with a quote left open.
bool ParseDesktopExec(std::string_view value, DesktopExec& exec);
// The value that parses back to `exec`: every argument that is not plain is quoted, so no
// character of it can split it, start a field code or reach a shell.
std::string FormatDesktopExec(const DesktopExec& exec);
