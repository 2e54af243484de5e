// Dialogs built from templates, message boxes and folder pickers on a real display (Xvfb).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <climits>
#include <thread>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/generic/stattextg.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "platform/ui/app.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/folderpicker.h"
#include "platform/ui/module.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/tests/uitest.h"
#include "platform/ui/uilog.h"
#include "platform/ui/windowmap.h"
#include "platform/user/winuser.h"

namespace {

std::vector<std::wstring> g_log;
void CaptureLog(int level, const std::wstring& text, const char*, int) { g_log.push_back(text); }

class Gui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(UiEnsureApp());
    ASSERT_TRUE(AfxLoadLanguageLibrary("Sample", "en"));
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    SetUnattended(FALSE);
  }
};

}  // namespace

// The toolkit started without probing OpenGL (no GL driver in the process), and the programs
// started from here inherit no GDK_GL of ours.
TEST_F(Gui, TheToolkitStartsWithoutOpenGlAndLeavesTheEnvironmentAsItWas) {
  EXPECT_EQ(nullptr, getenv("GDK_GL"));
  EXPECT_EQ(nullptr, dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NOLOAD));
}

// Windows whose template is missing: none opens; the lookup logs once, naming library,
// kind and id (without a library nothing is looked up).
static void OpenMissingTemplates() {
  g_log.clear();
  UiLogWriter previous = SetUiLogWriter(&CaptureLog);
  CDialog missing(AfxGetResourceHandle(), 4242);
  EXPECT_EQ(missing.DoModal(), -1);
  CDialog noLibrary(nullptr, 100);
  EXPECT_EQ(noLibrary.DoModal(), -1);
  SetUiLogWriter(previous);
  EXPECT_EQ(g_log, std::vector<std::wstring>{L"SampleEn: no dialog 4242"});
}

// The lookup's ERROR line fails the test that opens such a window (caught here, to show it).
TEST_F(Gui, AWindowAskingForAMissingTemplateFailsItsTest) {
  EXPECT_NONFATAL_FAILURE(OpenMissingTemplates(), "missing resource: SampleEn: no dialog 4242");
}

TEST_F(Gui, BuildsEveryControlAtItsPlaceWithItsId) {
  CDialog dlg(AfxGetResourceHandle(), 100);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetTitle(), "Sample");
  EXPECT_NE(dlg.GetDlgItem<wxTextCtrl>(1001), nullptr);
  EXPECT_NE(dlg.GetDlgItem<wxCheckBox>(1002), nullptr);
  EXPECT_NE(dlg.GetDlgItem<wxRadioButton>(1003), nullptr);
  EXPECT_NE(dlg.GetDlgItem<wxComboBox>(1005), nullptr);
  EXPECT_NE(dlg.GetDlgItem<wxButton>(1), nullptr);
  EXPECT_EQ(dlg.GetDlgItem(1007)->GetName(), "Scintilla");  // custom class without a factory
  EXPECT_EQ(dlg.GetDlgItem(1002)->GetName(), "Button");
  EXPECT_EQ(dlg.GetDlgItem(99), nullptr);
  EXPECT_EQ(dlg.GetDlgItemText(2), L"Cancel");

  // Dialog units follow the template font: OK at (86, 82) du, 50 x 14 du.
  wxSize base = DialogBaseUnits(&dlg, TemplateFont(dlg.Template()));
  wxRect ok = dlg.GetDlgItem(1)->GetRect();
  EXPECT_EQ(ok.x, (86 * base.x + 2) / 4);
  EXPECT_EQ(ok.y, (82 * base.y + 4) / 8);
  EXPECT_EQ(ok.width, (50 * base.x + 2) / 4);
  EXPECT_EQ(dlg.GetClientSize(), wxSize((200 * base.x + 2) / 4, (100 * base.y + 4) / 8));
  // Tab order is template order.
  EXPECT_EQ(dlg.GetDlgItem(1001)->GetNextSibling(), dlg.GetDlgItem(1002));
}

TEST_F(Gui, ButtonsEscapeAndBoundCommandsEndTheDialog) {
  struct Case {
    const char* what;
    std::function<void(CDialog*)> act;
    int result;
  } cases[] = {
      {"OK", [](CDialog* d) { UiTestPress(d, IDOK); }, IDOK},
      {"Cancel", [](CDialog* d) { UiTestPress(d, IDCANCEL); }, IDCANCEL},
      {"Escape",
       [](CDialog* d) {
         wxKeyEvent key(wxEVT_CHAR_HOOK);
         key.m_keyCode = WXK_ESCAPE;
         key.SetEventObject(d);
         d->GetEventHandler()->ProcessEvent(key);
       },
       IDCANCEL},
      {"close box", [](CDialog* d) { d->Close(); }, IDCANCEL},
      {"bound command", [](CDialog* d) { UiTestPress(d, 1002); }, 77},
  };
  for (const auto& c : cases) {
    CDialog dlg(AfxGetResourceHandle(), 100);
    dlg.OnCommand(1002, [&dlg] { dlg.EndDialog(77); });
    UiTestWhenShown("Sample", [&](wxTopLevelWindow*) { c.act(&dlg); });
    EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
  }
}

TEST_F(Gui, EndingInOnInitDialog) {
  struct Early : CDialog {
    Early() : CDialog(AfxGetResourceHandle(), 100) {}
    BOOL OnInitDialog() override {
      EndDialog(IDCANCEL);
      return TRUE;
    }
  } early;
  EXPECT_EQ(early.DoModal(), IDCANCEL);
  EXPECT_FALSE(early.IsShown());
}

TEST_F(Gui, ChildTemplateAndCustomControlFactory) {
  RegisterCustomControl("Scintilla", [](wxWindow* parent, const DialogControlTemplate& c, const wxRect& r) {
    return new wxTextCtrl(parent, c.id, "editor", r.GetPosition(), r.GetSize(), wxTE_MULTILINE);
  });
  wxFrame frame(nullptr, wxID_ANY, "host");
  CChildDialog page(AfxGetResourceHandle(), 101);
  ASSERT_TRUE(page.Create(&frame));
  auto* list = dynamic_cast<wxListCtrl*>(page.GetDlgItem(1201));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->HasFlag(wxLC_REPORT) && list->HasFlag(wxLC_NO_HEADER));
  CDialog dlg(AfxGetResourceHandle(), 100);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.GetDlgItemText(1007), L"editor");
  RegisterCustomControl("Scintilla", nullptr);
}

// A label longer than its box wraps inside it, at spaces or, in a text without them,
// between characters.
TEST_F(Gui, ALongLabelWrapsInsideItsBoxInEachLanguage) {
  wxFrame frame(nullptr, wxID_ANY, "host");
  for (const char* language : {"en", "jp"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(AfxLoadLanguageLibrary("Sample", language));
    CChildDialog page(AfxGetResourceHandle(), 102);
    ASSERT_TRUE(page.Create(&frame));
    auto* label = dynamic_cast<wxGenericStaticText*>(page.GetDlgItem(1010));
    ASSERT_NE(label, nullptr);
    wxClientDC dc(label);
    dc.SetFont(label->GetFont());
    const wxArrayString lines = wxSplit(label->GetLabel(), '\n', '\0');
    EXPECT_GT(lines.size(), 1u);
    for (const wxString& line : lines) EXPECT_LE(dc.GetTextExtent(line).x, label->GetSize().x) << line;
  }
  ASSERT_TRUE(AfxLoadLanguageLibrary("Sample", "en"));
}

TEST_F(Gui, TemplateFacesMapOntoInstalledFaces) {
  wxString cjk = MapFontFace(L"宋体", 134);
  EXPECT_FALSE(cjk.empty());
  EXPECT_EQ(MapFontFace(L"MS Gothic", 134), cjk);
  EXPECT_EQ(MapFontFace(L"微软雅黑", 1), cjk);
  EXPECT_NE(MapFontFace(L"MS Shell Dlg", 1), cjk);
  EXPECT_FALSE(MapFontFace(L"Tahoma", 0).empty());
}

TEST_F(Gui, MenusAndPicturesFromTheLibrary) {
  MenuTemplate m;
  ASSERT_TRUE(LoadMenuTemplate(AfxGetResourceHandle(), 200, &m));
  std::unique_ptr<wxMenu> popup(BuildPopupMenu(m, 0));
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->GetMenuItemCount(), 3u);
  EXPECT_EQ(popup->FindItem(301) != nullptr, true);
  EXPECT_EQ(BuildPopupMenu(m, 1), nullptr);  // a plain item is no pop-up
  wxImage image = LoadResourceImage(AfxGetResourceHandle(), 300);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetSize(), wxSize(32, 32));
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(LoadResourceImage(AfxGetResourceHandle(), 301).IsOk()), "no bitmap 301");
}

// Command ids past 32767 (the IDE's node and step menus use them) make items without a
// toolkit assertion, and keep their own id.
TEST_F(Gui, MenuItemsWithHighCommandIdsAreMadeWithoutAssertions) {
  g_log.clear();
  UiLogWriter previous = SetUiLogWriter(&CaptureLog);
  wxMenu menu;
  for (int id : {301, SHRT_MAX, 33129, 65535}) menu.Append(NewMenuItem(&menu, id, "item"));
  SetUiLogWriter(previous);
  EXPECT_EQ(g_log, std::vector<std::wstring>{});
  for (int id : {301, SHRT_MAX, 33129, 65535}) EXPECT_NE(menu.FindItem(id), nullptr) << id;
}

TEST_F(Gui, MessageBoxShowsTheTypeButtonsAndAnswersThePressedOne) {
  struct Case {
    UINT type;
    std::vector<int> buttons;
    int press;
  } cases[] = {
      {MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK},
      {MB_YESNO | MB_ICONWARNING, {IDYES, IDNO}, IDNO},
      {MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDYES},
      {MB_ABORTRETRYIGNORE | MB_ICONERROR, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
  };
  for (const auto& c : cases) {
    std::vector<int> seen;
    UiTestWhenShown("Caption", [&](wxTopLevelWindow* box) {
      for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
        if (box->FindWindow(id)) seen.push_back(id);
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(UiTestText(box, 0xFFFF), L"Line 1\nLine 2");
      UiTestPress(box, c.press);
    });
    EXPECT_EQ(MessageBox(nullptr, L"Line 1\nLine 2", L"Caption", c.type), c.press);
    std::vector<int> expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
  }
}

// A short message under a long title: the box grows so that its whole title shows.
TEST_F(Gui, MessageBoxIsAsWideAsItsTitle) {
  const wxString title = L"Vantrel: the test flow could not be stored on the service";
  int width = 0, needed = 0;
  UiTestWhenShown(title, [&](wxTopLevelWindow* box) {
    wxFont bold = box->GetFont().Bold();
    box->GetTextExtent(title, &needed, nullptr, nullptr, nullptr, &bold);
    width = box->GetClientSize().x;
    UiTestScreenshot(box, UiTestScreenshotPath("msgbox-long-title"));
    UiTestPress(box, IDOK);
  });
  EXPECT_EQ(MessageBox(nullptr, L"Saved?", title.ToStdWstring(), MB_OK), IDOK);
  EXPECT_GT(needed, 0);
  EXPECT_GE(width, needed + 48);
}

TEST_F(Gui, MessageBoxAnsweredByTestsOrLoggedWhenUnattended) {
  MessageBoxRequest asked;
  SetMessageBoxAnswerer([&](const MessageBoxRequest& r) {
    asked = r;
    return IDNO;
  });
  EXPECT_EQ(AfxMessageBox(1, MB_YESNO), IDNO);  // string 1 of the library
  EXPECT_EQ(asked.text, L"Sample");
  EXPECT_EQ(asked.type, MB_YESNO);
  SetMessageBoxAnswerer(nullptr);

  SetUnattended(TRUE);
  g_log.clear();
  UiLogWriter previous = SetUiLogWriter(&CaptureLog);
  EXPECT_EQ(MessageBox(nullptr, L"Delete?", L"Vantrel", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBox(nullptr, L"Saved", L"", MB_OK), IDOK);
  SetUiLogWriter(previous);
  ASSERT_EQ(g_log.size(), 2u);
  EXPECT_EQ(g_log[0], L"message box not shown (unattended run), answered 7: [Vantrel] Delete?");
}

TEST_F(Gui, MessageBoxOffTheGuiThreadDoesNotBlock) {
  int answer = 0;
  std::thread worker([&] { answer = MessageBox(nullptr, L"from a worker", L"", MB_OKCANCEL | MB_DEFBUTTON2); });
  worker.join();
  EXPECT_EQ(answer, IDCANCEL);
}

TEST_F(Gui, DefaultAnswers) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {{MB_OK, IDOK},
               {MB_OKCANCEL, IDOK},
               {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
               {MB_YESNO | MB_DEFBUTTON2, IDNO},
               {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
               {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY},  // no third button: the first
               {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE}};
  for (const auto& c : cases) EXPECT_EQ(MessageBoxDefaultAnswer(c.type), c.answer) << c.type;
}

TEST_F(Gui, FolderPickerAnsweredOrCancelledWhenUnattended) {
  SetFolderPickerAnswerer([](const std::wstring& title, const std::wstring& start) { return start + L"/" + title; });
  EXPECT_EQ(ShowFolderPicker(nullptr, L"pick", L"/tmp"), L"/tmp/pick");
  SetFolderPickerAnswerer(nullptr);
  SetUnattended(TRUE);
  EXPECT_EQ(ShowFolderPicker(nullptr, L"pick", L"/tmp"), L"");
}

TEST_F(Gui, ScreenshotShowsTheDialog) {
  CDialog dlg(AfxGetResourceHandle(), 100);
  std::string path = UiTestScreenshotPath("sample-dialog");
  bool saved = false;
  UiTestWhenShown("Sample", [&](wxTopLevelWindow* w) {
    saved = UiTestScreenshot(w, path);
    UiTestPress(w, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_TRUE(saved);
  wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(shot.IsOk());
  EXPECT_EQ(shot.GetSize(), dlg.GetScreenRect().GetSize());
}

TEST_F(Gui, MessagesFromAnotherProcessReachAModalDialog) {
  CDialog dlg(AfxGetResourceHandle(), 100);
  WPARAM sum = 0;
  dlg.OnMessage(WM_USER + 7, [&sum](WPARAM w, LPARAM l) -> LRESULT {
    sum = w + static_cast<WPARAM>(l);
    return 42;
  });
  ASSERT_TRUE(dlg.Create());
  ASSERT_NE(dlg.GetSafeHwnd(), nullptr);
  EXPECT_EQ(UiWindowFromHandle(dlg.GetSafeHwnd()), &dlg);
  const std::string peer = VL_BINARY_DIR "/tests/ui_peer";
  int sent = -1, posted = -1;
  UiTestWhenShown("Sample", [&](wxTopLevelWindow*) {
    // The other process waits in SendMessage while this thread runs the modal loop.
    sent = UiTestRunProcess({peer, "send", "Sample", std::to_string(WM_USER + 7), "5", "6", "42"});
    // The OK command, as the IDE's windows post it to end a dialog.
    posted = UiTestRunProcess({peer, "post", "Sample", std::to_string(WM_COMMAND), std::to_string(IDOK), "0"});
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(sum, 11u);
}

TEST_F(Gui, AModalDialogOpenedByAMessageStillGetsMessages) {
  // The dialog's loop runs inside the pump that handles the opening message: what
  // another process sends and posts to the dialog meanwhile must still be served.
  auto* opener = new wxFrame(nullptr, wxID_ANY, "Opener");
  const std::string peer = VL_BINARY_DIR "/tests/ui_peer";
  int result = 0, sent = -1, posted = -1;
  WPARAM sum = 0;
  HWND hwnd = UiAttachWindowHandle(opener, L"VlTestOpener", [&](UINT message, WPARAM, LPARAM, LRESULT*) -> BOOL {
    if (message != WM_USER + 8) return FALSE;
    CDialog dlg(AfxGetResourceHandle(), 100);
    dlg.OnMessage(WM_USER + 7, [&sum](WPARAM w, LPARAM l) -> LRESULT {
      sum = w + static_cast<WPARAM>(l);
      return 42;
    });
    UiTestWhenShown("Sample", [&](wxTopLevelWindow*) {
      sent = UiTestRunProcess({peer, "send", "Sample", std::to_string(WM_USER + 7), "5", "6", "42"});
      posted = UiTestRunProcess({peer, "post", "Sample", std::to_string(WM_COMMAND), std::to_string(IDOK), "0"});
    });
    result = dlg.DoModal();
    return TRUE;
  });
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(PostMessage(hwnd, WM_USER + 8, 0, 0));
  for (int i = 0; i < 300 && result == 0; ++i) UiTestPump(100);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(sum, 11u);
  opener->Destroy();
}

TEST_F(Gui, AChildPanelWithItsControlHandleTakesMessagesThroughItsHandler) {
  // A view panel gets its control handle when it is made; the program's handler then answers
  // on that same handle (the IDE's step list takes the recorded steps so).
  ASSERT_TRUE(UiStartMessagePump());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Panel host");
  frame->Show();
  UiTestPump(200);
  auto* panel = new wxPanel(frame, wxID_ANY);
  UiTestPump(200);
  const HWND control = UiHandleOfWindow(panel);
  ASSERT_NE(control, nullptr);
  std::vector<WPARAM> taken;
  HWND hwnd = UiAttachWindowHandle(panel, L"VlTestView", [&](UINT message, WPARAM w, LPARAM, LRESULT* r) -> BOOL {
    if (message != 1182) return FALSE;
    taken.push_back(w);
    *r = 7;
    return TRUE;
  });
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(hwnd, control);
  EXPECT_EQ(SendMessage(hwnd, 1182, 3, 0), 7);
  EXPECT_EQ(taken, (std::vector<WPARAM>{3}));
  frame->Destroy();
  UiTestPump(100);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Gui, AnotherProcessPressesAMessageBoxButton) {
  int pressed = -1;
  UiTestWhenShown("Question", [&](wxTopLevelWindow*) {
    pressed = UiTestRunProcess(
        {VL_BINARY_DIR "/tests/ui_peer", "post", "Question", std::to_string(WM_COMMAND), std::to_string(IDNO), "0"});
  });
  EXPECT_EQ(MessageBox(nullptr, L"Go on?", L"Question", MB_YESNO), IDNO);
  EXPECT_EQ(pressed, 0);
}

// A frame hidden right after it was shown, before the server's word that it was mapped came
// back: that late word leaves it hidden, in the handle table and on the screen, and the next
// Show() shows it again.
TEST_F(Gui, AFrameHiddenBeforeItsMapArrivesStaysHiddenAndShowsAgain) {
  ASSERT_TRUE(UiStartMessagePump());
  auto mapped =
      reinterpret_cast<int (*)(void*)>(dlsym(dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD), "gtk_widget_get_mapped"));
  ASSERT_NE(mapped, nullptr);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "Shown and hidden at once");
  HWND hwnd = UiAttachWindowHandle(frame, L"VlTestFrame", nullptr);
  ASSERT_NE(hwnd, nullptr);
  frame->Show();
  frame->Hide();
  UiTestPump(300);
  EXPECT_FALSE(frame->IsShown());
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_FALSE(mapped(frame->GetHandle()));
  frame->Show();
  UiTestPump(300);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(mapped(frame->GetHandle()));
  frame->Destroy();
  UiTestPump(100);
}
