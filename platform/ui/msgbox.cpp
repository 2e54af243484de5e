#include "platform/ui/msgbox.h"

#include <stdlib.h>
#include <string.h>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/ui/app.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/uilog.h"
#include "platform/ui/windowmap.h"
#include "platform/user/winuser.h"

namespace {

std::mutex g_lock;
MessageBoxAnswerer g_answerer;
std::atomic<int> g_unattended{-1};  // -1: not set, follow the environment

const wchar_t* LabelOf(int answer) {
  switch (answer) {
    case IDOK: return L"OK";
    case IDCANCEL: return L"Cancel";
    case IDABORT: return L"&Abort";
    case IDRETRY: return L"&Retry";
    case IDIGNORE: return L"&Ignore";
    case IDYES: return L"&Yes";
    case IDNO: return L"&No";
    case IDTRYAGAIN: return L"&Try Again";
    case IDCONTINUE: return L"&Continue";
  }
  return L"";
}

wxArtID IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return wxART_ERROR;
    case MB_ICONQUESTION: return wxART_QUESTION;
    case MB_ICONEXCLAMATION: return wxART_WARNING;
    case MB_ICONASTERISK: return wxART_INFORMATION;
  }
  return wxArtID();
}

// The client width a box needs to show its whole title.
int MessageBoxTitleWidth(wxWindow* box, const wxString& title) {
  // The caption is drawn in a bold face beside the close button; the box stops at the
  // screen's width.
  wxFont font = box->GetFont().Bold();
  int width = 0, height = 0;
  box->GetTextExtent(title, &width, &height, nullptr, nullptr, &font);
  const int room = 96;
  return std::min(width + room, wxGetDisplaySize().x * 9 / 10);
}

// The box itself: icon, text and the type's buttons, whose window ids are their answers,
// so that a test or another process can press them by id.
int ShowBox(const MessageBoxRequest& request) {
  std::vector<int> buttons = MessageBoxButtons(request.type);
  int defaultAnswer = MessageBoxDefaultAnswer(request.type);
  bool hasCancel = std::find(buttons.begin(), buttons.end(), IDCANCEL) != buttons.end();
  wxDialog box(UiWindowFromHandle(request.owner), wxID_ANY, wxString(request.caption.c_str()), wxDefaultPosition,
               wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | ((hasCancel || buttons.size() == 1) ? wxCLOSE_BOX : 0));
  box.SetName("#32770");
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* body = new wxBoxSizer(wxHORIZONTAL);
  wxArtID icon = IconOf(request.type);
  if (!icon.empty())
    body->Add(new wxStaticBitmap(&box, 20, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)), 0, wxALL, 10);
  auto* text = new wxStaticText(&box, 0xFFFF, wxString(request.text.c_str()));
  text->Wrap(420);
  body->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
  top->Add(body, 1, wxEXPAND);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->AddStretchSpacer();
  for (int answer : buttons) {
    auto* button = new wxButton(&box, answer, wxString(LabelOf(answer)));
    row->Add(button, 0, wxALL, 4);
    if (answer == defaultAnswer) {
      button->SetDefault();
      button->SetFocus();
    }
    button->Bind(wxEVT_BUTTON, [&box, answer](wxCommandEvent&) { box.EndModal(answer); });
  }
  row->AddStretchSpacer();
  top->Add(row, 0, wxEXPAND | wxBOTTOM, 6);
  box.SetSizerAndFit(top);
  box.SetMinClientSize(wxSize(MessageBoxTitleWidth(&box, box.GetTitle()), -1));
  box.Fit();
  box.CentreOnParent();
  // Closing or Escape means Cancel; a box with only OK answers OK; other boxes stay.
  int closeAnswer = hasCancel ? IDCANCEL : buttons.size() == 1 ? buttons[0] : 0;
  box.Bind(wxEVT_CLOSE_WINDOW, [&box, closeAnswer](wxCloseEvent& e) {
    if (closeAnswer)
      box.EndModal(closeAnswer);
    else
      e.Veto();
  });
  box.Bind(wxEVT_CHAR_HOOK, [&box, closeAnswer](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE) {
      if (closeAnswer) box.EndModal(closeAnswer);
    } else {
      e.Skip();
    }
  });
  // Other processes find the box by its handle and press its buttons with WM_COMMAND.
  UiAttachWindowHandle(&box, L"#32770",
                       [&box, buttons, closeAnswer](UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
                         *result = 0;
                         int id = LOWORD(wParam);
                         if (message == WM_COMMAND && std::find(buttons.begin(), buttons.end(), id) != buttons.end()) {
                           box.EndModal(id);
                           return TRUE;
                         }
                         if (message == WM_CLOSE) {
                           if (closeAnswer) box.EndModal(closeAnswer);
                           return TRUE;
                         }
                         return FALSE;
                       });
  return box.ShowModal();
}

void LogUnshown(const MessageBoxRequest& request, int answer, const wchar_t* why) {
  UI_LOG(LOG_LEVEL_WARN, std::wstring(L"message box not shown (") + why + L"), answered " + std::to_wstring(answer) +
                             L": [" + request.caption + L"] " + request.text);
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
  }
  return {IDOK};
}

int MessageBoxDefaultAnswer(UINT type) {
  std::vector<int> buttons = MessageBoxButtons(type);
  size_t index = (type & MB_DEFMASK) >> 8;
  return buttons[index < buttons.size() ? index : 0];
}

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer) {
  std::lock_guard<std::mutex> guard(g_lock);
  std::swap(g_answerer, answerer);
  return answerer;
}

void SetUnattended(BOOL unattended) { g_unattended = unattended ? 1 : 0; }

BOOL IsUnattended() {
  int set = g_unattended;
  if (set >= 0) return set;
  const char* env = getenv("VL_UNATTENDED");
  return env && strcmp(env, "1") == 0;
}

int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) {
  MessageBoxRequest request{owner, text, caption, type};
  MessageBoxAnswerer answerer;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    answerer = g_answerer;
  }
  if (answerer) {
    int answer = answerer(request);
    if (answer) return answer;
  }
  int answer = MessageBoxDefaultAnswer(type);
  if (IsUnattended()) {
    LogUnshown(request, answer, L"unattended run");
    return answer;
  }
  if (!UiEnsureApp()) {
    LogUnshown(request, answer, L"no display");
    return answer;
  }
  if (!UiIsGuiThread()) {
    LogUnshown(request, answer, L"not the GUI thread");
    return answer;
  }
  return ShowBox(request);
}
