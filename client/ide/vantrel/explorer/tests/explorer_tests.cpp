// The case and module panes against the real local service: loading, new items, renames,
// deletes, reordering, ticks and runs, copying modules with their steps, locating a module
// and dropping one on a flow graph. After each change the service's data is read back.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "client/common/config/config.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/testing/asktestservice.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/action/steprequests.h"
#include "client/ide/vantrel/explorer/moduleclipboard.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/explorer/modulesteps.h"
#include "client/ide/vantrel/explorer/projectpane.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/flowgraph.h"
#include "platform/ui/module.h"
#include "platform/ui/msgwindow.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"
#include "platform/ui/tests/uitest.h"

namespace {

using service_testing::Ask;
using service_testing::Parse;

Json::Value Level(bool cases, const std::string& parent) {
  Json::Value body;
  body["project_id"] = "1";
  body["parent_id"] = parent;
  return Ask(cases ? "GET_CASES" : "GET_MODULES", body);
}

std::string Add(bool cases, const std::string& parent, int type, const std::string& name, const std::string& position) {
  Json::Value body;
  body["project_id"] = "1";
  body["parent_id"] = parent;
  body["type"] = std::to_string(type);
  body["name"] = name;
  body["position"] = position;
  return Ask(cases ? "ADD_CASE" : "ADD_MODULE", body)["id"].asString();
}

class Explorer : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // real keys and clicks; ends its Xvfb when the program ends
    ASSERT_TRUE(display.ok());
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
    ASSERT_TRUE(UiEnsureApp());
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en");
    ASSERT_NE(nullptr, library);
    AfxSetResourceHandle(library);
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return m_answer;
    });
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    UiTestPump(50);
    SetMessageBoxAnswerer(nullptr);
  }
  // Both panes in a frame, loaded.
  void Show() {
    SExplorerHost host;
    host.projectId = [] { return std::wstring(L"1"); };
    host.projectName = [] { return std::wstring(L"Demo project"); };
    host.userId = [] { return std::wstring(L"1"); };
    host.openCase = [this](const std::wstring& id, const std::wstring&) {
      m_opened.push_back(L"case " + id);
      return nullptr;
    };
    host.openModule = [this](const std::wstring& id, const std::wstring&) {
      m_opened.push_back(L"module " + id);
      return nullptr;
    };
    host.runJson = [this](const std::wstring& request, int) {
      m_runs.push_back(WideToUtf8(request));
      return true;
    };
    host.modulePane = [this] { return m_modules; };
    m_frame = new wxFrame(nullptr, wxID_ANY, L"explorer", wxPoint(0, 0), wxSize(640, 480));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_cases = new CProjectPane(m_frame, host);
    m_modules = new CModulePane(m_frame, host);
    sizer->Add(m_cases, 1, wxEXPAND);
    sizer->Add(m_modules, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->Show();
    m_cases->StartLoader();
    m_modules->StartLoader();
    for (int i = 0; i < 400 && !(m_cases->IsLoaded() && m_modules->IsLoaded()); ++i) UiTestPump(50);
    ASSERT_TRUE(m_cases->IsLoaded() && m_modules->IsLoaded());
  }
  // The tree's children of an item as "name" texts, and the service's, in order.
  std::vector<std::string> TreeNames(CExplorerPane* pane, const wxTreeItemId& item) {
    std::vector<std::string> names;
    wxTreeItemIdValue cookie;
    CXTreeCtrl* tree = pane->GetTree();
    for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
      names.push_back(tree->GetItemText(c).ToStdString(wxConvUTF8));
    return names;
  }
  std::vector<std::string> ServiceNames(bool cases, const std::string& parent) {
    std::vector<std::string> names;
    for (const Json::Value& item : Level(cases, parent)) names.push_back(item["name"].asString());
    return names;
  }
  // The tree agrees with the service at every level below `item`.
  void ExpectSameAsService(CExplorerPane* pane, bool cases, const wxTreeItemId& item, const std::string& parent) {
    EXPECT_EQ(ServiceNames(cases, parent), TreeNames(pane, item)) << "folder " << parent;
    wxTreeItemIdValue cookie;
    CXTreeCtrl* tree = pane->GetTree();
    for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
      if (tree->Data(c)->IsFolder()) ExpectSameAsService(pane, cases, c, WideToUtf8(tree->Data(c)->Record().id));
  }
  wxTreeItemId Find(CExplorerPane* pane, const std::string& id) { return pane->FindItemById(Utf8ToWide(id)); }
  void Select(CExplorerPane* pane, const std::string& id) { pane->GetTree()->SelectItem(Find(pane, id)); }
  // Answers the next name dialog, titled `title`, with `name`.
  void NameNextDialog(const std::wstring& title, const std::wstring& name) {
    UiTestWhenShown(title, [name](wxTopLevelWindow* top) {
      if (auto* dialog = dynamic_cast<CDialog*>(top)) {
        if (dialog->GetTemplateId() == 222) UiTestPress(top, 1002);
        dialog->SetDlgItemText(33700, name);
      }
      UiTestPress(top, 1);
    });
  }

  CLocalService m_service{true};
  wxFrame* m_frame = nullptr;
  CProjectPane* m_cases = nullptr;
  CModulePane* m_modules = nullptr;
  std::vector<std::wstring> m_boxes, m_opened;
  std::vector<std::string> m_runs;
  int m_answer = IDYES;
};

TEST_F(Explorer, BothTreesLoadAsTheServiceHoldsThemInPositionOrder) {
  // Four levels with Chinese and Japanese names, listed out of order.
  std::string a = Add(true, "0", 2, "测试目录", "9");
  Add(true, "0", 1, "ケース十", "10");
  std::string b = Add(true, a, 2, "サブフォルダー", "1.5");
  Add(true, a, 1, "用例一", "1.25");
  std::string c = Add(true, b, 2, "第三层", "1");
  Add(true, c, 1, "最深的用例", "1");
  Show();
  CXTreeCtrl* tree = m_cases->GetTree();
  EXPECT_EQ("Demo project", tree->GetItemText(tree->GetRootItem()).ToStdString(wxConvUTF8));
  ExpectSameAsService(m_cases, true, tree->GetRootItem(), "0");
  ExpectSameAsService(m_modules, false, m_modules->GetTree()->GetRootItem(), "0");
  EXPECT_EQ((std::vector<std::string>{"用例一", "サブフォルダー"}), TreeNames(m_cases, Find(m_cases, a)));

  tree->ExpandAllChildren(tree->GetRootItem());
  Select(m_cases, c);
  m_modules->GetTree()->SetFocus();  // the case tree's selection, unfocused
  UiTestPump(300);
  const std::string shot = UiTestScreenshotPath("explorer_loaded");
  ASSERT_TRUE(UiTestScreenshot(m_frame, shot));

  // The unfocused selection is the explorer's blue to the row's end, its name white on it.
  CPixelBitmap shown;
  ASSERT_TRUE(LoadImageFile(shot, &shown));
  wxRect name;
  ASSERT_TRUE(tree->GetBoundingRect(Find(m_cases, c), name, true));
  const auto inFrame = [&](wxPoint p) { return m_frame->ScreenToClient(tree->ClientToScreen(p)); };
  const wxPoint rowEnd = inFrame(wxPoint(tree->GetClientSize().x - 4, name.y + name.height / 2));
  EXPECT_EQ(MakeArgb(255, 0, 128, 238), shown.GetPixel(rowEnd.x, rowEnd.y) | 0xFF000000);
  const wxPoint nameStart = inFrame(name.GetTopLeft());
  // Glyph strokes are smoothed into the blue: count the ones lighter than 200 in every channel.
  const auto IsNearWhite = [](uint32_t argb) {
    return ((argb >> 16) & 255) >= 200 && ((argb >> 8) & 255) >= 200 && (argb & 255) >= 200;
  };
  int white = 0;
  for (int y = nameStart.y; y < nameStart.y + name.height; ++y)
    for (int x = nameStart.x + name.width / 2; x < nameStart.x + name.width; ++x)
      white += IsNearWhite(shown.GetPixel(x, y)) ? 1 : 0;
  EXPECT_GT(white, 10);
}

// A name wider than its pane: the tree scrolls sideways to it.
TEST_F(Explorer, ANameWiderThanThePaneCanBeScrolledTo) {
  const std::string name = "A case whose name is much wider than the explorer pane it is listed in";
  const std::string id = Add(true, "0", 1, name, "20");
  Show();
  CXTreeCtrl* tree = m_cases->GetTree();
  tree->ExpandAllChildren(tree->GetRootItem());
  UiTestPump(300);
  wxRect item;
  ASSERT_TRUE(tree->GetBoundingRect(Find(m_cases, id), item, true));
  ASSERT_GT(item.GetRight(), tree->GetClientSize().x);
  EXPECT_GE(tree->GetVirtualSize().x, item.GetRight());
  EXPECT_TRUE(tree->HasScrollbar(wxHORIZONTAL));
  // The bar is drawn, not only while the pointer is over it: the tree's lowest lines are not
  // all white.
  const std::string shot = UiTestScreenshotPath("explorer_wide_name");
  ASSERT_TRUE(UiTestScreenshot(m_frame, shot));
  CPixelBitmap shown;
  ASSERT_TRUE(LoadImageFile(shot, &shown));
  const wxRect pane = m_cases->GetRect();
  int drawn = 0;
  for (int y = pane.GetBottom() - 6; y <= pane.GetBottom(); ++y)
    for (int x = pane.x; x < pane.GetRight() - 20; ++x)
      drawn += shown.GetPixel(x, y) != MakeArgb(255, 255, 255, 255) ? 1 : 0;
  EXPECT_GT(drawn, pane.width);
}

TEST_F(Explorer, NewItemsTakeOneMoreThanTheLargestSiblingPosition) {
  std::string folder = Add(true, "0", 2, "F", "50");
  Add(true, folder, 1, "one", "1");
  Add(true, folder, 1, "two", "2.5");
  std::string modFolder = Add(false, "0", 2, "MF", "50");
  Add(false, modFolder, 0, "m1", "1");
  std::string m2 = Add(false, modFolder, 0, "m2", "2.5");
  Show();
  Select(m_cases, folder);
  NameNextDialog(L"New Case Folder", L"sub");
  m_cases->OnNewFolder();
  Select(m_cases, folder);
  m_cases->NewCase(L"three");
  Json::Value level = Level(true, folder);
  ASSERT_EQ(4u, level.size());
  EXPECT_EQ("sub", level[2]["name"].asString());
  EXPECT_FLOAT_EQ(3.0f, std::stof(level[2]["position"].asString()));
  EXPECT_EQ("three", level[3]["name"].asString());
  EXPECT_FLOAT_EQ(4.0f, std::stof(level[3]["position"].asString()));
  ASSERT_EQ(1u, m_opened.size());  // the new case opened
  ExpectSameAsService(m_cases, true, m_cases->GetTree()->GetRootItem(), "0");

  // A module selected inside the folder: the new one goes there and opens.
  Select(m_modules, m2);
  NameNextDialog(L"New Module", L"m3");
  m_modules->NewModule();
  Json::Value modulesLevel = Level(false, modFolder);
  ASSERT_EQ(3u, modulesLevel.size());
  EXPECT_FLOAT_EQ(3.5f, std::stof(modulesLevel[2]["position"].asString()));
  EXPECT_EQ(L"module " + Utf8ToWide(modulesLevel[2]["id"].asString()), m_opened.back());
  // A duplicate name in the same folder is refused; a folder of that name is not a duplicate.
  m_cases->GetTree()->SelectItem(Find(m_cases, folder));
  m_cases->NewCase(L"one");
  EXPECT_EQ(L"The case name exists", m_boxes.back());
  EXPECT_EQ(4u, Level(true, folder).size());
  // For recording, the module goes to the top level whatever is selected.
  Select(m_modules, m2);
  NameNextDialog(L"New Module", L"recorded");
  m_modules->NewModuleForRecording();
  EXPECT_EQ("recorded", Level(false, "0")[Level(false, "0").size() - 1]["name"].asString());
}

TEST_F(Explorer, RenamesAreCheckedAndReachTheService) {
  std::string folder = Add(true, "0", 2, "F", "50");
  std::string one = Add(true, folder, 1, "one", "1");
  Add(true, folder, 1, "two", "2");
  std::string module = Add(false, "0", 0, "mod", "50");
  Show();
  wxTreeItemId item = Find(m_cases, one);
  struct Case {
    std::wstring text;
    bool cancelled;
    std::wstring box;  // empty: no box
    std::string stored;
  } cases[] = {
      {L"two", false, L"The case name exists", "one"},
      {L"a/b", false, L"Invalid Name Input  a/b", "one"},
      {std::wstring(51, L'x'), false, L"Please input names with length less than 50！", "one"},
      {L"one", false, L"", "one"},
      {L"", true, L"", "one"},
      {L"  新名前 ", false, L"", "新名前"},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    m_cases->OnTreeEndLabelEdit(item, c.text, c.cancelled);
    EXPECT_EQ(c.box, m_boxes.empty() ? L"" : m_boxes.back()) << WideToUtf8(c.text);
    EXPECT_EQ(c.stored, Level(true, folder)[0]["name"].asString());
    EXPECT_EQ(c.stored, m_cases->GetTree()->GetItemText(item).ToStdString(wxConvUTF8));
  }
  // Modules: an emptied label keeps its own box; the same checks as cases otherwise.
  wxTreeItemId moduleItem = Find(m_modules, module);
  m_boxes.clear();
  m_modules->OnTreeEndLabelEdit(moduleItem, L"  ", false);
  EXPECT_EQ(L"Please input the new name", m_boxes.back());
  m_modules->OnTreeEndLabelEdit(moduleItem, L"x:y", false);
  EXPECT_EQ(L"Invalid Name Input  x:y", m_boxes.back());
  m_modules->OnTreeEndLabelEdit(moduleItem, L"renamed", false);
  EXPECT_EQ("renamed", Level(false, "0")[Level(false, "0").size() - 1]["name"].asString());
}

TEST_F(Explorer, RenamingTheRootRenamesTheProjectInBothTrees) {
  setenv("VL_CLIENT_KEY_FILE", m_service.KeyFile().c_str(), 1);
  CConfig::GetInstance()->SetLoginMobile(L"13800000000");
  Show();
  CXTreeCtrl* cases = m_cases->GetTree();
  CXTreeCtrl* modules = m_modules->GetTree();
  m_modules->OnTreeEndLabelEdit(modules->GetRootItem(), L"not here", false);  // the module root is not renamed
  EXPECT_EQ(L"Demo project", modules->GetItemText(modules->GetRootItem()).ToStdWstring());
  m_cases->OnTreeEndLabelEdit(cases->GetRootItem(), L"演示项目", false);
  EXPECT_EQ(L"演示项目", cases->GetItemText(cases->GetRootItem()).ToStdWstring());
  EXPECT_EQ(L"演示项目", modules->GetItemText(modules->GetRootItem()).ToStdWstring());
  unsetenv("VL_CLIENT_KEY_FILE");
}

TEST_F(Explorer, DeletingAFolderRemovesEverythingBelowChildrenFirst) {
  std::string folder = Add(true, "0", 2, "F", "50");
  Add(true, folder, 1, "c1", "1");
  std::string sub = Add(true, folder, 2, "S", "2");
  Add(true, sub, 1, "c2", "1");
  Add(true, sub, 1, "c3", "2");
  std::string modFolder = Add(false, "0", 2, "MF", "50");
  Add(false, modFolder, 0, "m", "1");
  Show();
  const size_t topCases = Level(true, "0").size();
  m_answer = IDNO;
  Select(m_cases, folder);
  m_cases->OnDelete();
  EXPECT_EQ(topCases, Level(true, "0").size());
  m_answer = IDYES;
  m_cases->OnDelete();
  EXPECT_EQ(topCases - 1, Level(true, "0").size());
  EXPECT_FALSE(Find(m_cases, folder).IsOk());
  EXPECT_FALSE(Find(m_cases, sub).IsOk());
  ExpectSameAsService(m_cases, true, m_cases->GetTree()->GetRootItem(), "0");
  // The root stays.
  m_cases->GetTree()->SelectItem(m_cases->GetTree()->GetRootItem());
  m_cases->OnDelete();
  EXPECT_TRUE(m_cases->GetTree()->GetRootItem().IsOk());

  Select(m_modules, modFolder);
  m_modules->OnDeleteModule();
  EXPECT_FALSE(Find(m_modules, modFolder).IsOk());
  ExpectSameAsService(m_modules, false, m_modules->GetTree()->GetRootItem(), "0");
}

TEST_F(Explorer, UpAndDownExchangeWithTheSiblingAndRenumberTheService) {
  std::string top = Add(false, "0", 2, "T", "50");
  std::string folder = Add(false, top, 2, "F", "1");
  Add(false, folder, 0, "inside", "1");
  std::string module = Add(false, top, 0, "M", "2");
  Show();
  Select(m_modules, module);
  m_modules->OnMoveDown();  // the last child: nothing
  m_modules->OnMoveUp();
  EXPECT_EQ((std::vector<std::string>{"M", "F"}), TreeNames(m_modules, Find(m_modules, top)));
  Json::Value level = Level(false, top);
  EXPECT_EQ("M", level[0]["name"].asString());
  EXPECT_FLOAT_EQ(0.0f, std::stof(level[0]["position"].asString()));
  EXPECT_FLOAT_EQ(1.0f, std::stof(level[1]["position"].asString()));
  EXPECT_EQ((std::vector<std::string>{"inside"}), TreeNames(m_modules, Find(m_modules, folder)));
  EXPECT_EQ(Find(m_modules, module), m_modules->GetTree()->GetSelection());
  // A new item lands after the renumbered ones.
  Select(m_modules, module);
  NameNextDialog(L"New Module", L"after");
  m_modules->NewModule();
  EXPECT_EQ((std::vector<std::string>{"M", "F", "after"}), ServiceNames(false, top));
}

TEST_F(Explorer, RunTakesTheTickedCasesFlowsAndNodesInServiceOrder) {
  std::string folder = Add(true, "0", 2, "F", "50");
  std::string empty = Add(true, folder, 1, "no flows", "1");
  Show();
  // The demo case, ticked through its folder's parent (the root).
  CXTreeCtrl* tree = m_cases->GetTree();
  tree->SelectItem(tree->GetRootItem());
  m_cases->OnRunSelection();
  EXPECT_EQ(L"Please tick the case to run", m_boxes.back());

  m_cases->SetTicked(Find(m_cases, folder), true);
  EXPECT_TRUE(m_cases->IsTicked(Find(m_cases, empty)));
  Select(m_cases, folder);
  m_cases->OnRunSelection();
  EXPECT_EQ(L"There is no workable module, run the recorded modules after test flow", m_boxes.back());
  EXPECT_TRUE(m_runs.empty());

  m_cases->SetTicked(tree->GetRootItem(), true);
  tree->SelectItem(tree->GetRootItem());
  m_cases->OnRunSelection();
  ASSERT_EQ(1u, m_runs.size());
  Json::Value request = Parse(m_runs[0]);
  ASSERT_EQ(1u, request["runcases"].size());  // the case without flows is left out
  const Json::Value& run = request["runcases"][0];
  Json::Value flowsBody;
  flowsBody["case_id"] = run["testcase"].asString();
  Json::Value flows = Ask("GET_CASE_FLOWS", flowsBody);
  ASSERT_EQ(flows.size(), run["testflows"].size());
  Json::Value nodesBody;
  nodesBody["flow_id"] = flows[0]["id"].asString();
  Json::Value nodes = Ask("GET_FLOW_NODES", nodesBody);
  ASSERT_EQ(nodes.size(), run["testflows"][0]["testnodes"].size());
  for (Json::ArrayIndex i = 0; i < nodes.size(); ++i)
    EXPECT_EQ(nodes[i]["id"].asString(), run["testflows"][0]["testnodes"][i].asString());
  EXPECT_EQ(request["run_id"], request["request_id"]);
}

TEST_F(Explorer, ClickingAFoldersBoxTicksAndUnticksEverythingBelow) {
  std::string folder = Add(true, "0", 2, "F", "50");
  std::string sub = Add(true, folder, 2, "S", "1");
  std::string deep = Add(true, sub, 1, "deep", "1");
  std::string other = Add(true, "0", 1, "other", "60");
  Show();
  m_frame->Raise();
  CXTreeCtrl* tree = m_cases->GetTree();
  tree->ExpandAllChildren(tree->GetRootItem());
  UiTestPump(200);
  auto clickBox = [&](const std::string& id) {
    wxRect row;
    ASSERT_TRUE(tree->GetBoundingRect(Find(m_cases, id), row, false));
    // The box: the first point of the row that hits the state icon.
    int x = 0, flags = 0;
    for (; x < row.width; ++x) {
      tree->HitTest(wxPoint(x, row.y + row.height / 2), flags);
      if (flags & wxTREE_HITTEST_ONITEMSTATEICON) break;
    }
    ASSERT_LT(x, row.width);
    wxUIActionSimulator mouse;
    mouse.MouseMove(tree->ClientToScreen(wxPoint(x + 4, row.y + row.height / 2)));
    UiTestPump(100);
    mouse.MouseClick();
    UiTestPump(300);
  };
  clickBox(folder);
  EXPECT_TRUE(m_cases->IsTicked(Find(m_cases, folder)));
  EXPECT_TRUE(m_cases->IsTicked(Find(m_cases, sub)));
  EXPECT_TRUE(m_cases->IsTicked(Find(m_cases, deep)));
  EXPECT_FALSE(m_cases->IsTicked(Find(m_cases, other)));
  clickBox(folder);
  EXPECT_FALSE(m_cases->IsTicked(Find(m_cases, deep)));
  clickBox(deep);  // a case changes no other item
  EXPECT_TRUE(m_cases->IsTicked(Find(m_cases, deep)));
  EXPECT_FALSE(m_cases->IsTicked(Find(m_cases, sub)));
}

TEST_F(Explorer, AFlowListThatCannotBeReadStopsTheRunNamingTheCase) {
  std::string lone = Add(true, "0", 1, "孤立的用例", "50");
  Show();
  CRawHttpServer refusing([](const SRecordedRequest&) {
    return CRawHttpServer::Reply(200, "{\"head\":{\"code\":1,\"msg\":\"no\"},\"body\":[]}");
  });
  WriteTestConfig("http://127.0.0.1:" + std::to_string(refusing.Port()));
  Select(m_cases, lone);
  m_cases->OnRunSelection();
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_EQ(L"The flows of the case could not be read: 孤立的用例", m_boxes.back());
  EXPECT_TRUE(m_runs.empty());
}

TEST_F(Explorer, APastedModuleCarriesItsStepsUnderNewObjectNames) {
  // The first demo module, in whatever folder it is.
  std::string source;
  std::vector<std::string> folders{"0"};
  while (source.empty() && !folders.empty()) {
    Json::Value level = Level(false, folders.back());
    folders.pop_back();
    for (const Json::Value& item : level)
      if (item["type"].asString() == "0" && source.empty())
        source = item["id"].asString();
      else if (item["type"].asString() == "2")
        folders.push_back(item["id"].asString());
  }
  ASSERT_FALSE(source.empty());
  std::string target = Add(false, "0", 2, "目标", "90");
  Show();
  Select(m_modules, source);
  m_modules->OnCopyModule();
  Select(m_modules, target);
  m_modules->OnPasteModule();
  Json::Value pasted = Level(false, target);
  ASSERT_EQ(1u, pasted.size());
  std::vector<StepData> before, after;
  ASSERT_TRUE(CStepRequests(Utf8ToWide(source), std::string()).GetModuleSteps(&before));
  ASSERT_TRUE(CStepRequests(Utf8ToWide(pasted[0]["id"].asString()), std::string()).GetModuleSteps(&after));
  ASSERT_EQ(before.size(), after.size());
  ASSERT_FALSE(after.empty());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_NE(before[i].name, after[i].name);
    EXPECT_EQ(38u, after[i].name.size());
    EXPECT_EQ(before[i].methodName, after[i].methodName);
    std::wstring xml;
    ASSERT_TRUE(CStepRequests(after[i].moduleId, std::string()).GetStepXML(after[i].stepId, &xml));
    EXPECT_NE(std::wstring::npos, xml.find(L"<Root")) << WideToUtf8(xml);
  }
  EXPECT_TRUE(m_boxes.empty());
  // The root cannot be copied; the clipboard keeps the module.
  m_modules->GetTree()->SelectItem(m_modules->GetTree()->GetRootItem());
  m_modules->OnCopyModule();
  EXPECT_EQ(L"Invalid operation！", m_boxes.back());
  EXPECT_EQ(1u, ModuleClipboard::Instance().Items().size());
}

TEST_F(Explorer, LocatingAModuleAndDroppingOneOnAFlowGraph) {
  std::string folder = Add(false, "0", 2, "F", "50");
  std::string module = Add(false, folder, 0, "deep", "1");
  Show();
  m_modules->GetTree()->Collapse(Find(m_modules, folder));
  const std::wstring id = Utf8ToWide(module);
  ASSERT_NE(nullptr, m_modules->GetSafeHwnd());
  SendMessage(m_modules->GetSafeHwnd(), WM_LOCATE_MODULE, 0, reinterpret_cast<LPARAM>(id.c_str()));
  EXPECT_EQ(Find(m_modules, module), m_modules->GetTree()->GetSelection());
  EXPECT_TRUE(m_modules->GetTree()->IsVisible(Find(m_modules, module)));

  // A stand-in flow pane with its graph: one 1268 with the module.
  wxFrame* flowPane = new wxFrame(nullptr, wxID_ANY, L"flow", wxPoint(700, 0), wxSize(300, 300));
  wxWindow* graph = new wxWindow(flowPane, wxID_ANY);
  UiAttachWindowHandle(graph, kFlowGraphClass, nullptr);
  int received = 0;
  std::wstring droppedId;
  UiAttachWindowHandle(flowPane, L"VlFlowPane", [&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_VL_ADDFLOWNODE) return FALSE;
    std::unique_ptr<SDroppedModule> dropped(reinterpret_cast<SDroppedModule*>(lParam));
    ++received;
    droppedId = dropped->moduleId;
    *result = 0;
    return TRUE;
  });
  flowPane->Show();
  UiTestPump(200);
  m_modules->GetTree()->DropAt(Find(m_modules, module), graph->GetScreenRect().GetPosition() + wxPoint(20, 20));
  m_modules->GetTree()->DropAt(Find(m_modules, module), wxPoint(5, 470));  // not on a graph
  EXPECT_EQ(1, received);
  EXPECT_EQ(id, droppedId);
  flowPane->Destroy();
}

TEST_F(Explorer, KeysReachThePaneAndTheLabelEditorKeepsItsOwn) {
  std::string module = Add(false, "0", 0, "keyed", "50");
  Show();
  m_frame->Raise();
  Select(m_modules, module);
  m_modules->GetTree()->SetFocus();
  UiTestPump(200);
  wxUIActionSimulator input;
  input.Char('C', wxMOD_CONTROL);
  UiTestPump(200);
  ASSERT_EQ(1u, ModuleClipboard::Instance().Items().size());
  EXPECT_EQ(L"keyed", ModuleClipboard::Instance().Items()[0].name);

  m_answer = IDNO;
  input.Char(WXK_DELETE);
  UiTestPump(200);
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_NE(std::wstring::npos, m_boxes.back().find(L"keyed"));

  input.Char(WXK_F2);
  UiTestPump(300);
  ASSERT_NE(nullptr, m_modules->GetTree()->GetEditControl());
  const Json::ArrayIndex topLevel = Level(false, "0").size();
  input.Char('V', wxMOD_CONTROL);  // the editor's own paste: no module is pasted
  UiTestPump(200);
  EXPECT_EQ(topLevel, Level(false, "0").size());
  input.Char(WXK_ESCAPE);
  UiTestPump(300);
  EXPECT_EQ("keyed", Level(false, "0")[topLevel - 1]["name"].asString());
}

// The tree control's own operations: attribute entries, branch copies and moves, siblings.
TEST(XTreeControl, EntriesAreMadeOnceAndMovedBranchesKeepTheirRecords) {
  ASSERT_TRUE(UiEnsureApp());
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, L"tree");
  CXTreeCtrl* tree = new CXTreeCtrl(frame, 4101, wxTR_HAS_BUTTONS);
  wxTreeItemId root = tree->InsertItemWithImage(L"root", kRootImage, wxTreeItemId());
  STreeRecord folderRecord;
  folderRecord.id = L"7";
  folderRecord.type = kFolderType;
  wxTreeItemId a =
      tree->InsertItemWithImage(L"a", kFolderImage, root, new CXTreeItemData(ETreeKind::kModule, false, folderRecord));
  wxTreeItemId child = tree->InsertItemWithImage(L"child", kModuleImage, a);
  wxTreeItemId b = tree->InsertItemWithImage(L"b", kModuleImage, root);

  EXPECT_FALSE(tree->GetItemColorEntry(a).IsOk());
  tree->SetItemFontEntry(a, *wxNORMAL_FONT);
  tree->SetItemColorEntry(a, *wxRED);  // the entry exists: unchanged
  EXPECT_FALSE(tree->GetItemColorEntry(a).IsOk());
  wxFont font;
  EXPECT_TRUE(tree->GetItemFontEntry(a, &font));
  EXPECT_FALSE(tree->GetItemFontEntry(b, &font));

  EXPECT_TRUE(tree->AreSiblings(b, a));
  EXPECT_FALSE(tree->AreSiblings(a, child));
  wxTreeItemId copy = tree->CopyBranch(b, a);
  EXPECT_EQ(L"a", tree->GetItemText(copy).ToStdWstring());
  EXPECT_EQ(1u, tree->GetChildrenCount(copy, false));
  EXPECT_EQ(nullptr, tree->Data(copy));  // records are not copied

  wxTreeItemId moved = tree->MoveBranch(root, a, 2);  // after b
  wxTreeItemIdValue cookie;
  EXPECT_EQ(b, tree->GetFirstChild(root, cookie));
  ASSERT_NE(nullptr, tree->Data(moved));
  EXPECT_EQ(L"7", tree->Data(moved)->Record().id);
  EXPECT_EQ(1u, tree->GetChildrenCount(moved, false));
  frame->Destroy();
  UiTestPump(50);
}

// The three popups of each tree's menu in every language: the roots offer no Delete, the
// module root no Rename.
TEST(ExplorerMenus, ThreePopupsPerTreeAndNoDeleteOnARoot) {
  ASSERT_TRUE(UiEnsureApp());
  struct Tree {
    UINT menu, rename, remove;
  } trees[] = {{201, 33035, 10016}, {382, 33117, 33116}};
  for (const char* language : {"en", "jp", "ch"}) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(nullptr, library);
    for (const Tree& tree : trees) {
      MenuTemplate menu;
      ASSERT_TRUE(LoadMenuTemplate(library, tree.menu, &menu));
      for (size_t popup = 0; popup < 3; ++popup) {
        std::unique_ptr<wxMenu> built(BuildPopupMenu(menu, popup));
        ASSERT_TRUE(built) << language << " " << tree.menu << " " << popup;
        EXPECT_EQ(popup != 0, built->FindItem(tree.remove) != nullptr) << language << " " << popup;
        EXPECT_EQ(popup != 0 || tree.menu == 201, built->FindItem(tree.rename) != nullptr) << language << " " << popup;
      }
      EXPECT_FALSE(BuildPopupMenu(menu, 3));
    }
  }
}

// Closing a pane while its loader waits on a slow service returns once that request ended.
TEST(ExplorerClosing, ClosingDuringASlowLoadWaitsOnlyForTheCurrentRequest) {
  ASSERT_TRUE(UiEnsureApp());
  AfxSetResourceHandle(LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en"));
  ClearProxyEnvironment();
  CRawHttpServer slow([](const SRecordedRequest&) {
    SScriptedReply reply = CRawHttpServer::Reply(200,
                                                 "{\"head\":{\"code\":0},\"body\":[{\"id\":\"5\",\"name\":\"F\","
                                                 "\"type\":\"2\",\"position\":\"1\"}]}");
    reply.pieces.insert(reply.pieces.begin(), "");
    reply.pauseMs = 1500;
    return reply;
  });
  WriteTestConfig("http://127.0.0.1:" + std::to_string(slow.Port()));
  SExplorerHost host;
  host.projectId = [] { return std::wstring(L"1"); };
  host.projectName = [] { return std::wstring(L"P"); };
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, L"closing");
  CModulePane* pane = new CModulePane(frame, host);
  frame->Show();
  pane->StartLoader();
  ASSERT_TRUE(slow.WaitForRequests(1, 5000));
  auto start = std::chrono::steady_clock::now();
  pane->Destroy();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  for (const SRecordedRequest& request : slow.Requests())  // the folder's level was never asked for
    EXPECT_EQ(std::string::npos, request.body.find("\"parent_id\":\"5\"")) << request.body;
  frame->Destroy();
  UiTestPump(50);
}

}  // namespace
