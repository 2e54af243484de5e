#pragma once
// Steps for a press on a native push button of the browser's own process (its dialogs).
// The file dialog's Open button gives two: the file name typed or chosen, as "Set(%s)" on
// the dialog's file-name field, then "SimuClick()" on the button. Read at the press,
// before the button acts on its release.
#include <string>
#include <vector>

#include "platform/base/types.h"

struct IStandardWindows;

struct NativeStep {
  std::wstring xml;
  std::wstring text;
};

// The executable of the window's process (symbolic links resolved); "" when unknown.
std::wstring WindowProgramPath(HWND window);

// The steps for a press on `button`; none when its process runs none of `programs` (full
// paths; links resolved when compared) or a description cannot be made (logged).
std::vector<NativeStep> NativeButtonSteps(IStandardWindows* windows, HWND button,
                                          const std::vector<std::wstring>& programs);
