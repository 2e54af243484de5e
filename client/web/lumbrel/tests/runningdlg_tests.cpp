// The running dialog on a display of its own, playing the demo case's flow against the local service
// with a run module that stands in for the test objects: the step rows of each module, the
// statuses the interpreter posts, the stop question and the run's failure.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <json/reader.h>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/controls/listctrlcl.h"
#include "client/common/file/cachedpicture.h"
#include "client/common/file/fileutil.h"
#include "client/common/interfmanager/intercommon.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/text/urlcodec.h"
#include "client/hook/hookmanager.h"
#include "client/hook/testing/hookenv.h"
#include "client/web/lumbrel/dialog/runningdlg.h"
#include "client/web/lumbrel/listctrl/thumbnail.h"
#include "client/web/lumbrel/record/tindraldlg.h"
#include "client/web/lumbrel/run/runmessages.h"
#include "client/web/lumbrel/run/runningmanager.h"
#include "client/web/lumbrel/run/tests/standinobjects.h"
#include "client/web/webcommon/ie/iebrowsercommon.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/input/capture.h"
#include "platform/input/input.h"
#include "platform/input/testing/private_display.h"
#include "platform/input/vkcodes.h"
#include "platform/mshtml/testing/fixture_sites.h"
#include "platform/mshtml/tests/mshtml_fixture.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/tests/uitest.h"

namespace {

// Node behaviours from behaviour.json: "wait" writes the file "waiting" and holds the node
// until the file "go" appears, "fail" raises a NameError, "notfound" ends with the error of
// an object not found; others end normally.
const char* kRunModule =
    "import json, os, sys, time\n"
    "_node = sys.argv[1].split(',')[4]\n"
    "_here = os.path.dirname(os.path.abspath(__file__))\n"
    "_do = json.load(open(os.path.join(_here, 'behaviour.json'))).get(_node)\n"
    "print('node', _node, flush=True)\n"
    "if _do == 'wait':\n"
    "    open(os.path.join(_here, 'waiting'), 'w').close()\n"
    "    while not os.path.exists(os.path.join(_here, 'go')): time.sleep(0.05)\n"
    "if _do == 'notfound':\n"
    "    print(\"_ctypes.COMError: (-2147446536, None, ('ObjectNotFound', 'IEElementAction', None, 0, None))\")\n"
    "    sys.exit(1)\n"
    "if _do == 'fail': no_such_name\n" VL_STANDIN_TEST_OBJECTS;

// The cell as the screen shows it; empty when it is not shown.
CPixelBitmap CellPixels(CListCtrlCl* list, int row, int column) {
  const wxRect cell = list->GetCellRect(row, column);
  CPixelBitmap shot;
  if (cell.IsEmpty()) return shot;
  const wxPoint origin = list->GetBody()->ClientToScreen(cell.GetTopLeft());
  CaptureScreenRect(RECT{origin.x, origin.y, origin.x + cell.width, origin.y + cell.height}, &shot);
  return shot;
}

// How many pixels of the cell, as the screen shows it, are of the colour `match` accepts.
int CountPixels(CListCtrlCl* list, int row, int column, const std::function<bool(int r, int g, int b)>& match) {
  const CPixelBitmap shot = CellPixels(list, row, column);
  if (shot.IsEmpty()) return -1;
  int count = 0;
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const ARGB p = shot.GetPixel(x, y);
      count += match((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff) ? 1 : 0;
    }
  return count;
}

bool SamePixels(const CPixelBitmap& a, const CPixelBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  return true;
}

bool Red(int r, int g, int b) { return r > 150 && r > g + 80 && r > b + 80; }
bool Green(int r, int g, int b) { return g > 100 && r < g - 40 && b < g - 40; }
bool NotWhite(int r, int g, int b) { return r < 200 || g < 200 || b < 200; }
bool NotBackground(int r, int g, int b) { return NotWhite(r, g, b) && !(r == 135 && g == 206 && b == 255); }

// A hot key pressed anywhere on the display, and the moment it takes to act.
void PressAltWith(BYTE vk) {
  keybd_event(VK_MENU, 0, 0, 0);
  keybd_event(vk, 0, 0, 0);
  keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
  keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
  UiTestPump(300);
}

// Icon `index` of a 32 x 32 icon strip of the language library, pure red see-through.
wxImage StripIcon(UINT strip, int index) {
  wxImage icon = LoadResourceImage(AfxGetResourceHandle(), strip).GetSubImage(wxRect(32 * index, 0, 32, 32));
  icon.SetMaskColour(255, 0, 0);
  return icon;
}

// The icon somewhere on the control as the screen shows it: its every opaque pixel exactly,
// and no pure red where it is see-through.
bool ShowsIcon(wxWindow* control, const wxImage& icon) {
  CPixelBitmap shot;
  const wxRect at = control ? control->GetScreenRect() : wxRect();
  if (at.IsEmpty() || !icon.IsOk() ||
      !CaptureScreenRect(RECT{at.x, at.y, at.GetRight() + 1, at.GetBottom() + 1}, &shot))
    return false;
  for (int oy = 0; oy + icon.GetHeight() <= shot.Height(); ++oy)
    for (int ox = 0; ox + icon.GetWidth() <= shot.Width(); ++ox) {
      bool same = true;
      for (int y = 0; y < icon.GetHeight() && same; ++y)
        for (int x = 0; x < icon.GetWidth() && same; ++x) {
          const ARGB p = shot.GetPixel(ox + x, oy + y);
          const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
          same = icon.IsTransparent(x, y)
                     ? !(r == 255 && g == 0 && b == 0)
                     : r == icon.GetRed(x, y) && g == icon.GetGreen(x, y) && b == icon.GetBlue(x, y);
        }
      if (same) return true;
    }
  return false;
}

// Each control of the window with an id stands inside its client area, each of `ids` is
// there, and each of `buttons` shows the text the library gives its command.
void ExpectControlsInside(wxWindow* top, const std::vector<int>& ids, const std::vector<int>& buttons) {
  const wxRect inside(wxPoint(0, 0), top->GetClientSize());
  for (wxWindow* control : top->GetChildren())
    if (control->IsShown() && control->GetId() > 0)
      EXPECT_TRUE(inside.Contains(control->GetRect())) << "control " << control->GetId() << " outside its window";
  for (int id : ids) EXPECT_NE(nullptr, top->FindWindow(id)) << "control " << id;
  for (int command : buttons) {
    EXPECT_FALSE(UiTestText(top, command).empty()) << "button " << command;
    EXPECT_EQ(AfxLoadString(command), UiTestText(top, command)) << "button " << command;
  }
}

class RunningDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A runtime folder of its own before any window: the stand-in's launchers of this
    // program are the only ones its browser list sees.
    ASSERT_TRUE(MshtmlTestRuntime().ok());
    // A display of its own: the hot keys are grabbed display-wide.
    static CPrivateDisplay display;  // ends its Xvfb when the program ends
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "en"));
  }
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
    CRunConfig::FreeInstance();
    ASSERT_TRUE(CRunConfig::GetInstance()->Load(L"1"));
    m_folder = MakeTempFolder();
    WriteWholeFile(m_folder + "/run.py", kRunModule);
    CRunningManager::GetInstance()->SetScriptFolder(m_folder);
    CRunningManager::GetInstance()->SetRunIds(L"1", L"u1");
    std::vector<std::wstring> flows;
    ASSERT_TRUE(GetCaseFlowIds(L"2", flows));  // the demo case
    ASSERT_TRUE(GetFlowNodeIds(flows.at(0), m_nodes));
    m_flow = WideToUtf8(flows[0]);
    CRunThread requester;
    std::wstring module;
    ASSERT_TRUE(requester.GetModuleID(m_nodes.at(0), module));
    ASSERT_TRUE(requester.GetSteps(module, m_firstSteps));
    ASSERT_EQ(8u, m_firstSteps.size());
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    CRunConfig::FreeInstance();
  }

  void Behave(const std::map<size_t, std::string>& behaviour) {
    std::string json = "{";
    for (const auto& [index, what] : behaviour)
      json += (json.size() > 1 ? "," : "") + ("\"" + WideToUtf8(m_nodes.at(index)) + "\":\"" + what + "\"");
    WriteWholeFile(m_folder + "/behaviour.json", json + "}");
  }

  std::wstring Request() const {
    std::string list;
    for (const std::wstring& n : m_nodes) list += (list.empty() ? "" : ",") + WideToUtf8(n);
    return Utf8ToWide(
        R"({"project_id":"1","run_id":"9","user_id":"u1","runcases":[{"testcase":2,"testflows":[{"testflow":)" +
        m_flow + R"(,"testnodes":[)" + list + "]}]}]}");
  }

  // Runs `body` on the GUI thread once the dialog's first module shows its rows.
  void WhenRowsShown(std::function<void(CRunningDlg*, CListCtrlCl*)> body) {
    UiTestWhenShown("", [body](wxTopLevelWindow* top) {
      auto* dlg = dynamic_cast<CRunningDlg*>(top);
      ASSERT_NE(nullptr, dlg);
      auto* list = dynamic_cast<CListCtrlCl*>(dlg->GetDlgItem(IDC_STEP_LIST));
      ASSERT_NE(nullptr, list);
      for (int i = 0; i < 400 && list->GetItemCount() == 0; ++i) UiTestPump(25);
      body(dlg, list);
    });
  }

  CTestLog m_log;
  CLocalService m_service{true};
  std::string m_folder, m_flow;
  std::vector<std::wstring> m_nodes;
  std::vector<StepData> m_firstSteps;
};

TEST_F(RunningDialog, ShowsTheModuleStepsAndTheStatusesThenEndsWithTheRun) {
  Behave({{0, "wait"}});
  std::vector<std::wstring> questions;
  SetMessageBoxAnswerer([&](const MessageBoxRequest& r) {
    questions.push_back(r.text);
    return IDNO;
  });
  std::vector<std::wstring> methods, results, suspendCaptions;
  std::vector<bool> listShown;
  std::vector<wxPoint> docked;
  std::wstring status, title;
  WhenRowsShown([&](CRunningDlg* dlg, CListCtrlCl* list) {
    for (int row = 0; row < list->GetItemCount(); ++row) methods.push_back(list->GetItemText(row, 0));
    // The module's name follows its steps (1206, then 1205): give it the moment it may need.
    for (int i = 0; i < 100 && UiTestText(dlg, IDC_STATUS_TEXT) != L"当前运行：Log in"; ++i) UiTestPump(20);
    status = UiTestText(dlg, IDC_STATUS_TEXT);
    title = dlg->GetTitle().ToStdWstring();
    // The interpreter posts each step's status by its step id.
    auto wire = [](EStepStatus s) { return static_cast<LPARAM>(s); };
    const struct {
      size_t step;
      LPARAM status;
    } posts[] = {{0, wire(EStepStatus::Started)},
                 {0, wire(EStepStatus::Done)},
                 {1, wire(EStepStatus::Failed)},
                 {2, 7},  // no status
                 {3, wire(EStepStatus::Started)}};
    for (const auto& p : posts)
      PostMessage(dlg->GetSafeHwnd(), WM_SET_RUNNING_STATUS, std::stoul(m_firstSteps[p.step].stepId), p.status);
    // No such step: ignored.
    PostMessage(dlg->GetSafeHwnd(), WM_SET_RUNNING_STATUS, 999999, wire(EStepStatus::Done));
    UiTestPump(300);
    for (int row = 0; row < 4; ++row) results.push_back(list->GetItemText(row, 3));
    EXPECT_TRUE(list->GetSelectedItems().empty());  // the unknown step left no selection
    UiTestScreenshot(dlg, UiTestScreenshotPath("lumbrel-running-dialog"));
    // The plain list of the plug-in: no header, 50-pixel rows.
    EXPECT_EQ(0, list->GetHeaderHeight());
    EXPECT_EQ(0, list->ScreenToClient(list->GetBody()->GetScreenPosition()).y);
    EXPECT_EQ(50, list->GetCellRect(0, 0).height);
    // As drawn: the tick is green, the cross red, the animation something that moves on while
    // the run plays, status 7 nothing.
    list->EnsureVisible(0);
    UiTestPump(100);
    EXPECT_GT(CountPixels(list, 0, 3, Green), 10);
    EXPECT_GT(CountPixels(list, 1, 3, Red), 10);
    EXPECT_EQ(0, CountPixels(list, 0, 3, Red));
    EXPECT_EQ(0, CountPixels(list, 2, 3, NotBackground));
    EXPECT_GT(CountPixels(list, 3, 3, NotBackground), 10);
    const CPixelBitmap frame = CellPixels(list, 3, 3);
    bool moved = false;
    for (int i = 0; i < 20 && !moved; ++i) {
      UiTestPump(50);
      moved = !SamePixels(frame, CellPixels(list, 3, 3));
    }
    EXPECT_TRUE(moved);
    // The hot keys, pressed anywhere on the display.
    PressAltWith(VK_F9);
    suspendCaptions.push_back(UiTestText(dlg, ID_RUN_SUSPEND));
    PressAltWith(VK_F9);
    suspendCaptions.push_back(UiTestText(dlg, ID_RUN_SUSPEND));
    PressAltWith(VK_F10);
    listShown.push_back(list->IsShown());
    PressAltWith(VK_F10);
    listShown.push_back(list->IsShown());
    PressAltWith(VK_F8);  // the stop question, answered No
    // Docking flips the window between the screen's top and bottom right corners.
    for (int i = 0; i < 2; ++i) {
      SendMessage(dlg->GetSafeHwnd(), WM_DOCK_RUNNING_DLG, 0, 0);
      UiTestPump(100);
      docked.push_back(dlg->GetRect().GetTopRight() + wxPoint(1, 0));
    }
    // Escape asks; No lets the run go on.
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = WXK_ESCAPE;
    dlg->GetEventHandler()->ProcessEvent(key);
    UiTestPump(200);
    EXPECT_TRUE(dlg->IsShown());
    // An IDCANCEL from anyone but the ended run thread asks too.
    PostMessage(dlg->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
    UiTestPump(200);
    EXPECT_TRUE(dlg->IsShown());
    WriteWholeFile(m_folder + "/go", "");
  });
  CRunningDlg dlg;
  dlg.SetRunJson(Request());
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ("", dlg.RunFailure());

  std::vector<std::wstring> expected;
  for (const StepData& s : m_firstSteps) expected.push_back(s.displayName);
  EXPECT_EQ(expected, methods);
  EXPECT_EQ(L"当前运行：Log in", status);
  EXPECT_EQ(L"chrome.exe回放", title);
  EXPECT_EQ((std::vector<std::wstring>{L"1", L"3", L"7", L"0"}), results);  // drawn as pictures
  EXPECT_EQ((std::vector<std::wstring>{L"恢复(Alt+F9)", L"暂停(Alt+F9)"}), suspendCaptions);
  EXPECT_EQ((std::vector<bool>{false, true}), listShown);
  ASSERT_EQ(2u, docked.size());
  EXPECT_EQ(wxPoint(1280, 0), docked[0]);
  EXPECT_EQ(1280, docked[1].x);
  EXPECT_GT(docked[1].y, 512);
  EXPECT_EQ(std::vector<std::wstring>(3, L"The automation test is running, sure to stop？"), questions);
}

TEST_F(RunningDialog, StopAnsweredYesEndsTheRunAndTheDialog) {
  Behave({{0, "wait"}});
  SetMessageBoxAnswerer([](const MessageBoxRequest&) { return IDYES; });
  WhenRowsShown([](CRunningDlg* dlg, CListCtrlCl*) { UiTestPress(dlg, ID_RUN_STOP); });
  CRunningDlg dlg;
  dlg.SetRunJson(Request());
  EXPECT_EQ(IDCANCEL, dlg.DoModal());  // without "go": only the stop ends the waiting node
  EXPECT_EQ("", dlg.RunFailure());
}

TEST_F(RunningDialog, ARunThatEndsEarlyShowsWhy) {
  struct Case {
    const char* what;
    std::wstring request;  // empty: the demo flow
    std::map<size_t, std::string> behaviour;
    const char* reason;
  } cases[] = {
      {"a NameError in the second node", L"", {{1, "fail"}}, "NameError"},
      {"a request without nodes", L"{\"project_id\":\"1\",\"run_id\":\"1\",\"runcases\":[]}", {}, "node"},
      {"a request that does not parse", L"{", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Behave(c.behaviour);
    std::vector<std::wstring> boxes;
    SetMessageBoxAnswerer([&](const MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    CRunningDlg dlg;
    dlg.SetRunJson(c.request.empty() ? Request() : c.request);
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_NE(std::string::npos, dlg.RunFailure().find(c.reason)) << dlg.RunFailure();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(Utf8ToWide(dlg.RunFailure()), boxes[0]);
  }
}

// Error handling 2: a node whose object was not found closes every stand-in browser (its
// tabs and a dialog that holds one included) before the next case starts.
TEST_F(RunningDialog, AnObjectNotFoundClosesTheStandInBrowsersBeforeTheNextCase) {
  WriteTestConfig(m_service.BaseUrl(), "error_handling=\"1\"", "error_handling=\"2\"");
  ASSERT_TRUE(CRunConfig::GetInstance()->Load(L"1"));
  setenv("VL_IE_HEADLESS", "1", 1);
  CFixtureSite site;
  site.Page("index.html",
            "<html><head><title>Start</title></head><body>"
            "<a id='more' href='/other.html' target='_blank'>more</a></body></html>");
  site.Page("other.html", "<html><head><title>Other</title></head><body>other</body></html>");
  CIEBrowserCommon ie;
  CComPtr<IWebBrowser2> browser;
  ASSERT_TRUE(
      ie.Open(Utf8ToWide(std::string(VL_STAGE_DIR) + "/iexplore"), Utf8ToWide(site.Url("index.html")), L"", &browser));
  CComPtr<IDispatch> dispatch;
  browser->get_Document(&dispatch);
  CComPtr<IHTMLElement> link = ElementById(dispatch, L"more");
  ASSERT_TRUE(link);
  link->click();
  ASSERT_TRUE(WaitFor([] { return vl_mshtml::ListLauncherTabs().size() == 2; }));
  CComQIPtr<IHTMLDocument2> document(dispatch);
  CComPtr<IHTMLWindow2> window;
  document->get_parentWindow(&window);
  CComVariant ignored;
  ASSERT_EQ(S_OK, window->execScript(CComBSTR(L"setTimeout(function() { confirm('held?'); }, 100)"),
                                     CComBSTR(L"JScript"), &ignored));
  ASSERT_TRUE(WaitFor([] { return FindWindow(L"#32770", nullptr) != nullptr; }));
  window.Release();
  document.Release();
  link.Release();
  dispatch.Release();
  browser.Release();

  // The first node of the first case does not find its object; the second case plays
  // another node, which waits.
  Behave({{0, "notfound"}, {1, "wait"}});
  const std::string flow = m_flow, first = WideToUtf8(m_nodes.at(0)), second = WideToUtf8(m_nodes.at(1));
  const std::wstring request = Utf8ToWide(
      R"({"project_id":"1","run_id":"9","user_id":"u1","runcases":[{"testcase":2,"testflows":[{"testflow":)" + flow +
      R"(,"testnodes":[)" + first + "," + second + R"(]}]},{"testcase":3,"testflows":[{"testflow":)" + flow +
      R"(,"testnodes":[)" + second + "]}]}]}");
  size_t tabsWhenNextCaseStarted = 99;
  UiTestWhenShown("", [&](wxTopLevelWindow*) {
    for (int i = 0; i < 1200 && !std::filesystem::exists(m_folder + "/waiting"); ++i) UiTestPump(25);
    tabsWhenNextCaseStarted = vl_mshtml::ListLauncherTabs().size();
    WriteWholeFile(m_folder + "/go", "");
  });
  CRunningDlg dlg;
  dlg.SetRunJson(request);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ("", dlg.RunFailure());
  EXPECT_EQ(0u, tabsWhenNextCaseStarted);
  EXPECT_TRUE(WaitFor([] { return vl_mshtml::ListLauncherTabs().empty(); }, 5));
  unsetenv("VL_IE_HEADLESS");
}

TEST(StepThumbnail, TheCacheNameIsTheAddresssLastSegmentOnly) {
  const struct {
    const wchar_t* address;
    const wchar_t* name;
  } cases[] = {
      {L"http://127.0.0.1:8/files/a1.png", L"a1.png"},
      {L"C:\\shots\\b.jpg", L"b.jpg"},
      {L"http://h/x\\..\\..\\up/c.png", L"c.png"},  // both separators count
      {L"http://h/files/", L""},
      {L"http://h/files/..", L""},
      {L".", L""},
      {L"plain.png", L"plain.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.name, CachedPictureName(c.address)) << WideToUtf8(c.address);
  // Only web addresses are downloaded: a local path that is not in the cache gives nothing.
  wxImage picture;
  EXPECT_FALSE(LoadThumbnail(L"/etc/hostname", MakeTempFolder(), picture));
}

TEST_F(RunningDialog, EachStepRowShowsItsObjectsPicture) {
  // The first step's picture: a red rectangle uploaded to the service; the second step's
  // address ends in "..", which names no cache file.
  const std::string png = m_folder + "/object.png";
  wxImage red(30, 20);
  red.SetRGB(wxRect(0, 0, 30, 20), 255, 0, 0);
  ASSERT_TRUE(red.SaveFile(png, wxBITMAP_TYPE_PNG));
  std::wstring uploaded;
  ASSERT_TRUE(CInterfManager::GetInstance()->UploadFile(Utf8ToWide(png), uploaded));
  Json::Value file;
  std::istringstream reply(WideToUtf8(uploaded));
  ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), reply, &file, nullptr)) << reply.str();
  const std::wstring address = Utf8ToWide(file["file"].asString());
  const std::string cached = ThisModuleFolder() + "/cache/" + WideToUtf8(CachedPictureName(address));
  unlink(cached.c_str());
  CRunThread requester;
  for (const auto& [step, image] : {std::pair<size_t, std::wstring>{0, address}, {1, L"http://127.0.0.1:9/files/.."}}) {
    std::wstring xml, object, method, params, reply;
    ASSERT_TRUE(requester.GetStepXML(m_firstSteps[step].stepId, xml));
    ASSERT_TRUE(requester.GetStepScript(m_firstSteps[step].stepId, object, method, params));
    CInterfManager::GetInstance()->PostData(
        MakeServerRequest("UPDATE_OBJECT_STEP", CJsonObjectText()
                                                    .Add("step_id", m_firstSteps[step].stepId)
                                                    .Add("xml", UrlEncodeText(xml))
                                                    .Add("object", UrlEncodeText(object))
                                                    .Add("image", UrlEncodeText(image))
                                                    .Add("bg_image", "")),
        reply);
    ASSERT_NE(std::wstring::npos, reply.find(L"\"code\":0")) << WideToUtf8(reply);
  }

  Behave({{0, "wait"}});
  int redInRow0 = -1, redInRow1 = -1, pictureOfRow1 = 0;
  WhenRowsShown([&](CRunningDlg* dlg, CListCtrlCl* list) {
    UiTestPump(200);
    redInRow0 = CountPixels(list, 0, 2, Red);
    redInRow1 = CountPixels(list, 1, 2, Red);
    pictureOfRow1 = list->HasItemPicture(1);
    UiTestScreenshot(dlg, UiTestScreenshotPath("lumbrel-running-dialog-thumbnails"));
    WriteWholeFile(m_folder + "/go", "");
  });
  CRunningDlg dlg;
  dlg.SetRunJson(Request());
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ("", dlg.RunFailure());
  EXPECT_EQ(30 * 20, redInRow0);  // the whole picture, at its own size
  EXPECT_EQ(0, redInRow1);
  EXPECT_EQ(0, pictureOfRow1);
  EXPECT_TRUE(CFileUtil::IsFileExist(Utf8ToWide(cached)));  // kept for the next run
}

// A real press on the status line, dragged by (100, 50): the window goes along by as much.
// Dragged on the list, it stays where it is.
TEST_F(RunningDialog, ThePointerPressedOnTheStatusLineMovesTheWindow) {
  Behave({{0, "wait"}});
  wxPoint before, afterStatus, afterList;
  WhenRowsShown([&](CRunningDlg* dlg, CListCtrlCl* list) {
    auto drag = [](const wxPoint& from, const wxPoint& by) {
      SetCursorPos(from.x, from.y);
      UiTestPump(100);
      mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
      UiTestPump(60);
      for (int step = 1; step <= 5; ++step) {
        SetCursorPos(from.x + by.x * step / 5, from.y + by.y * step / 5);
        UiTestPump(40);
      }
      mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
      UiTestPump(150);
    };
    UiTestPump(200);
    before = dlg->GetPosition();
    wxWindow* status = dlg->GetDlgItem(IDC_STATUS_TEXT);
    ASSERT_NE(nullptr, status);
    drag(status->GetScreenRect().GetLeftTop() + wxPoint(20, status->GetSize().y / 2), wxPoint(-100, -50));
    afterStatus = dlg->GetPosition();
    UiTestScreenshot(dlg, UiTestScreenshotPath("lumbrel-running-dialog-moved"));
    drag(list->GetBody()->GetScreenRect().GetLeftTop() + wxPoint(30, 20), wxPoint(-100, -50));
    afterList = dlg->GetPosition();
    WriteWholeFile(m_folder + "/go", "");
  });
  CRunningDlg dlg;
  dlg.SetRunJson(Request());
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(before + wxPoint(-100, -50), afterStatus);
  EXPECT_EQ(afterStatus, afterList);
}

TEST_F(RunningDialog, TheRunHookTakesOverTheHotKeysUntilItIsStopped) {
  CHookManager::SetHostFolder(VL_STAGE_DIR);
  CRecordingWindow ide(L"XTPMainFrame", L"Vantrel");  // the hook host watches the IDE's window
  Behave({{0, "wait"}});
  bool hooking = false, hiddenOnce = false, shownAgain = false, stopped = false;
  WhenRowsShown([&](CRunningDlg* dlg, CListCtrlCl* list) {
    SendMessage(dlg->GetSafeHwnd(), WM_START_RUN_HOOK, 0, 0);
    hooking = CHookManager::GetInstance()->IsHooking() && FindHookHost();
    // Alt+F10 through the hook alone: the list is hidden once, not hidden and shown again.
    auto altF10 = [] {
      keybd_event(VK_MENU, 0, 0, 0);
      keybd_event(VK_F10, 0, 0, 0);
      keybd_event(VK_F10, 0, KEYEVENTF_KEYUP, 0);
      keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    };
    // The host sets its hooks on a thread of its own after it answers: press until one comes through.
    for (int i = 0; i < 20 && list->IsShown(); ++i) {
      altF10();
      UiTestPump(250);
    }
    UiTestPump(300);
    hiddenOnce = !list->IsShown();
    SendMessage(dlg->GetSafeHwnd(), WM_STOP_RUN_HOOK, 0, 0);
    stopped = WaitForNoHookHost(5000) && !CHookManager::GetInstance()->IsHooking();
    altF10();  // the dialog's own hot key again
    UiTestPump(300);
    shownAgain = list->IsShown();
    SendMessage(dlg->GetSafeHwnd(), WM_START_RUN_HOOK, 0, 0);  // left running: the dialog's end stops it
    WriteWholeFile(m_folder + "/go", "");
  });
  CRunningDlg dlg;
  dlg.SetRunJson(Request());
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_TRUE(hooking);
  EXPECT_TRUE(hiddenOnce);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(shownAgain);
  EXPECT_TRUE(WaitForNoHookHost(5000));
  delete CHookManager::GetInstance();
}

// The running window's toolbar in every language: pause, stop and hide icons with the
// library's captions under them; Alt+F9 turns pause into play and back, Alt+F10 hide into
// show and back.
TEST_F(RunningDialog, TheToolbarShowsItsIconsAndSuspendAndHideSwitchThem) {
  SetMessageBoxAnswerer([](const MessageBoxRequest&) { return IDYES; });
  for (const char* language : {"en", "jp", "ch"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", language));
    Behave({{0, "wait"}});
    const wxImage pause = StripIcon(IDB_RUN_ICONS, 0), play = StripIcon(IDB_RUN_ICONS, 1),
                  stop = StripIcon(IDB_RUN_ICONS, 2), hide = StripIcon(IDB_RUN_ICONS, 3),
                  show = StripIcon(IDB_RUN_ICONS, 4);
    std::vector<std::wstring> captions;
    WhenRowsShown([&](CRunningDlg* dlg, CListCtrlCl*) {
      UiTestPump(200);
      ExpectControlsInside(dlg, {IDC_STEP_LIST, IDC_STATUS_TEXT}, {ID_RUN_SUSPEND, ID_RUN_STOP, ID_RUN_MINI});
      wxWindow* suspend = dlg->FindWindow(ID_RUN_SUSPEND);
      wxWindow* mini = dlg->FindWindow(ID_RUN_MINI);
      // The bar over the status text, the status text over the list.
      EXPECT_LE(suspend->GetRect().GetBottom(), dlg->GetDlgItem(IDC_STATUS_TEXT)->GetPosition().y);
      EXPECT_TRUE(ShowsIcon(suspend, pause));
      EXPECT_TRUE(ShowsIcon(dlg->FindWindow(ID_RUN_STOP), stop));
      EXPECT_TRUE(ShowsIcon(mini, hide));
      UiTestScreenshot(dlg, UiTestScreenshotPath(std::string("lumbrel-1018-") + language));
      PressAltWith(VK_F9);
      EXPECT_TRUE(ShowsIcon(suspend, play));
      EXPECT_FALSE(ShowsIcon(suspend, pause));
      captions.push_back(UiTestText(dlg, ID_RUN_SUSPEND));
      UiTestScreenshot(dlg, UiTestScreenshotPath(std::string("lumbrel-1018-suspended-") + language));
      PressAltWith(VK_F9);
      EXPECT_TRUE(ShowsIcon(suspend, pause));
      captions.push_back(UiTestText(dlg, ID_RUN_SUSPEND));
      PressAltWith(VK_F10);
      EXPECT_TRUE(ShowsIcon(mini, show));
      captions.push_back(UiTestText(dlg, ID_RUN_MINI));
      ExpectControlsInside(dlg, {}, {ID_RUN_STOP});
      UiTestScreenshot(dlg, UiTestScreenshotPath(std::string("lumbrel-1018-small-") + language));
      PressAltWith(VK_F10);
      EXPECT_TRUE(ShowsIcon(mini, hide));
      UiTestPress(dlg, ID_RUN_STOP);  // answered Yes
    });
    CRunningDlg dlg;
    dlg.SetRunJson(Request());
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ((std::vector<std::wstring>{L"恢复(Alt+F9)", L"暂停(Alt+F9)", L"显示(Alt+F10)"}), captions);
  }
  ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "en"));
}

// The recording window's toolbar in every language: stop, add steps, add checkpoints and
// delete with their icons and the library's captions; without a test browser no recorder
// starts, the add and delete tools are greyed, and Stop still ends the window.
TEST_F(RunningDialog, TheRecordingWindowsToolbarShowsItsIconsInEveryLanguage) {
  std::filesystem::create_directories(TestProgramFolder() + "/Config");
  for (const char* language : {"en", "jp", "ch"}) {
    SCOPED_TRACE(language);
    WriteWholeFile(
        TestProgramFolder() + "/Config/Config.xml",
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><RC language=\"") + language + "\"/></root>");
    CConfig::FreeInstance();
    ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", language));
    bool shown = false;
    UiTestWhenShown("", [&](wxTopLevelWindow* top) {
      auto* dialog = dynamic_cast<CTindralDlg*>(top);
      ASSERT_NE(nullptr, dialog);
      for (int i = 0; i < 200 && dialog->Mask().GetText() != AfxLoadString(IDS_NO_RECORDER); ++i) UiTestPump(25);
      UiTestPump(200);
      shown = true;
      const std::vector<int> tools{ID_RECORD_STOP, ID_RECORD_ADD_STEP, ID_RECORD_ADD_CHECK, ID_RECORD_DELETE};
      ExpectControlsInside(top, {IDC_RECORD_STEP_LIST}, tools);
      EXPECT_LE(top->FindWindow(ID_RECORD_STOP)->GetRect().GetBottom(),
                top->FindWindow(IDC_RECORD_STEP_LIST)->GetPosition().y);
      EXPECT_TRUE(ShowsIcon(top->FindWindow(ID_RECORD_STOP), StripIcon(IDB_RECORD_ICONS, 0)));
      for (size_t i = 1; i < tools.size(); ++i) {
        EXPECT_FALSE(top->FindWindow(tools[i])->IsEnabled()) << tools[i];
        // Greyed: the icon's own colours are not shown.
        EXPECT_FALSE(ShowsIcon(top->FindWindow(tools[i]), StripIcon(IDB_RECORD_ICONS, int(i)))) << tools[i];
      }
      UiTestScreenshot(top, UiTestScreenshotPath(std::string("lumbrel-1000-") + language));
      // Enabled, each shows its icon.
      for (size_t i = 1; i < tools.size(); ++i) top->FindWindow(tools[i])->Enable();
      UiTestPump(200);
      for (size_t i = 1; i < tools.size(); ++i)
        EXPECT_TRUE(ShowsIcon(top->FindWindow(tools[i]), StripIcon(IDB_RECORD_ICONS, int(i)))) << tools[i];
      UiTestPress(top, ID_RECORD_STOP);
    });
    CTindralDlg dialog;
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(shown);
  }
  ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "en"));
}

}  // namespace
