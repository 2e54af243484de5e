// The action view in a test frame against the local service: a module's rows with thumbnails
// and the screen pane, recorded steps handed over from another thread, rows dragged with the
// real pointer, deleting, copying and pasting between modules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/aui/auibook.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "client/common/config/config.h"
#include "client/common/controls/inplaceeditors.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/action/actiondoc.h"
#include "client/ide/vantrel/action/actionview.h"
#include "client/ide/vantrel/action/scripttemplate.h"
#include "client/ide/vantrel/action/steprecord.h"
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/caseviewhost.h"
#include "client/ide/vantrel/codeedit/scriptdlg.h"
#include "client/ide/vantrel/codeedit/stepclipboard.h"
#include "client/ide/vantrel/controls/objectview.h"
#include "client/ide/vantrel/dialogs/newitemdlgs.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/explorer/projectpane.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/panes/panes.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/reslib.h"
// After reslib.h: its accelerator key names are macros in input.h.
#include "platform/input/input.h"
#include "platform/ui/tests/uitest.h"
#include "platform/user/winuser.h"

namespace {

std::wstring NewModule(const char* name) {
  CJsonObjectText body;
  body.Add("project_id", "1").Add("parent_id", "0").Add("name", name).Add("type", "0").Add("position", "9");
  std::wstring reply;
  EXPECT_TRUE(CInterfManager::GetInstance()->PostData(MakeServerRequest("ADD_MODULE", body), reply));
  CServerReply parsed;
  EXPECT_TRUE(parsed.Judge(reply)) << WideToUtf8(reply);
  return JsonValueText(parsed.GetBody()["id"]);
}

// A recorded step whose pictures are in the program's cache: a plain colour each.
StepData RecordedStep(const std::string& folder, int n) {
  std::string bg = folder + "/cache/bg" + std::to_string(n) + ".png";
  std::string obj = folder + "/cache/obj" + std::to_string(n) + ".png";
  SaveImageFile(CPixelBitmap(320, 200, MakeArgb(255, 40 * n, 120, 200)), bg, "image/png");
  SaveImageFile(CPixelBitmap(60, 30, MakeArgb(255, 200, 30 * n, 0)), obj, "image/png");
  StepData step;
  step.name = L"edit\"" + std::to_wstring(n);
  step.className = L"WebEdit";
  step.methodName = L"Set";
  step.displayName = L"输入 " + std::to_wstring(n);
  step.params = L"C:\\dir" + std::to_wstring(n) + L"\r\nline two";
  step.bgImage = Utf8ToWide(bg);
  step.image = Utf8ToWide(obj);
  step.objectPath = L"Browser(\"b\").Page(\"p\").WebEdit(\"" + step.name + L"\").";
  step.objectXml =
      L"<Root version=\"6.0\"><Object class=\"Browser\" name=\"b\"><Object class=\"WebEdit\" name=\"edit&quot;" +
      std::to_wstring(n) + L"\"/></Object></Root>";
  step.thumbnail = CPixelBitmap(6, 3, MakeArgb(255, 0, 255, 0));
  return step;
}

std::vector<StepData> StoredSteps(const std::wstring& moduleId) {
  std::vector<StepData> steps;
  EXPECT_TRUE(CStepRequests(moduleId, "/nonexistent").GetModuleSteps(&steps));
  return steps;
}

class ActionView : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static CPrivateDisplay display;  // real keys and drags; ends its Xvfb when the program ends
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    AfxSetResourceHandle(LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en"));
  }
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return m_answer;
    });
    m_folder = MakeTempFolder();
    mkdir((m_folder + "/cache").c_str(), 0755);
    StepClipboard::Instance()->Clear();
  }
  void TearDown() override {
    for (wxFrame* frame : m_frames) frame->Destroy();
    UiTestPump(50);
    SetMessageBoxAnswerer(nullptr);
  }

  // A frame with the screen pane on the left and the view of a module on the right.
  CActionView* OpenView(const std::wstring& moduleId, const std::string& programFolder) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "action", wxPoint(0, 0), wxSize(1000, 520));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_pane = new CActiveScreenPane(frame);
    auto* document = new CActionDoc;
    m_documents.emplace_back(document);
    document->SetModuleId(moduleId);
    auto* view = new CActionView(frame, document, m_pane, programFolder);
    sizer->Add(m_pane, 1, wxEXPAND);
    sizer->Add(view, 2, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Layout();
    m_frames.push_back(frame);
    UiTestPump(200);
    return view;
  }

  // A module with `count` steps stored the way a recording stores them.
  std::wstring ModuleWithSteps(int count) {
    std::wstring module = NewModule("recorded");
    CStepRequests requests(module, m_folder);
    for (int n = 0; n < count; ++n) {
      StepData step = RecordedStep(m_folder, n);
      EXPECT_FALSE(requests.AddStep(&step).empty());
    }
    return module;
  }

  static std::vector<std::wstring> GridNames(CActionView* view) {
    std::vector<std::wstring> names;
    for (int row = 0; row < view->GetStepCount(); ++row) names.push_back(view->GetStep(row)->name);
    return names;
  }
  static std::vector<std::wstring> Names(const std::vector<StepData>& steps) {
    std::vector<std::wstring> names;
    for (const StepData& step : steps) names.push_back(step.name);
    return names;
  }

  CLocalService m_service{true};
  std::string m_folder;
  std::vector<std::wstring> m_boxes;
  int m_answer = IDYES;
  std::vector<wxFrame*> m_frames;
  std::vector<std::unique_ptr<CActionDoc>> m_documents;
  CActiveScreenPane* m_pane = nullptr;
};

TEST_F(ActionView, AModuleShowsItsStepsWithThumbnailsAndTheSelectedScreen) {
  std::wstring module = ModuleWithSteps(3);
  std::string fresh = MakeTempFolder();  // an empty cache: every picture is downloaded
  CActionView* view = OpenView(module, fresh);
  ASSERT_TRUE(view->LoadSteps());
  ASSERT_EQ(3, view->GetStepCount());
  CListCtrlCl* grid = view->GetGrid();
  EXPECT_EQ(50, grid->GetRowHeight());
  EXPECT_EQ(L"输入 1", grid->GetItemText(1, 0));
  EXPECT_EQ(L"C:\\dir1line two", grid->GetItemText(1, 1));
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(grid->HasItemPicture(row)) << row;
  EXPECT_EQ(60, view->GetStep(2)->thumbnail.Width());
  EXPECT_TRUE(grid->IsItemSelected(0));
  EXPECT_TRUE(m_pane->GetView()->HasImage());

  view->SetSize(1000, 400);
  UiTestPump(100);
  EXPECT_EQ(300, grid->GetColumnWidth(0));
  EXPECT_EQ(200, grid->GetColumnWidth(1));
  EXPECT_EQ(450, grid->GetColumnWidth(2));
  view->GetParent()->Layout();
  UiTestPump(300);
  EXPECT_TRUE(UiTestScreenshot(view->GetParent(), UiTestScreenshotPath("action_view_en")));

  // A step without a screen clears the pane; nothing of the step is lost.
  view->GetStep(1)->bgImage.clear();
  view->SelectStep(1);
  EXPECT_FALSE(m_pane->GetView()->HasImage());
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ActionView, TheHeaderSpeaksTheLanguageOfTheLibrary) {
  HINSTANCE english = AfxGetResourceHandle();
  AfxSetResourceHandle(LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "ch"));
  std::wstring module = ModuleWithSteps(2);
  CActionView* view = OpenView(module, m_folder);
  view->LoadSteps();
  UiTestPump(300);
  EXPECT_TRUE(UiTestScreenshot(view->GetParent(), UiTestScreenshotPath("action_view_ch")));
  AfxSetResourceHandle(english);
  EXPECT_EQ(2, view->GetStepCount());
}

TEST_F(ActionView, RecordedStepsFromAnotherThreadAreStoredInOrder) {
  std::wstring module = NewModule("recording");
  CActionView* view = OpenView(module, m_folder);
  HWND hwnd = view->GetSafeHwnd();
  ASSERT_NE(nullptr, hwnd);
  std::vector<StepData> recorded;
  for (int n = 0; n < 5; ++n) recorded.push_back(RecordedStep(m_folder, n));
  std::atomic<bool> done{false};
  std::vector<LRESULT> results;
  std::thread recorder([&] {
    for (int n = 0; n < 5; ++n)
      results.push_back(SendMessage(hwnd, WM_VL_ADDRECORDEDSTEP, n, reinterpret_cast<LPARAM>(&recorded[n])));
    results.push_back(SendMessage(hwnd, WM_VL_ADDRECORDEDSTEP, 5, 0));
    SendMessage(hwnd, WM_VL_RECORDFINISHED, 5, 0);
    done = true;
  });
  for (int i = 0; i < 600 && !done; ++i) UiTestPump(50);
  recorder.join();
  ASSERT_EQ(6u, results.size());
  EXPECT_EQ(-1, results[5]);  // no record
  ASSERT_EQ(5, view->GetStepCount());
  EXPECT_TRUE(view->GetGrid()->IsItemSelected(4));
  EXPECT_FALSE(view->GetGrid()->IsItemSelected(3));
  // The grid shows the record's own params; the service got them on one line.
  EXPECT_EQ(L"C:\\dir2\r\nline two", view->GetGrid()->GetItemText(2, 1));
  std::vector<StepData> stored = StoredSteps(module);
  ASSERT_EQ(5u, stored.size());
  EXPECT_EQ(GridNames(view), Names(stored));
  EXPECT_EQ(L"C:\\dir2line two", stored[2].params);
  EXPECT_EQ(L"edit\"2", stored[2].name);
  EXPECT_EQ(0u, stored[2].image.find(L"http://"));
  EXPECT_EQ(view->GetStep(2)->image, stored[2].image);  // the row keeps the uploaded reference
  EXPECT_TRUE(m_boxes.empty());

  // A module the service does not know refuses: one box, no row.
  CActionView* lost = OpenView(L"999999", m_folder);
  EXPECT_EQ(0, SendMessage(lost->GetSafeHwnd(), WM_VL_ADDRECORDEDSTEP, 0, reinterpret_cast<LPARAM>(&recorded[0])));
  EXPECT_EQ(0, lost->GetStepCount());
  EXPECT_EQ(1u, m_boxes.size());

  // A view closed while the recorder still sends: the send fails at once.
  HWND closed = lost->GetSafeHwnd();
  lost->GetParent()->Destroy();
  m_frames.pop_back();
  UiTestPump(100);
  std::thread late([&] {
    results.push_back(SendMessage(closed, WM_VL_ADDRECORDEDSTEP, 0, reinterpret_cast<LPARAM>(&recorded[0])));
  });
  late.join();
  EXPECT_EQ(0, results.back());
}

TEST_F(ActionView, DeletingClearingAndPastingKeepGridAndServiceInStep) {
  std::wstring source = ModuleWithSteps(4);
  CActionView* view = OpenView(source, m_folder);
  ASSERT_TRUE(view->LoadSteps());
  CListCtrlCl* grid = view->GetGrid();

  // Copy rows 0 and 1, then delete row 1: the copy of the deleted step goes with it.
  grid->ClearSelection();
  grid->SetItemSelected(0, true);
  grid->SetItemSelected(1, true);
  view->OnCommand(kCmdCopySteps);
  EXPECT_EQ(2, StepClipboard::Instance()->GetCount());
  grid->ClearSelection();
  grid->SetItemSelected(1, true);
  m_answer = IDNO;
  view->OnCommand(kCmdDeleteSteps);
  EXPECT_EQ(4, view->GetStepCount());
  m_answer = IDYES;
  view->OnCommand(kCmdDeleteSteps);
  EXPECT_EQ(3, view->GetStepCount());
  EXPECT_EQ(1, StepClipboard::Instance()->GetCount());
  std::vector<StepData> stored = StoredSteps(source);
  EXPECT_EQ(GridNames(view), Names(stored));

  // Paste into another module before its second row.
  std::wstring target = ModuleWithSteps(2);
  CActionView* other = OpenView(target, m_folder);
  ASSERT_TRUE(other->LoadSteps());
  other->GetGrid()->ClearSelection();
  other->GetGrid()->SetItemSelected(1, true);
  other->OnCommand(kCmdPasteSteps);
  ASSERT_EQ(3, other->GetStepCount());
  StepData* pasted = other->GetStep(1);
  EXPECT_EQ(38u, pasted->name.size()) << WideToUtf8(pasted->name);  // a fresh GUID
  EXPECT_NE(std::wstring::npos, pasted->objectPath.find(L"(\"" + pasted->name + L"\")"))
      << WideToUtf8(pasted->objectPath);
  EXPECT_EQ(std::wstring::npos, pasted->objectPath.find(L"edit\"0"));
  EXPECT_EQ(std::wstring::npos, pasted->objectPath.find(L"(\"b\")"));  // the root got a name of its own
  EXPECT_EQ(0u, pasted->image.find(L"http://"));
  stored = StoredSteps(target);
  EXPECT_EQ(GridNames(other), Names(stored));
  EXPECT_EQ(pasted->image, stored[1].image);
  std::wstring xml;
  ASSERT_TRUE(other->Requests().GetStepXML(pasted->stepId, &xml));
  EXPECT_NE(std::wstring::npos, xml.find(pasted->name)) << WideToUtf8(xml);
  // Its thumbnail is its own.
  ASSERT_FALSE(pasted->thumbnail.IsEmpty());
  pasted->thumbnail.SetPixel(0, 0, MakeArgb(255, 1, 2, 3));
  EXPECT_NE(MakeArgb(255, 1, 2, 3), view->GetStep(0)->thumbnail.GetPixel(0, 0));
  // The clipboard is spent.
  other->OnCommand(kCmdPasteSteps);
  EXPECT_EQ(3, other->GetStepCount());

  // Clear All asks, then empties grid and module.
  m_answer = IDNO;
  view->OnCommand(kCmdClearSteps);
  EXPECT_EQ(3, view->GetStepCount());
  m_answer = IDYES;
  view->OnCommand(kCmdClearSteps);
  EXPECT_EQ(0, view->GetStepCount());
  EXPECT_TRUE(StoredSteps(source).empty());
}

TEST_F(ActionView, RowsDraggedWithThePointerAreStoredInTheirNewOrder) {
  std::wstring module = ModuleWithSteps(5);
  CActionView* view = OpenView(module, m_folder);
  ASSERT_TRUE(view->LoadSteps());
  CListCtrlCl* grid = view->GetGrid();
  wxWindow* body = grid->GetBody();
  std::vector<std::wstring> before = GridNames(view);
  auto screenOf = [&](int row, int dy) {
    wxRect rect = grid->GetRowRect(row);
    return body->ClientToScreen(wxPoint(rect.x + 40, rect.y + rect.height / 2 + dy));
  };

  // A release under 30 pixels away moves nothing.
  wxPoint start = screenOf(4, 0);
  SetCursorPos(start.x, start.y);
  UiTestPump(100);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  UiTestPump(100);
  SetCursorPos(start.x, start.y - 12);
  UiTestPump(100);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(200);
  EXPECT_EQ(before, GridNames(view));

  // Row 4 onto row 1: a red line shows where it lands, then it stands second.
  SetCursorPos(start.x, start.y);
  UiTestPump(100);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  UiTestPump(100);
  wxPoint over = screenOf(1, 0);
  for (int step = 1; step <= 5; ++step) {
    SetCursorPos(start.x, start.y + (over.y - start.y) * step / 5);
    UiTestPump(60);
  }
  UiTestPump(200);
  std::string shot = UiTestScreenshotPath("action_view_drag");
  ASSERT_TRUE(UiTestScreenshot(body, shot));
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(shot, &picture));
  int red = 0;
  int lineY = grid->GetRowRect(1).y;
  for (int y = std::max(0, lineY - 2); y <= lineY + 2 && y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.GetPixel(x, y) == MakeArgb(255, 255, 0, 0)) ++red;
  EXPECT_GT(red, picture.Width() / 2);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(400);
  std::vector<std::wstring> after = {before[0], before[4], before[1], before[2], before[3]};
  EXPECT_EQ(after, GridNames(view));
  EXPECT_EQ(after, Names(StoredSteps(module)));
  EXPECT_TRUE(grid->IsItemSelected(1));
}

TEST_F(ActionView, ScriptStepsAreStoredAndObjectStepsLandAtTheMenuRow) {
  std::wstring module = ModuleWithSteps(2);
  CActionView* view = OpenView(module, m_folder);
  ASSERT_TRUE(view->LoadSteps());
  SaveImageFile(CPixelBitmap(16, 16, MakeArgb(255, 9, 9, 9)), m_folder + "/cache/script.png", "image/png");
  ASSERT_TRUE(
      view->AddScriptStep(L"<Root version=\"6.0\"><Object class=\"Script\" name=\"s1\" BgImage=\"script.png\" "
                          L"ObjImage=\"script.png\"/></Root>",
                          L"print('hi')"));
  ASSERT_EQ(3, view->GetStepCount());
  StepData* script = view->GetStep(2);
  EXPECT_EQ(L"脚本", view->GetGrid()->GetItemText(2, 0));
  std::wstring text;
  ASSERT_TRUE(view->Requests().GetStepScript(script->stepId, &text));
  EXPECT_EQ(L"print('hi')", text);
  EXPECT_FALSE(view->AddScriptStep(L"<Root/>", L"x"));

  std::wstring method, params;
  EXPECT_TRUE(CActionView::ParseStepText(L"Set(f(a), b)", &method, &params));
  EXPECT_EQ(L"Set", method);
  EXPECT_EQ(L"f(a), b", params);
  EXPECT_FALSE(CActionView::ParseStepText(L"Check", &method, &params));
  EXPECT_EQ(L"", method);

  ASSERT_TRUE(view->AddObjectStep(
      L"<Root><Object class=\"Browser\" name=\"b\"><Object class=\"WebButton\" name=\"ok\" ObjImage=\"script.png\"/>"
      L"</Object></Root>",
      L"SimuClick()"));
  ASSERT_EQ(4, view->GetStepCount());
  std::vector<StepData> stored = StoredSteps(module);
  EXPECT_EQ(GridNames(view), Names(stored));
  EXPECT_EQ(L"ok", stored[3].name);
  EXPECT_EQ(L"SimuClick", stored[3].methodName);
  ASSERT_TRUE(view->Requests().GetStepScript(stored[3].stepId, &text));
  EXPECT_EQ(L"Browser(\"b\").WebButton(\"ok\").", text);

  // Over row 1 the menu opens (Escape closes it): the next object step lands there.
  wxTimer escape;
  escape.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
  });
  escape.Start(300);
  wxRect row1 = view->GetGrid()->GetRowRect(1);
  view->ShowStepMenu(wxPoint(row1.x + 40, row1.y + row1.height / 2));
  UiTestPump(400);
  escape.Stop();
  EXPECT_EQ(1, view->GetMenuRow());
  ASSERT_TRUE(view->AddObjectStep(
      L"<Root><Object class=\"Browser\" name=\"b\"><Object class=\"WebButton\" name=\"row1\" ObjImage=\"script.png\"/>"
      L"</Object></Root>",
      L"SimuClick()"));
  EXPECT_EQ(L"row1", view->GetStep(1)->name);
  stored = StoredSteps(module);
  EXPECT_EQ(GridNames(view), Names(stored));

  // A changed method stores both names and the record's code name.
  std::wstring id = stored[0].stepId, name = L"模拟点击";
  SendMessage(view->GetSafeHwnd(), WM_VL_STEPMETHODCHANGED, reinterpret_cast<WPARAM>(&id),
              reinterpret_cast<LPARAM>(&name));
  EXPECT_EQ(L"SimuClick", view->GetStep(0)->methodName);
  EXPECT_EQ(L"SimuClick", StoredSteps(module)[0].methodName);
}

}  // namespace

namespace {

TEST_F(ActionView, ScriptStepsAreWrittenAndEditedInTheScriptDialog) {
  RegisterScintillaControl();
  std::wstring module = NewModule("scripts");
  CActionView* view = OpenView(module, m_folder);
  std::wstring shownTemplate;
  UiTestWhenShown("Insert Script", [&](wxTopLevelWindow* top) {
    auto* editor = dynamic_cast<wxStyledTextCtrl*>(top->FindWindow(332));
    ASSERT_NE(nullptr, editor);
    shownTemplate = editor->GetText().ToStdWstring();
    editor->SetText("print('first')\n");
    UiTestPress(top, IDOK);
  });
  view->OnCommand(kCmdInsertScript);
  EXPECT_EQ(NewScriptTemplate(), shownTemplate);
  ASSERT_EQ(1, view->GetStepCount());
  EXPECT_EQ(L"脚本", view->GetGrid()->GetItemText(0, 0));

  // A double click opens the stored script; OK stores the edited one.
  std::wstring shown;
  UiTestWhenShown("Insert Script", [&](wxTopLevelWindow* top) {
    auto* editor = dynamic_cast<wxStyledTextCtrl*>(top->FindWindow(332));
    shown = editor->GetText().ToStdWstring();
    editor->SetText("print('second')\n");
    UiTestPress(top, IDOK);
  });
  view->EditStep(0);
  EXPECT_EQ(L"print('first')\n", shown);
  std::wstring stored;
  ASSERT_TRUE(view->Requests().GetStepScript(view->GetStep(0)->stepId, &stored));
  EXPECT_EQ(L"print('second')\n", stored);

  // A step the service no longer has opens nothing; a cancelled new script stores nothing.
  ASSERT_TRUE(view->Requests().DeleteStep(view->GetStep(0)->stepId));
  view->EditStep(0);
  UiTestWhenShown("Insert Script", [&](wxTopLevelWindow* top) { UiTestPress(top, IDCANCEL); });
  view->OnCommand(kCmdInsertScript);
  EXPECT_EQ(1, view->GetStepCount());
  EXPECT_TRUE(StoredSteps(module).empty());
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ActionView, StepDetailsSwitchTheMethodAndTheServiceHearsOfItHoweverTheDialogCloses) {
  std::wstring module = NewModule("details");
  StepData click = RecordedStep(m_folder, 1);
  click.className = L"WebButton";
  click.methodName = L"SimuClick";
  click.displayName = L"模拟点击";
  ASSERT_FALSE(CStepRequests(module, m_folder).AddStep(&click).empty());
  CActionView* view = OpenView(module, m_folder);
  ASSERT_TRUE(view->LoadSteps());

  std::vector<std::wstring> offered;
  UiTestWhenShown("Procedure Settings", [&](wxTopLevelWindow* top) {
    auto* methods = dynamic_cast<wxComboBox*>(top->FindWindow(1012));
    ASSERT_NE(nullptr, methods);
    for (unsigned i = 0; i < methods->GetCount(); ++i) offered.push_back(methods->GetString(i).ToStdWstring());
    methods->SetStringSelection(L"模拟双击");
    UiTestPress(top, IDOK);
  });
  view->EditStep(0);
  EXPECT_NE(offered.end(), std::find(offered.begin(), offered.end(), L"模拟双击"));
  EXPECT_EQ(L"模拟双击", view->GetGrid()->GetItemText(0, 0));
  EXPECT_EQ(L"SimuDoubleClick", StoredSteps(module)[0].methodName);
  EXPECT_EQ(L"模拟双击", StoredSteps(module)[0].displayName);

  // Cancel keeps the record; the service is told the names it already holds.
  UiTestWhenShown("Procedure Settings", [&](wxTopLevelWindow* top) {
    dynamic_cast<wxComboBox*>(top->FindWindow(1012))->SetStringSelection(L"模拟点击");
    UiTestPress(top, IDCANCEL);
  });
  view->EditStep(0);
  EXPECT_EQ(L"模拟双击", view->GetGrid()->GetItemText(0, 0));
  EXPECT_EQ(L"SimuDoubleClick", StoredSteps(module)[0].methodName);

  // Without the plug-in the add commands store nothing and the frame comes back.
  view->OnCommand(kCmdAddOperation);
  view->OnCommand(kCmdAddCheckPoint);
  EXPECT_EQ(1, view->GetStepCount());
  EXPECT_EQ(1u, StoredSteps(module).size());
  EXPECT_TRUE(wxGetTopLevelParent(view)->IsShown());
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ActionView, ControlKeysCopyAndPasteTheSelection) {
  std::wstring module = ModuleWithSteps(2);
  CActionView* view = OpenView(module, m_folder);
  ASSERT_TRUE(view->LoadSteps());
  view->GetGrid()->GetBody()->SetFocus();
  UiTestPump(100);
  // Ctrl+A, then Ctrl+C; a plain "V" after Ctrl was released pastes nothing, Ctrl+V does.
  for (BYTE key : {BYTE('A'), BYTE('C')}) {
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    UiTestPump(150);
  }
  EXPECT_EQ(2, StepClipboard::Instance()->GetCount());
  keybd_event('V', 0, 0, 0);
  keybd_event('V', 0, KEYEVENTF_KEYUP, 0);
  UiTestPump(150);
  EXPECT_EQ(2, view->GetStepCount());
  view->GetGrid()->ClearSelection();
  keybd_event(VK_CONTROL, 0, 0, 0);
  keybd_event('V', 0, 0, 0);
  keybd_event('V', 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
  UiTestPump(400);
  EXPECT_EQ(4, view->GetStepCount());
  EXPECT_EQ(GridNames(view), Names(StoredSteps(module)));
  // The pasted pair keeps its order.
  EXPECT_EQ(view->GetStep(0)->params, view->GetStep(2)->params);
  EXPECT_EQ(view->GetStep(1)->params, view->GetStep(3)->params);
}

}  // namespace

namespace {

TEST_F(ActionView, TheMainFrameOpensOneTabPerModuleAndShowsTheScreenPaneForActions) {
  auto* main = new CMainFrame;
  ASSERT_TRUE(main->LoadFrame());
  main->Show();
  std::wstring first = ModuleWithSteps(2), second = ModuleWithSteps(1);
  CDocument* document = main->OpenActionDocument(first, L"Log in");
  ASSERT_NE(nullptr, document);
  EXPECT_EQ(document, main->OpenActionDocument(first, L"again"));  // found by its id
  EXPECT_EQ(1u, main->GetDocumentTabs()->GetPageCount());
  EXPECT_EQ(L"Log in", document->GetTitle());
  ASSERT_NE(nullptr, main->ActiveActionView());
  EXPECT_EQ(2, main->ActiveActionView()->GetStepCount());
  ASSERT_NE(nullptr, main->OpenActionDocument(second, L"Order"));
  EXPECT_EQ(2u, main->GetDocumentTabs()->GetPageCount());
  EXPECT_EQ(1, main->ActiveActionView()->GetStepCount());
  main->GetDocumentTabs()->SetSelection(0);  // back to the first: the pane is shown, cleared
  UiTestPump(300);
  EXPECT_EQ(2, main->ActiveActionView()->GetStepCount());
  EXPECT_TRUE(main->GetActiveScreenPane()->IsShownOnScreen());
  EXPECT_FALSE(main->GetActiveScreenPane()->GetView()->HasImage());
  EXPECT_TRUE(UiTestScreenshot(main, UiTestScreenshotPath("action_tabs_en")));
  main->Close(true);
  UiTestPump(100);
}

TEST_F(ActionView, RunOnAnOpenActionPlaysItAsAThrowAwayCaseThatGoesAgain) {
  CTestLog log;
  CVantrelApp::SetSession(L"1", L"demo", L"1");
  auto* main = new CMainFrame;
  ASSERT_TRUE(main->LoadFrame());
  main->Show();
  wxCommandEvent run(wxEVT_MENU, 18204);
  ASSERT_NE(nullptr, main->OpenActionDocument(NewModule("empty"), L"Empty"));
  main->ProcessWindowEvent(run);
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(L"Current module without recorded procedures, can't run！", m_boxes[0]);
  EXPECT_EQ(0, log.Count("ADD_CASE"));

  m_boxes.clear();
  ASSERT_NE(nullptr, main->OpenActionDocument(ModuleWithSteps(2), L"Log in"));
  main->ProcessWindowEvent(run);
  // The request names the throw-away case, which is gone again once the run call returned.
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(AfxLoadString(120), m_boxes[0]);  // no plug-in in this program
  EXPECT_EQ(1, log.Count("\"testnodes\""));
  std::wstring reply;
  ASSERT_TRUE(CInterfManager::GetInstance()->PostData(
      MakeServerRequest("GET_CASES", CJsonObjectText().Add("project_id", "1").Add("parent_id", "0")), reply));
  CServerReply cases;
  ASSERT_TRUE(cases.Judge(reply));
  for (const Json::Value& item : cases.GetBody()) EXPECT_NE("temp_case", item["name"].asString());
  main->Close(true);
  UiTestPump(100);
}

}  // namespace

namespace {

TEST_F(ActionView, ARefusedRenumberingShowsOneBoxAndTheStoredOrder) {
  std::wstring module = ModuleWithSteps(3);
  CActionView* view = OpenView(module, m_folder);
  ASSERT_TRUE(view->LoadSteps());
  // The second step goes behind the view's back: its position is refused, the others are stored.
  ASSERT_TRUE(view->Requests().DeleteStep(view->GetStep(1)->stepId));
  EXPECT_EQ(1, SendMessage(view->GetSafeHwnd(), WM_VL_RENUMBERSTEPS, 0, 0));
  EXPECT_EQ(1u, m_boxes.size());
  ASSERT_EQ(2, view->GetStepCount());  // reloaded
  EXPECT_EQ(GridNames(view), Names(StoredSteps(module)));
}

TEST_F(ActionView, ADropOverNoRowMovesNothingAndKeepsTheSelection) {
  std::wstring module = ModuleWithSteps(3);
  CActionView* view = OpenView(module, m_folder);
  ASSERT_TRUE(view->LoadSteps());
  CListCtrlCl* grid = view->GetGrid();
  wxWindow* body = grid->GetBody();
  std::vector<std::wstring> before = GridNames(view);
  wxRect first = grid->GetRowRect(0);
  wxPoint start = body->ClientToScreen(wxPoint(40, first.y + 25));
  wxPoint below = body->ClientToScreen(wxPoint(40, 3 * 50 + 80));  // under the last row
  SetCursorPos(start.x, start.y);
  UiTestPump(100);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  UiTestPump(100);
  for (int step = 1; step <= 4; ++step) {
    SetCursorPos(start.x, start.y + (below.y - start.y) * step / 4);
    UiTestPump(60);
  }
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(300);
  EXPECT_EQ(before, GridNames(view));
  EXPECT_EQ(std::vector<int>{0}, grid->GetSelectedItems());
  EXPECT_EQ(before, Names(StoredSteps(module)));
}

// Config.xml with one text replaced by another (the browser table).
void EditTestConfig(const std::string& from, const std::string& to) {
  const std::string path = TestProgramFolder() + "/Config/Config.xml";
  std::string text = ReadWholeFile(path);
  const size_t at = text.find(from);
  ASSERT_NE(std::string::npos, at) << from;
  WriteWholeFile(path, text.replace(at, from.size(), to));
  CConfig::FreeInstance();
}

TEST_F(ActionView, RecordWithoutItsBrowserSaysWhyAndNeverReachesThePlugin) {
  CTestLog log;
  auto* main = new CMainFrame;
  ASSERT_TRUE(main->LoadFrame());
  main->Show();
  ASSERT_NE(nullptr, main->OpenActionDocument(ModuleWithSteps(1), L"Log in"));
  wxCommandEvent record(wxEVT_MENU, 18203);
  EditTestConfig("path=\"/usr/bin/chromium\"", "path=\"/nowhere/chromium\"");
  main->ProcessWindowEvent(record);
  // Only the browser's box: the plug-in (missing in this program) is never asked.
  EXPECT_EQ(std::vector<std::wstring>{L"您要录制的浏览器未找到，请在设置中进行浏览器设置！"}, m_boxes);
  EXPECT_TRUE(main->IsShown());
  // No browser chosen at all: the log line, no box.
  m_boxes.clear();
  EditTestConfig("<BROWSER runtime=\"chrome.exe\">", "<BROWSERS runtime=\"chrome.exe\">");
  EditTestConfig("</BROWSER>", "</BROWSERS>");
  main->ProcessWindowEvent(record);
  EXPECT_TRUE(m_boxes.empty());
  EXPECT_EQ(1, log.Count("failed to get webbrowser file"));
  main->Close(true);
  UiTestPump(100);
}

TEST_F(ActionView, GoingToANodesModuleSelectsItInTheModuleTree) {
  CVantrelApp::SetSession(L"1", L"demo", L"1");
  const std::wstring module = NewModule("target");
  auto* main = new CMainFrame;
  ASSERT_TRUE(main->LoadFrame());
  main->Show();
  CModulePane* modules = main->GetModulePane();
  for (int i = 0; i < 100 && !modules->IsLoaded(); ++i) UiTestPump(100);
  ASSERT_TRUE(modules->IsLoaded());
  ASSERT_TRUE(CaseViewHost().locateModule);
  CaseViewHost().locateModule(module);
  const wxTreeItemId item = modules->FindItemById(module);
  ASSERT_TRUE(item.IsOk());
  EXPECT_EQ(item, modules->GetTree()->GetSelection());
  CaseViewHost().locateModule(L"987654");  // in no tree: nothing changes
  EXPECT_EQ(item, modules->GetTree()->GetSelection());
  main->Close(true);
  UiTestPump(100);
}

TEST_F(ActionView, AnActionDocumentsOwnedObjectGoesWithItsTab) {
  struct Owned : CParentDocument::IOwned {
    explicit Owned(bool* freed) : freed(freed) {}
    ~Owned() override { *freed = true; }
    bool* freed;
  };
  auto* main = new CMainFrame;
  ASSERT_TRUE(main->LoadFrame());
  main->Show();
  CDocument* document = main->OpenActionDocument(ModuleWithSteps(1), L"Log in");
  auto* parent = dynamic_cast<CParentDocument*>(document);
  ASSERT_NE(nullptr, parent);
  bool freed = false;
  parent->SetOwned(std::make_unique<Owned>(&freed));
  document->GetDocTemplate()->CloseDocument(document, TRUE);
  UiTestPump(100);
  EXPECT_TRUE(freed);
  main->Close(true);
  UiTestPump(100);
}

// A 40-step module: the pointer held at the grid's bottom edge scrolls it down, step 2 dropped
// on the last row's lower half becomes the last, and a release beside the press moves nothing.
TEST_F(ActionView, InALongModuleTheEdgeScrollsAndTheLastRowsLowerHalfAppends) {
  const std::wstring module = ModuleWithSteps(40);
  CActionView* view = OpenView(module, m_folder);
  ASSERT_TRUE(view->LoadSteps());
  CListCtrlCl* grid = view->GetGrid();
  wxWindow* body = grid->GetBody();
  const std::vector<std::wstring> before = GridNames(view);
  auto moveTo = [&](const wxPoint& bodyPoint) {
    const wxPoint at = body->ClientToScreen(bodyPoint);
    SetCursorPos(at.x, at.y);
    UiTestPump(50);
  };
  const wxRect second = grid->GetRowRect(2);
  moveTo(wxPoint(40, second.y + 25));
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  UiTestPump(60);
  moveTo(wxPoint(40, second.y + 60));
  const int edge = body->GetClientSize().y - 10;
  int top = -1;
  for (int i = 0; i < 80 && top != grid->HitTestRow(wxPoint(5, 5)); ++i) {
    top = grid->HitTestRow(wxPoint(5, 5));
    moveTo(wxPoint(40 + i % 2, edge));
  }
  EXPECT_GT(top, 30);
  const wxRect last = grid->GetRowRect(39);
  ASSERT_FALSE(last.IsEmpty());
  moveTo(wxPoint(40, last.y + last.height * 3 / 4));
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(400);
  std::vector<std::wstring> expected = before;
  expected.erase(expected.begin() + 2);
  expected.push_back(before[2]);
  EXPECT_EQ(expected, GridNames(view));
  EXPECT_EQ(expected, Names(StoredSteps(module)));

  // Released 100 pixels to the side, over the row above but only 20 pixels up: nothing moves.
  const wxRect row = grid->GetRowRect(grid->HitTestRow(wxPoint(5, 60)));
  moveTo(wxPoint(40, row.y + 10));
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  UiTestPump(60);
  moveTo(wxPoint(90, row.y));
  moveTo(wxPoint(140, row.y - 10));
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
  UiTestPump(300);
  EXPECT_EQ(expected, GridNames(view));
}

// A cell's choices: the click kinds open over the cell; Down and Enter store the one chosen.
TEST_F(ActionView, ACellsChoicesOpenOverItAndTheChosenMethodIsStored) {
  const std::wstring module = NewModule("choices");
  CStepRequests requests(module, m_folder);
  StepData click = RecordedStep(m_folder, 0);
  click.className = L"WebButton";
  click.methodName = L"SimuClick";
  click.displayName = L"模拟点击";
  StepData dialog = RecordedStep(m_folder, 1);
  dialog.className = L"WebDialog";
  for (StepData* step : {&click, &dialog}) ASSERT_FALSE(requests.AddStep(step).empty());
  CActionView* view = OpenView(module, m_folder);
  ASSERT_TRUE(view->LoadSteps());
  CListCtrlCl* grid = view->GetGrid();
  const std::wstring params = grid->GetItemText(0, 1);

  // No row, a column past the last, a column under 10 pixels: nothing opens.
  grid->ChooseCell(7, 1);
  grid->ChooseCell(0, 9);
  const int width = grid->GetColumnWidth(2);
  grid->SetColumnWidth(2, 8);
  grid->ChooseCell(0, 2);
  grid->SetColumnWidth(2, width);
  EXPECT_EQ(nullptr, CInPlaceCombo::GetInstance()->GetWindow());

  grid->ChooseCell(0, 1);
  wxOwnerDrawnComboBox* combo = CInPlaceCombo::GetInstance()->GetWindow();
  ASSERT_NE(nullptr, combo);
  EXPECT_EQ(4u, combo->GetCount());
  EXPECT_EQ(-1, combo->GetSelection());  // on the cell's text: the parameters are no choice
  const wxRect cell = grid->GetCellRect(0, 1);
  EXPECT_EQ(cell.GetPosition(), combo->GetPosition());
  EXPECT_EQ(cell.width, combo->GetSize().x);
  UiTestPump(100);
  EXPECT_TRUE(UiTestScreenshot(view, UiTestScreenshotPath("action_view_cell_choice")));
  combo->SetFocus();
  UiTestPump(50);
  keybd_event(VK_DOWN, 0, 0, 0);
  keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
  UiTestPump(100);
  keybd_event(VK_RETURN, 0, 0, 0);
  keybd_event(VK_RETURN, 0, KEYEVENTF_KEYUP, 0);
  UiTestPump(300);
  EXPECT_EQ(nullptr, CInPlaceCombo::GetInstance()->GetWindow());
  EXPECT_EQ(L"Js点击", grid->GetItemText(0, 0));  // Down: the first choice
  EXPECT_EQ(params, grid->GetItemText(0, 1));
  const std::vector<StepData> stored = StoredSteps(module);
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(L"JsClick", stored[0].methodName);
  EXPECT_EQ(L"Js点击", stored[0].displayName);

  // A dialog's step offers its own method alone.
  grid->ChooseCell(1, 1);
  combo = CInPlaceCombo::GetInstance()->GetWindow();
  ASSERT_NE(nullptr, combo);
  EXPECT_EQ(1u, combo->GetCount());
  CInPlaceCombo::GetInstance()->EndEdit(true);
  UiTestPump(100);
  CInPlaceCombo::DeleteInstance();
  EXPECT_TRUE(m_boxes.empty());
}

// New Case: with a case open both choices, Case chosen first, and Test Flow adds a flow to that
// case; Case makes a case in the tree. With an action open only Case.
TEST_F(ActionView, NewCaseOffersATestFlowOnlyWithACaseOpen) {
  CVantrelApp::SetSession(L"1", L"demo", L"1");
  CJsonObjectText body;
  body.Add("project_id", "1").Add("parent_id", "0").Add("name", "opened").Add("type", "1").Add("position", "99");
  std::wstring reply;
  ASSERT_TRUE(CInterfManager::GetInstance()->PostData(MakeServerRequest("ADD_CASE", body), reply));
  CServerReply added;
  ASSERT_TRUE(added.Judge(reply));
  const std::wstring caseId = JsonValueText(added.GetBody()["id"]);
  auto* main = new CMainFrame;
  ASSERT_TRUE(main->LoadFrame());
  main->Show();
  for (int i = 0; i < 100 && !main->GetProjectPane()->IsLoaded(); ++i) UiTestPump(100);
  CCaseView* view = main->OpenCaseDocument(caseId, L"opened");
  ASSERT_NE(nullptr, view);
  const int flows = view->GetFlowCount();
  struct SShown {
    bool caseEnabled = false, flowEnabled = false;
    int choice = -1;
  };
  // Runs New Case; `choose` presses a choice (or none) and OK with `name`.
  auto newCase = [&](int choose, const wchar_t* name) {
    SShown shown;
    UiTestWhenShown(L"新建", [&](wxTopLevelWindow* top) {
      auto* dialog = dynamic_cast<CNewTestDlg*>(top);
      shown.caseEnabled = dialog->GetDlgItem(1002)->IsEnabled();
      shown.flowEnabled = dialog->GetDlgItem(1003)->IsEnabled();
      shown.choice = dialog->GetChoice();
      if (choose >= 0) UiTestPress(top, choose == CNewTestDlg::kCase ? 1002 : 1003);
      dialog->SetDlgItemText(33700, name);
      UiTestPress(top, 1);
    });
    main->OnNewCase();
    UiTestPump(200);
    return shown;
  };
  SShown both = newCase(CNewTestDlg::kTestFlow, L"second flow");
  EXPECT_TRUE(both.caseEnabled && both.flowEnabled);
  EXPECT_EQ(CNewTestDlg::kCase, both.choice);
  EXPECT_EQ(flows + 1, view->GetFlowCount());
  newCase(-1, L"made by new");  // Case, as chosen
  EXPECT_EQ(flows + 1, view->GetFlowCount());
  bool made = false;
  ASSERT_TRUE(CInterfManager::GetInstance()->PostData(
      MakeServerRequest("GET_CASES", CJsonObjectText().Add("project_id", "1").Add("parent_id", "0")), reply));
  CServerReply cases;
  ASSERT_TRUE(cases.Judge(reply));
  for (const Json::Value& item : cases.GetBody()) made = made || item["name"].asString() == "made by new";
  EXPECT_TRUE(made);

  ASSERT_NE(nullptr, main->OpenActionDocument(ModuleWithSteps(1), L"Log in"));
  SShown caseOnly = newCase(-1, L"only a case");
  EXPECT_TRUE(caseOnly.caseEnabled);
  EXPECT_FALSE(caseOnly.flowEnabled);
  main->Close(true);
  UiTestPump(100);
}

}  // namespace
