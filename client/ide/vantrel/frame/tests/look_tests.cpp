// The main frame as a user sees it, in each size class and language: a screen of each class's
// size (one process each, as the toolkit takes one display per process) shows the frame with a
// module open whose steps hold a 200-character URL and a long description. Each is saved as
// build/screenshots/ide-frame-<class>-<lang>.png; the toolbar, panes and grid stand inside the
// frame with their texts, and the URL ends in "…" inside its cell.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/aui/auibar.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "client/common/controls/listctrlcl.h"
#include "client/common/controls/testing/cellpixels.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/asktestservice.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/action/actionview.h"
#include "client/ide/vantrel/action/steprequests.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/explorer/projectpane.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/tests/uitest.h"

extern char** environ;

namespace {

const char kScreenVariable[] = "VL_LOOK_SCREEN";

struct SScreen {
  const char* size;  // as the child reads it
  const char* sizeClass;
};
const SScreen kScreens[] = {{"1920x1080", "large"}, {"1366x768", "medium"}, {"800x600", "small"}};

std::wstring LongUrl() {
  std::wstring url = L"http://127.0.0.1:18893/demo/login?";
  while (url.size() < 200) url += L"field=value&";
  url.resize(200);
  return url;
}

// The frame in each size class, each in a process of its own on a screen of that size.
TEST(FrameLook, EverySizeClassShowsTheFrameWithItsTextsInside) {
  for (const SScreen& screen : kScreens) {
    SCOPED_TRACE(screen.size);
    // The child's screenshots show that it ran its test (a filter matching none passes too).
    std::vector<std::string> shots;
    for (const char* language : {"en", "jp", "ch"}) {
      shots.push_back(UiTestScreenshotPath(std::string("ide-frame-") + screen.sizeClass + "-" + language));
      unlink(shots.back().c_str());
    }
    std::string self(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", &self[0], self.size() - 1);
    ASSERT_GT(length, 0);
    self.resize(static_cast<size_t>(length));
    std::string filter = "--gtest_filter=FrameLook.OneScreen";
    char* argv[] = {&self[0], &filter[0], nullptr};
    std::vector<std::string> variables{std::string(kScreenVariable) + "=" + screen.size};
    for (char** entry = environ; *entry; ++entry)
      if (std::string(*entry).rfind(std::string(kScreenVariable) + "=", 0) != 0) variables.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(&variable[0]);
    envp.push_back(nullptr);
    pid_t child = -1;
    ASSERT_EQ(0, posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()));
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    for (const std::string& shot : shots) EXPECT_EQ(0, access(shot.c_str(), R_OK)) << shot;
  }
}

// A module with a step on the long URL and one with a long description, its object picture
// partly transparent.
std::wstring ModuleWithLongTexts(const std::string& folder) {
  Json::Value body;
  body["project_id"] = "1";
  body["parent_id"] = "0";
  body["name"] = "look";
  body["type"] = "0";
  body["position"] = "9";
  const std::wstring module = JsonValueText(service_testing::Ask("ADD_MODULE", body)["id"]);
  CPixelBitmap object(60, 30, MakeArgb(0, 0, 0, 0));
  for (int y = 5; y < 25; ++y)
    for (int x = 10; x < 50; ++x) object.SetPixel(x, y, MakeArgb(255, 200, 60, 0));
  const std::string objectPath = folder + "/cache/object.png";
  SaveImageFile(object, objectPath, "image/png");
  const std::string pagePath = folder + "/cache/page.png";
  SaveImageFile(CPixelBitmap(320, 200, MakeArgb(255, 120, 160, 200)), pagePath, "image/png");
  CStepRequests requests(module, folder);
  const std::wstring texts[][2] = {{L"Navigate", LongUrl()},
                                   {L"Click the button that sends the whole form to the server", L"1"}};
  for (const auto& text : texts) {
    StepData step;
    step.name = L"field";
    step.className = L"WebEdit";
    step.methodName = L"Set";
    step.displayName = text[0];
    step.params = text[1];
    step.bgImage = Utf8ToWide(pagePath);
    step.image = Utf8ToWide(objectPath);
    step.objectPath = L"Browser(\"b\").Page(\"p\").WebEdit(\"field\").";
    step.objectXml =
        L"<Root><Object class=\"Browser\" name=\"b\"><Object class=\"WebEdit\" name=\"field\"/></Object></Root>";
    EXPECT_FALSE(requests.AddStep(&step).empty());
  }
  return module;
}

bool Inside(const wxRect& outer, wxWindow* window, wxWindow* frame) {
  const wxRect place(frame->ScreenToClient(window->GetScreenPosition()), window->GetSize());
  return outer.Contains(place);
}

// One screen size, in the process the test above starts for it.
void ShowOneScreen() {
  const char* size = std::getenv(kScreenVariable);
  ASSERT_NE(nullptr, size);
  int width = 0, height = 0;
  ASSERT_EQ(2, std::sscanf(size, "%dx%d", &width, &height));
  const char* sizeClass = nullptr;
  for (const SScreen& screen : kScreens)
    if (std::string(screen.size) == size) sizeClass = screen.sizeClass;
  ASSERT_NE(nullptr, sizeClass);
  CPrivateDisplay display(width, height);
  ASSERT_TRUE(display.ok());
  ASSERT_TRUE(UiEnsureApp());
  ClearProxyEnvironment();
  CLocalService service(true);
  WriteTestConfig(service.BaseUrl());
  SetMessageBoxAnswerer([](const MessageBoxRequest&) { return IDOK; });
  const std::string folder = MakeTempFolder();
  mkdir((folder + "/cache").c_str(), 0755);
  const std::wstring module = ModuleWithLongTexts(folder);

  for (const char* language : {"en", "jp", "ch"}) {
    SCOPED_TRACE(language);
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(nullptr, library);
    AfxSetResourceHandle(library);
    auto* main = new CMainFrame;
    ASSERT_TRUE(main->LoadFrame());
    main->Show();
    ASSERT_NE(nullptr, main->OpenActionDocument(module, L"look"));
    UiTestPump(800);
    const wxRect inside(wxPoint(0, 0), main->GetClientSize());

    // The toolbar: the class's pictures, a caption under each button, all inside.
    wxAuiToolBar* bar = nullptr;
    for (wxWindow* child : main->GetChildren())
      if (auto* found = dynamic_cast<wxAuiToolBar*>(child)) bar = found;
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(Inside(inside, bar, main));
    const wxImage strip = LoadResourceImage(library, main->GetSizeClass().normalBitmap);
    ASSERT_TRUE(strip.IsOk());
    int buttons = 0;
    for (size_t i = 0; i < bar->GetToolCount(); ++i) {
      wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
      if (tool->GetKind() == wxITEM_SEPARATOR) continue;
      ++buttons;
      EXPECT_FALSE(tool->GetLabel().empty()) << tool->GetId();
      EXPECT_EQ(strip.GetHeight(), tool->GetBitmapBundle().GetDefaultSize().GetHeight()) << tool->GetId();
      EXPECT_TRUE(wxRect(wxPoint(0, 0), bar->GetClientSize()).Contains(bar->GetToolRect(tool->GetId())))
          << tool->GetId();
    }
    EXPECT_EQ(8, buttons);
    // The panes and the grid of the open module, with their captions.
    for (wxWindow* pane :
         {static_cast<wxWindow*>(main->GetProjectPane()), static_cast<wxWindow*>(main->GetModulePane())}) {
      ASSERT_NE(nullptr, pane);
      EXPECT_TRUE(pane->IsShownOnScreen());
      EXPECT_TRUE(Inside(inside, pane, main));
    }
    wxAuiManager* panes = wxAuiManager::GetManager(main);
    ASSERT_NE(nullptr, panes);
    for (int id : {kCasePaneId, kModulePaneId})
      EXPECT_EQ(AfxLoadString(id), panes->GetPane(wxString::Format("%d", id)).caption.ToStdWstring()) << id;
    CActionView* view = main->ActiveActionView();
    ASSERT_NE(nullptr, view);
    CListCtrlCl* grid = view->GetGrid();
    ASSERT_EQ(2, grid->GetItemCount());
    EXPECT_EQ(LongUrl(), grid->GetItemText(0, 1));
    EXPECT_TRUE(Inside(inside, grid, main));
    // The layout is the view's whatever the texts: the columns keep their shares.
    const int gridWidth = view->GetClientSize().x;
    EXPECT_EQ(static_cast<int>(gridWidth * 0.2), grid->GetColumnWidth(1));
    EXPECT_EQ(static_cast<int>(gridWidth * 0.45), grid->GetColumnWidth(2));

    const std::string shot = UiTestScreenshotPath(std::string("ide-frame-") + sizeClass + "-" + language);
    ASSERT_TRUE(UiTestScreenshot(main, shot));
    CPixelBitmap picture;
    ASSERT_TRUE(LoadImageFile(shot, &picture));
    const wxPoint body = main->ScreenToClient(grid->GetBody()->GetScreenPosition());
    // The URL starts at its cell's left and its "…" ends before the cell's right edge.
    const wxRect url = Shifted(wxRect(grid->GetCellRect(0, 1)).Deflate(0, 1), body);
    const std::vector<int> dark = DarkColumns(picture, url);
    int first = -1, last = -1;
    for (int x = 0; x < static_cast<int>(dark.size()); ++x)
      if (dark[x] > 0) {
        if (first < 0) first = x;
        last = x;
      }
    ASSERT_GE(first, 0);
    EXPECT_LE(first, 6);
    EXPECT_LE(last, url.width - 5);
    // The object picture: its transparent parts white, never black.
    const wxRect object = Shifted(wxRect(grid->GetCellRect(0, 2)).Deflate(2), body);
    int black = 0, orange = 0;
    for (int y = object.y; y < object.GetBottom(); ++y)
      for (int x = object.x; x < object.GetRight(); ++x) {
        const ARGB c = picture.GetPixel(x, y);
        if (ArgbR(c) < 60 && ArgbG(c) < 60 && ArgbB(c) < 60) ++black;
        if (ArgbR(c) > 180 && ArgbG(c) > 40 && ArgbG(c) < 90 && ArgbB(c) < 30) ++orange;
      }
    EXPECT_EQ(0, black);
    EXPECT_GT(orange, 100);
    main->Close(true);
    UiTestPump(200);
    AfxSetResourceHandle(nullptr);
    FreeResourceLibrary(library);
  }
  SetMessageBoxAnswerer(nullptr);
}

// Known as a test only in the processes the size-class test starts (VL_LOOK_SCREEN set).
class OneScreen : public ::testing::Test {
 public:
  void TestBody() override { ShowOneScreen(); }
};
const bool kOneScreenRegistered =
    std::getenv(kScreenVariable) &&
    ::testing::RegisterTest("FrameLook", "OneScreen", nullptr, nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new OneScreen; }) != nullptr;

}  // namespace
