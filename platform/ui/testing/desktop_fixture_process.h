#pragma once
// The desktop fixture program (vl_desktop_fixture) started beside a test, and the lines
// it prints, one per handler call. Tests only.
#include <sys/types.h>

#include <map>
#include <string>

#include "platform/base/types.h"

class CFixture {
 public:
  // Starts the program at `path`; it talks to the broker of the test's runtime folder.
  explicit CFixture(const char* path);
  ~CFixture();
  CFixture(const CFixture&) = delete;
  CFixture& operator=(const CFixture&) = delete;
  void Kill();
  // The next line, or "" when none comes within `ms`.
  std::string NextLine(int ms);
  // Waits for `line`; false when another line or nothing comes first.
  bool Expect(const std::string& line, int ms = 5000) { return NextLine(ms) == line; }
  bool Quiet(int ms) { return NextLine(ms).empty(); }
  // Waits for "ready", then for the dialog's handle and for its controls to have their
  // places; the dialog and every control by id. False when they do not come.
  bool WaitForDialog(HWND* dialog, std::map<int, HWND>* controls);

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};
