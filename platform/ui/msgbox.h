#pragma once
// Message boxes with the system's buttons, icons and answers. A box never blocks a
// process that cannot show it: without a display, on a thread other than the GUI
// thread, or in an unattended run, it is logged and answered with its default button.
// Tests answer boxes through SetMessageBoxAnswerer.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/types.h"

// Buttons.
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_TYPEMASK 0x0000000Fu
// Icons.
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
// Default button.
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
// Modality and placement (accepted; every box is modal to its owner or application).
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

// Answers.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::wstring text;
  std::wstring caption;
  UINT type = MB_OK;
};

// Shows the box modally and returns the pressed button's answer (IDCANCEL when closed
// from its frame, when the box has a Cancel button; else the default answer).
int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

// The buttons of a type, in order (IDOK, IDCANCEL ...), and the one that is the default.
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefaultAnswer(UINT type);

// Answers every box of the process without showing it; the function returns the answer.
// A null function restores showing. Returns the previous one.
typedef std::function<int(const MessageBoxRequest&)> MessageBoxAnswerer;
MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// An unattended run (a command-line run, a script run without a user) never waits on a
// box. Also on when the environment holds VL_UNATTENDED=1.
void SetUnattended(BOOL unattended);
BOOL IsUnattended();
