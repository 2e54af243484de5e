// An open case against the local service: flows loaded and made, nodes laid out, added,
// stored, coloured and deleted, the data table stored as typed, flow commands, run requests,
// and what a stopped service leaves. Screenshots in build/screenshots.
#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/value.h>

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/common/interfmanager/httpclient.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/testing/asktestservice.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/app/vantrelapp.h"
#include "client/ide/vantrel/caseview/caseflow.h"
#include "client/ide/vantrel/caseview/caseflowgraph.h"
#include "client/ide/vantrel/caseview/caseview.h"
#include "client/ide/vantrel/caseview/caseviewhost.h"
#include "client/ide/vantrel/caseview/checkbtn.h"
#include "client/ide/vantrel/caseview/flowrequests.h"
#include "client/ide/vantrel/explorer/modulepane.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/stepdialogs/paramnamedlg.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/controlclass.h"
#include "platform/ui/gridctrl.h"
#include "platform/ui/mdi.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/tests/uitest.h"

namespace {

using service_testing::Ask;
using service_testing::Parse;

Json::Value Body(const char* key, const std::string& value) {
  Json::Value body;
  body[key] = value;
  return body;
}

std::string Str(const std::wstring& text) { return WideToUtf8(text); }

class CaseViewTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static CPrivateDisplay display;  // real pointer input; ends its Xvfb when the program ends
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    ClearProxyEnvironment();
    s_service = new CLocalService(true);
    WriteTestConfig(s_service->BaseUrl());
    UseLanguage("en");
  }
  static void TearDownTestSuite() {
    delete s_service;
    s_service = nullptr;
  }
  static void UseLanguage(const char* language) {
    HINSTANCE library = LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", language);
    ASSERT_NE(library, nullptr);
    AfxSetResourceHandle(library);
  }

  void SetUp() override {
    m_boxes.clear();
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return (box.type & MB_TYPEMASK) == MB_YESNO ? m_answer : IDOK;
    });
    m_frame = new wxFrame(nullptr, wxID_ANY, L"case", wxPoint(0, 0), wxSize(1200, 800));
    m_frame->Show();
  }
  void TearDown() override {
    m_frame->Destroy();
    UiTestPump(50);
    SetMessageBoxAnswerer(nullptr);
    CaseViewHost() = SCaseViewHost();
    // A test may point the configuration at a server of its own, stop the shared service or
    // shorten the connection back-off: the next one meets the shared service as it began.
    if (!s_service) s_service = new CLocalService(true);
    WriteTestConfig(s_service->BaseUrl());
    CHttpClient::ResetSessionOptions();
  }

  // A new case (type 1) or module (type 0) of the demo project.
  std::string NewTreeItem(const char* code, const char* type, const std::string& name) {
    Json::Value body;
    body["project_id"] = "1";
    body["parent_id"] = "0";
    body["type"] = type;
    body["name"] = name;
    body["position"] = "99";
    return Ask(code, body)["id"].asString();
  }
  std::string NewCase(const std::string& name) { return NewTreeItem("ADD_CASE", "1", name); }
  std::string NewModule(const std::string& name) { return NewTreeItem("ADD_MODULE", "0", name); }
  std::string NewFlow(const std::string& caseId, const std::string& name, const std::string& position) {
    Json::Value body;
    body["case_id"] = caseId;
    body["name"] = name;
    body["position"] = position;
    return Ask("ADD_CASE_FLOW", body)["id"].asString();
  }
  std::string NewNode(const std::string& flowId, const std::string& moduleId, int x) {
    Json::Value body;
    body["flow_id"] = flowId;
    body["module_id"] = moduleId;
    body["pos_x"] = std::to_string(x);
    body["pos_y"] = "5";
    body["color"] = "15630336";
    return Ask("ADD_FLOW_MODULE", body)["id"].asString();
  }

  CCaseView* Open(const std::string& caseId) {
    m_document = std::make_unique<CCaseDoc>();
    m_document->SetCaseId(Utf8ToWide(caseId));
    auto* view = new CCaseView(m_frame, m_document.get());
    view->SetSize(m_frame->GetClientSize());
    view->LoadCase();
    UiTestPump(50);
    return view;
  }
  // Closes the view and opens the case again.
  CCaseView* Reopen(CCaseView* view) {
    const std::string caseId = Str(view->GetDocument()->GetCaseId());
    view->Destroy();
    UiTestPump(20);
    return Open(caseId);
  }

  static std::vector<std::string> Captions(CCaseFlow* pane) {
    std::vector<std::string> captions;
    std::vector<CXTPFlowGraphNode*> row;
    for (const auto& node : pane->GetGraph()->GetNodes()) row.push_back(node.get());
    std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->location.x < b->location.x; });
    for (auto* node : row) captions.push_back(Str(node->caption.ToStdWstring()));
    return captions;
  }

  static CCaseFlow* Pane(CCaseView* view, size_t i) { return view->GetPanes().at(i); }

  static CLocalService* s_service;
  wxFrame* m_frame = nullptr;
  std::unique_ptr<CCaseDoc> m_document;
  std::vector<std::wstring> m_boxes;
  int m_answer = IDYES;
};

CLocalService* CaseViewTest::s_service = nullptr;

TEST_F(CaseViewTest, ANewCaseGetsItsFirstFlowWithColumnsAToZ) {
  const std::string caseId = NewCase("new case");
  CCaseView* view = Open(caseId);
  ASSERT_EQ(1, view->GetFlowCount());
  EXPECT_EQ(L"测试流1", Pane(view, 0)->GetFlow()->name);
  Json::Value flows = Ask("GET_CASE_FLOWS", Body("case_id", caseId));
  ASSERT_EQ(1u, flows.size());
  EXPECT_EQ(1.0, std::stod(flows[0]["position"].asString()));
  Json::Value data = Ask("GET_FLOW_DATA", Body("flow_id", flows[0]["id"].asString()));
  ASSERT_EQ(26u, data.size());
  EXPECT_EQ("A", data[0]["key"].asString());
  EXPECT_EQ("Z", data[25]["key"].asString());
  EXPECT_EQ(26, Pane(view, 0)->GetGrid()->GetColumnCount());
  EXPECT_TRUE(m_boxes.empty());

  // Opening it again makes nothing more.
  view = Reopen(view);
  EXPECT_EQ(1, view->GetFlowCount());
  EXPECT_EQ(1u, Ask("GET_CASE_FLOWS", Body("case_id", caseId)).size());
}

TEST_F(CaseViewTest, FlowsInNumericPositionOrderAndANewOneAfterTheLargest) {
  const std::string caseId = NewCase("ordered");
  NewFlow(caseId, "three", "3");
  NewFlow(caseId, "one", "1");
  NewFlow(caseId, "two and a half", "2.5");
  NewFlow(caseId, "also one", "1");
  CCaseView* view = Open(caseId);
  ASSERT_EQ(4, view->GetFlowCount());
  std::vector<std::wstring> names;
  for (CCaseFlow* pane : view->GetPanes()) names.push_back(pane->GetFlow()->name);
  EXPECT_EQ((std::vector<std::wstring>{L"one", L"also one", L"two and a half", L"three"}), names);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(160 * i, view->CalcUnscrolledPosition(Pane(view, i)->GetPosition()).y);

  ASSERT_TRUE(view->AddTestFlow(L"fifth \"quoted\" \\ 流"));
  EXPECT_EQ(5, view->GetFlowCount());
  EXPECT_EQ(160 * 5 + 1000, view->GetVirtualSize().y);
  Json::Value flows = Ask("GET_CASE_FLOWS", Body("case_id", caseId));
  ASSERT_EQ(5u, flows.size());
  EXPECT_EQ("fifth \"quoted\" \\ 流", flows[4]["name"].asString());
  EXPECT_EQ(4.0, std::stod(flows[4]["position"].asString()));

  // Ticked flows reach the run top to bottom.
  Pane(view, 3)->SetChecked(true);
  Pane(view, 1)->SetChecked(true);
  std::vector<TestFlowInfo*> checked;
  view->GetCheckedFlows(&checked);
  ASSERT_EQ(2u, checked.size());
  EXPECT_EQ(L"also one", checked[0]->name);
  EXPECT_EQ(L"three", checked[1]->name);
  view->OnSelectAll();
  view->GetCheckedFlows(&checked);
  EXPECT_EQ(5u, checked.size());
}

// Flows below the visible part are loaded whole but shown only once the view reaches them.
TEST_F(CaseViewTest, PanesBelowTheViewAreShownWhenScrolledTo) {
  const std::string caseId = NewCase("long");
  const std::string module = NewModule("long module");
  for (int f = 0; f < 8; ++f) {
    const std::string flowId = NewFlow(caseId, "flow " + std::to_string(f), std::to_string(f));
    Json::Value column;
    column["flow_id"] = flowId;
    column["key"] = "K" + std::to_string(f);
    column["value"] = "v";
    column["pos"] = "0";
    Ask("ADD_FLOW_DATATABLE", column);
    NewNode(flowId, module, 10);
  }
  CCaseView* view = Open(caseId);
  ASSERT_EQ(8, view->GetFlowCount());
  const int visibleHeight = view->GetClientSize().y;
  ASSERT_LT(visibleHeight, 160 * 6);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(160 * i < visibleHeight, Pane(view, i)->IsShown());
    EXPECT_EQ("K" + std::to_string(i), Str(Pane(view, i)->GetGrid()->GetItemText(0, 0).ToStdWstring()));
    EXPECT_EQ(1u, Pane(view, i)->GetGraph()->GetNodes().size());
  }
  view->Scroll(0, 160 * 8 / 10);  // scroll units of 10 pixels
  UiTestPump(20);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Pane(view, i)->IsShown());
    EXPECT_EQ(160 * i, view->CalcUnscrolledPosition(Pane(view, i)->GetPosition()).y);
  }
}

TEST_F(CaseViewTest, NodesLaidOutByXThenPageOrderAndEveryChangeStored) {
  const std::string caseId = NewCase("nodes");
  const std::string flowId = NewFlow(caseId, "flow", "1");
  const std::string login = NewModule("Log in"), search = NewModule("Search"), pay = NewModule("Pay");
  NewNode(flowId, pay, 300);
  NewNode(flowId, login, 100);
  NewNode(flowId, search, 100);  // equal x: after "Log in", by page order
  CCaseView* view = Open(caseId);
  CCaseFlow* pane = Pane(view, 0);
  ASSERT_EQ(3u, pane->GetGraph()->GetNodes().size());
  EXPECT_EQ((std::vector<std::string>{"Log in", "Search", "Pay"}), Captions(pane));
  EXPECT_EQ(2u, pane->GetGraph()->GetConnections().size());
  for (const auto& node : pane->GetGraph()->GetNodes()) EXPECT_EQ(10, node->location.y);

  // A module dropped between the first two: stored with its settings, drawn and connected between.
  FlowNodeInfo dropped;
  dropped.module_id = Utf8ToWide(pay);
  dropped.name = L"Pay again";
  dropped.x = 95;
  dropped.y = 10;
  dropped.color = 0x0000FF;
  ASSERT_TRUE(pane->AddNodeAtGraphPoint(dropped));
  EXPECT_EQ((std::vector<std::string>{"Log in", "Pay again", "Search", "Pay"}), Captions(pane));
  EXPECT_EQ(3u, pane->GetGraph()->GetConnections().size());
  Json::Value nodes = Ask("GET_FLOW_NODES", Body("flow_id", flowId));
  ASSERT_EQ(4u, nodes.size());
  bool redStored = false;
  for (const Json::Value& node : nodes) redStored |= node["color"].asString() == std::to_string(0x0000FF);
  EXPECT_TRUE(redStored);

  // "Pay" dragged to the far left: every node stored, the row from (10, 10), the order kept.
  CXTPFlowGraphNode* last = nullptr;
  for (const auto& node : pane->GetGraph()->GetNodes())
    if (node->caption == L"Pay") last = node.get();
  ASSERT_TRUE(last);
  last->location = wxPoint(-40, 30);
  pane->StoreAllNodes();
  EXPECT_EQ((std::vector<std::string>{"Pay", "Log in", "Pay again", "Search"}), Captions(pane));
  EXPECT_EQ(wxPoint(10, 10), last->location);
  view = Reopen(view);
  pane = Pane(view, 0);  // a node's caption is its module's name
  EXPECT_EQ((std::vector<std::string>{"Pay", "Log in", "Pay", "Search"}), Captions(pane));

  // Two nodes coloured green: both stored, nothing selected after.
  auto& graph = *pane->GetGraph();
  graph.Select(graph.GetNodes()[0].get());
  graph.Select(graph.GetNodes()[1].get());
  pane->SetSelectedNodeColor(0x00FF00);
  EXPECT_TRUE(graph.GetSelection().empty());
  int green = 0;
  for (const Json::Value& node : Ask("GET_FLOW_NODES", Body("flow_id", flowId)))
    green += node["color"].asString() == std::to_string(0x00FF00);
  EXPECT_EQ(2, green);

  // A deleted connection comes back; a deleted node is gone with its settings.
  graph.Select(graph.GetConnections()[0].get());
  pane->DeleteSelection();
  EXPECT_EQ(3u, graph.GetConnections().size());
  m_answer = IDNO;
  graph.Select(graph.GetNodes()[0].get());
  pane->DeleteSelection();
  EXPECT_EQ(4u, graph.GetNodes().size());
  m_answer = IDYES;
  pane->DeleteSelection();
  EXPECT_EQ(3u, graph.GetNodes().size());
  EXPECT_EQ(3u, Ask("GET_FLOW_NODES", Body("flow_id", flowId)).size());
  EXPECT_EQ(2u, graph.GetConnections().size());

  // Nodes copied and pasted at a point: added one by one, stored.
  graph.ClearSelection();
  for (const auto& node : graph.GetNodes()) graph.Select(node.get());
  pane->CopySelectedNodes();
  EXPECT_EQ(3u, GetNodeClipboard()->nodes.size());
  pane->SetContextPoint(graph.ClientToScreen(wxPoint(1000, 10)));
  pane->PasteNodes();
  EXPECT_EQ(6u, graph.GetNodes().size());
  EXPECT_EQ(6u, Ask("GET_FLOW_NODES", Body("flow_id", flowId)).size());
  EXPECT_EQ(5u, graph.GetConnections().size());
}

// Real pointer input: a module dropped at a screen point, a node dragged to the far left.
TEST_F(CaseViewTest, DropAtAScreenPointAndDragStoreTheRow) {
  const std::string caseId = NewCase("drag");
  const std::string flowId = NewFlow(caseId, "flow", "1");
  const std::string a = NewModule("A"), b = NewModule("B"), c = NewModule("C");
  NewNode(flowId, a, 10);
  NewNode(flowId, b, 110);
  CCaseView* view = Open(caseId);
  CCaseFlow* pane = Pane(view, 0);
  CCaseFlowGraphControl* graph = pane->GetGraph();
  UiTestPump(100);

  FlowNodeInfo dropped;
  dropped.module_id = Utf8ToWide(c);
  dropped.name = L"C";
  const wxPoint between = graph->ClientToScreen(wxPoint(95, 20));
  dropped.x = between.x;
  dropped.y = between.y;
  EXPECT_STREQ(L"XTPFlowGraph", UiClassifyWindow(graph).className);
  EXPECT_EQ(80, CCaseFlow::AddNodeAtScreenPoint(dropped));
  EXPECT_EQ((std::vector<std::string>{"A", "C", "B"}), Captions(pane));
  const wxPoint outside = m_frame->ClientToScreen(wxPoint(5, 700));
  dropped.x = outside.x;
  dropped.y = outside.y;
  EXPECT_EQ(-1, CCaseFlow::AddNodeAtScreenPoint(dropped));
  EXPECT_EQ(3u, Ask("GET_FLOW_NODES", Body("flow_id", flowId)).size());

  CXTPFlowGraphNode* last = graph->GetNodes()[0].get();
  for (const auto& node : graph->GetNodes())
    if (node->caption == L"B") last = node.get();
  wxUIActionSimulator input;
  input.MouseMove(graph->ClientToScreen(last->location + wxPoint(40, 20)));
  UiTestPump(50);
  input.MouseDown();
  UiTestPump(50);
  for (int dx = 20; dx <= 300; dx += 40) {
    input.MouseMove(graph->ClientToScreen(last->location + wxPoint(40 - dx, 20)) + wxPoint(0, 0));
    UiTestPump(20);
  }
  input.MouseUp();
  UiTestPump(50);
  EXPECT_TRUE(graph->IsStorePending());
  UiTestPump(400);
  EXPECT_FALSE(graph->IsStorePending());
  EXPECT_EQ((std::vector<std::string>{"B", "A", "C"}), Captions(pane));
  EXPECT_EQ(wxPoint(10, 10), last->location);
  Json::Value nodes = Ask("GET_FLOW_NODES", Body("flow_id", flowId));
  ASSERT_EQ(3u, nodes.size());
  EXPECT_EQ("B", nodes[0]["name"].asString());
}

TEST_F(CaseViewTest, DataTableValuesNamesAndColumnsStoredAsLeft) {
  const std::string caseId = NewCase("data");
  CCaseView* view = Open(caseId);
  CCaseFlow* pane = Pane(view, 0);
  const std::string flowId = Str(pane->GetFlow()->id);
  CGridCtrl* grid = pane->GetGrid();

  // A typed value with a quote, a backslash and Chinese is stored exactly.
  grid->SetItemText(1, 0, L"a\"b\\c 中文");
  pane->OnValueEdited(1, 0);
  EXPECT_EQ("a\"b\\c 中文", Ask("GET_FLOW_DATA", Body("flow_id", flowId))[0]["value"].asString());
  EXPECT_FALSE(grid->GetModified(1, 0));

  // Pasting "x\ty" at column B stores two values.
  grid->SetGridCursor(1, 1);
  grid->PasteText(L"x\ty\r\nignored");
  Json::Value data = Ask("GET_FLOW_DATA", Body("flow_id", flowId));
  EXPECT_EQ("x", data[1]["value"].asString());
  EXPECT_EQ("y", data[2]["value"].asString());
  EXPECT_EQ("", data[3]["value"].asString());

  // OK with the name unchanged is accepted, though the column has it.
  CParamNameDlg same(m_frame);
  same.SetOwner(pane);
  same.SetName(L"B");
  UiTestWhenShown(L"Parameter Name", [this](wxTopLevelWindow* dialog) {
    UiTestPress(dialog, IDOK);
    if (!m_boxes.empty()) dynamic_cast<CDialog*>(dialog)->EndDialog(IDCANCEL);  // refused: end it anyway
  });
  EXPECT_EQ(IDOK, same.DoModal());
  EXPECT_TRUE(m_boxes.empty());

  // Rename: a taken name is refused by the dialog (string 451), a free one stored.
  UiTestWhenShown(L"Parameter Name", [](wxTopLevelWindow* dialog) {
    auto* dlg = dynamic_cast<CDialog*>(dialog);
    dlg->SetDlgItemText(CParamNameDlg::kNameEdit, L"C");
    UiTestPress(dialog, IDOK);  // refused: column C exists
    UiTestScreenshot(dialog, UiTestScreenshotPath("param-name-dlg-en"));
    dlg->SetDlgItemText(CParamNameDlg::kNameEdit, L"user \"名\"");
    UiTestPress(dialog, IDOK);
  });
  pane->RenameColumn(0);
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(AfxLoadString(451), m_boxes[0]);
  EXPECT_EQ(L"user \"名\"", grid->GetItemText(0, 0).ToStdWstring());
  EXPECT_EQ("user \"名\"", Ask("GET_FLOW_DATA", Body("flow_id", flowId))[0]["key"].asString());

  // Inserted before B and deleted at D: as left after reopening.
  grid->ClearSelection();
  grid->SelectCol(1);
  pane->ExecuteCommand(CCaseFlow::kInsertColumn);
  grid->ClearSelection();
  grid->SelectCol(1);
  pane->ExecuteCommand(CCaseFlow::kInsertColumn);
  EXPECT_EQ(L"New Column 2", grid->GetItemText(0, 1).ToStdWstring());
  EXPECT_EQ(L"New Column", grid->GetItemText(0, 2).ToStdWstring());
  grid->SetGridCursor(1, 5);  // "D"
  ASSERT_EQ(L"D", grid->GetItemText(0, 5).ToStdWstring());
  pane->ExecuteCommand(CCaseFlow::kDeleteColumn);
  const std::vector<KeyValueItem> shown = pane->GetDataTable();
  view = Reopen(view);
  const std::vector<KeyValueItem> stored = Pane(view, 0)->GetDataTable();
  ASSERT_EQ(shown.size(), stored.size());
  ASSERT_EQ(27u, stored.size());
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(Str(shown[i].key), Str(stored[i].key)) << i;
  EXPECT_EQ(L"x", stored[3].value);

  // A value the service refuses stays unsaved and its message is shown.
  pane = Pane(view, 0);
  Json::Value gone;
  gone["flow_id"] = Str(pane->GetFlow()->id);
  Ask("DELETE_FLOW_DATA", gone);
  Ask("DELETE_FLOW", gone);
  m_boxes.clear();
  pane->GetGrid()->SetItemText(1, 0, L"lost");
  pane->GetGrid()->SetModified(true, 1, 0);
  pane->OnValueEdited(1, 0);
  EXPECT_EQ(1u, m_boxes.size());
  EXPECT_TRUE(pane->GetGrid()->GetModified(1, 0));
  EXPECT_FALSE(pane->SaveDataTable());
  EXPECT_TRUE(pane->GetGrid()->GetModified(1, 0));  // a failed save keeps both marks
  EXPECT_TRUE(pane->GetGrid()->GetModified());
}

TEST_F(CaseViewTest, FlowCopyPasteRenameMoveAndDelete) {
  const std::string caseId = NewCase("flows");
  const std::string firstId = NewFlow(caseId, "first", "0");
  NewFlow(caseId, "second", "1");
  NewFlow(caseId, "third", "2");
  const std::string module = NewModule("Step");
  NewNode(firstId, module, 10);
  NewNode(firstId, module, 200);
  Json::Value column;
  column["flow_id"] = firstId;
  column["key"] = "K";
  column["value"] = "v";
  column["pos"] = "0";
  Ask("ADD_FLOW_DATATABLE", column);
  CCaseView* view = Open(caseId);
  ASSERT_EQ(3, view->GetFlowCount());

  // Copy and paste: a taken name is refused with string 434 and sends nothing.
  Pane(view, 0)->CopyFlow();
  EXPECT_FALSE(view->PasteFlow(L"second"));
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(AfxLoadString(434), m_boxes[0]);
  ASSERT_TRUE(view->PasteFlow(L"copy"));
  ASSERT_EQ(4, view->GetFlowCount());
  const std::string copyId = Str(Pane(view, 3)->GetFlow()->id);
  EXPECT_EQ(2u, Ask("GET_FLOW_NODES", Body("flow_id", copyId)).size());
  EXPECT_EQ("K", Ask("GET_FLOW_DATA", Body("flow_id", copyId))[0]["key"].asString());

  // Rename: the own name is refused, a column name too (451), a new one stored.
  m_boxes.clear();
  UiTestWhenShown(L"Parameter Name", [](wxTopLevelWindow* dialog) {
    auto* dlg = dynamic_cast<CDialog*>(dialog);
    dlg->SetDlgItemText(CParamNameDlg::kNameEdit, L"K");
    UiTestPress(dialog, IDOK);
    dlg->SetDlgItemText(CParamNameDlg::kNameEdit, L"renamed");
    UiTestPress(dialog, IDOK);
  });
  Pane(view, 0)->RenameFlow();
  EXPECT_EQ(1u, m_boxes.size());
  EXPECT_EQ(L"renamed", Pane(view, 0)->GetFlow()->name);
  EXPECT_EQ(L"renamed", Pane(view, 0)->GetCheckButton()->GetLabel().ToStdWstring());
  EXPECT_EQ("renamed", Ask("GET_CASE_FLOWS", Body("case_id", caseId))[0]["name"].asString());

  // Up on the first does nothing; Down then stores positions 0 … n-1 in the new order.
  view->MoveFlow(Pane(view, 0), -1);
  EXPECT_EQ(L"renamed", Pane(view, 0)->GetFlow()->name);
  view->MoveFlow(Pane(view, 0), +1);
  EXPECT_EQ(L"second", Pane(view, 0)->GetFlow()->name);
  EXPECT_EQ(L"renamed", Pane(view, 1)->GetFlow()->name);
  EXPECT_EQ(160, view->CalcUnscrolledPosition(Pane(view, 1)->GetPosition()).y);
  Json::Value flows = Ask("GET_CASE_FLOWS", Body("case_id", caseId));
  ASSERT_EQ(4u, flows.size());
  EXPECT_EQ("second", flows[0]["name"].asString());
  EXPECT_EQ("renamed", flows[1]["name"].asString());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(double(i), std::stod(flows[i]["position"].asString()));

  // Delete: flow, data, nodes gone on the service, the pane from the view.
  Pane(view, 1)->DeleteFlow();
  EXPECT_EQ(3, view->GetFlowCount());
  flows = Ask("GET_CASE_FLOWS", Body("case_id", caseId));
  EXPECT_EQ(3u, flows.size());
  for (const Json::Value& flow : flows) EXPECT_NE(firstId, flow["id"].asString());
}

// New and pasted flows are named in the new-item dialog with only its flow choice: a name a
// flow of the case has is refused there (new) or by the paste (string 434), nothing is sent.
TEST_F(CaseViewTest, NewAndPastedFlowsAreNamedInTheNewItemDialog) {
  const std::string caseId = NewCase("named");
  Json::Value column;
  column["flow_id"] = NewFlow(caseId, "taken", "0");
  column["key"] = "K";
  column["value"] = "v";
  column["pos"] = "0";
  Ask("ADD_FLOW_DATATABLE", column);  // something to copy
  CCaseView* view = Open(caseId);
  ASSERT_EQ(1, view->GetFlowCount());
  constexpr int kNameEdit = 33700, kCaseButton = 1002;
  bool caseEnabled = true;
  UiTestWhenShown(L"新建", [&](wxTopLevelWindow* top) {
    auto* dialog = dynamic_cast<CDialog*>(top);
    caseEnabled = dialog->GetDlgItem(kCaseButton)->IsEnabled();
    for (const wchar_t* name : {L"taken", L"  新 flow  "}) {
      dialog->SetDlgItemText(kNameEdit, name);
      UiTestPress(top, IDOK);
    }
  });
  view->OnNewTestFlow();
  EXPECT_FALSE(caseEnabled);
  ASSERT_EQ(2, view->GetFlowCount());
  EXPECT_EQ(L"新 flow", Pane(view, 1)->GetFlow()->name);
  ASSERT_EQ(1u, m_boxes.size());
  EXPECT_EQ(AfxLoadString(434), m_boxes[0]);

  Pane(view, 0)->CopyFlow();
  for (const wchar_t* name : {L"taken", L"pasted"}) {
    UiTestWhenShown(L"请输入待粘贴的测试流名称", [name](wxTopLevelWindow* top) {
      dynamic_cast<CDialog*>(top)->SetDlgItemText(kNameEdit, name);
      UiTestPress(top, IDOK);
    });
    view->OnPasteFlow();
  }
  UiTestWhenShown(L"请输入待粘贴的测试流名称", [](wxTopLevelWindow* top) { UiTestPress(top, IDCANCEL); });
  view->OnPasteFlow();
  ASSERT_EQ(3, view->GetFlowCount());
  EXPECT_EQ(L"pasted", Pane(view, 2)->GetFlow()->name);
  EXPECT_EQ(2u, m_boxes.size());
  Json::Value flows = Ask("GET_CASE_FLOWS", Body("case_id", caseId));
  ASSERT_EQ(3u, flows.size());
  EXPECT_EQ("新 flow", flows[1]["name"].asString());
}

// Save (10923, Ctrl+S in the frame's shortcut table) on an open case: a document something
// marked modified is saved and no longer modified; the one of Save All (10924) too.
TEST_F(CaseViewTest, SaveAndSaveAllClearTheModifiedMarkOfAnOpenCase) {
  const std::string caseId = NewCase("saved");
  auto* main = new CMainFrame;
  ASSERT_TRUE(main->LoadFrame());
  main->Show();
  UiTestPump(200);
  CCaseView* view = main->OpenCaseDocument(Utf8ToWide(caseId), L"saved");
  ASSERT_NE(nullptr, view);
  CDocument* document = view->GetDocument();
  for (int command : {10923, 10924}) {
    document->SetModifiedFlag(TRUE);
    wxCommandEvent save(wxEVT_MENU, command);
    main->ProcessWindowEvent(save);
    EXPECT_FALSE(document->IsModified()) << command;
  }
  EXPECT_TRUE(m_boxes.empty());
  main->Close(true);
  UiTestPump(100);
}

// The frame's own wiring, with the pointer: Go to Module (33129) on a clicked node selects its
// module in the module tree, and a module dragged from that tree onto a flow's graph is stored
// on the service (ADD_FLOW_MODULE) and drawn where it was dropped.
TEST_F(CaseViewTest, InTheFrameGoToModuleSelectsTheModuleAndADraggedModuleBecomesANode) {
  const std::string caseId = NewCase("located");
  const std::string flowId = NewFlow(caseId, "flow", "1");
  const std::string located = NewModule("Located A"), dragged = NewModule("Dragged B");
  NewNode(flowId, located, 10);
  CVantrelApp::SetSession(L"1", L"demo", L"1");  // the demo project's trees
  auto* main = new CMainFrame;
  ASSERT_TRUE(main->LoadFrame());
  main->Show();
  CModulePane* modules = main->GetModulePane();
  ASSERT_NE(nullptr, modules);
  modules->StartLoader();
  for (int i = 0; i < 400 && !modules->IsLoaded(); ++i) UiTestPump(25);
  ASSERT_TRUE(modules->IsLoaded());
  CCaseView* view = main->OpenCaseDocument(Utf8ToWide(caseId), L"located");
  ASSERT_NE(nullptr, view);
  UiTestPump(300);
  CCaseFlow* pane = Pane(view, 0);
  CCaseFlowGraphControl* graph = pane->GetGraph();
  ASSERT_EQ(1u, graph->GetNodes().size());
  CXTreeCtrl* tree = modules->GetTree();
  const wxTreeItemId locatedItem = modules->FindItemById(Utf8ToWide(located));
  ASSERT_TRUE(locatedItem.IsOk());
  EXPECT_NE(locatedItem, tree->GetSelection());

  wxUIActionSimulator input;
  CXTPFlowGraphNode* node = graph->GetNodes()[0].get();
  input.MouseMove(graph->ClientToScreen(graph->CalcScrolledPosition(node->location) + wxPoint(30, 20)));
  UiTestPump(50);
  input.MouseClick();
  UiTestPump(100);
  ASSERT_FALSE(graph->GetSelection().empty());
  wxCommandEvent goTo(wxEVT_MENU, CCaseFlow::kGoToModule);
  pane->GetEventHandler()->ProcessEvent(goTo);
  UiTestPump(100);
  EXPECT_EQ(locatedItem, tree->GetSelection());

  // Dragged from its row onto the graph, to the right of the first node.
  const wxTreeItemId draggedItem = modules->FindItemById(Utf8ToWide(dragged));
  ASSERT_TRUE(draggedItem.IsOk());
  tree->EnsureVisible(draggedItem);
  UiTestPump(50);
  wxRect row;
  ASSERT_TRUE(tree->GetBoundingRect(draggedItem, row, true));
  const wxPoint from = tree->ClientToScreen(row.GetLeftTop() + wxPoint(row.width / 2, row.height / 2));
  const wxPoint to = graph->ClientToScreen(wxPoint(300, 40));
  input.MouseMove(from);
  UiTestPump(50);
  input.MouseDown();
  UiTestPump(50);
  for (int step = 1; step <= 20; ++step) {
    input.MouseMove(from + (to - from) * step / 20);
    UiTestPump(20);
  }
  input.MouseUp();
  UiTestPump(500);
  Json::Value nodes = Ask("GET_FLOW_NODES", Body("flow_id", flowId));
  ASSERT_EQ(2u, nodes.size());
  std::vector<std::string> modulesOfNodes;
  for (const Json::Value& n : nodes) modulesOfNodes.push_back(n["module_id"].asString());
  EXPECT_NE(modulesOfNodes.end(), std::find(modulesOfNodes.begin(), modulesOfNodes.end(), dragged));
  ASSERT_EQ(2u, graph->GetNodes().size());
  EXPECT_EQ((std::vector<std::string>{"Located A", "Dragged B"}), Captions(pane));
  // The module tree's selected row, without the focus, is drawn in the explorer's own blue.
  graph->SetFocus();
  UiTestPump(200);
  ASSERT_EQ(draggedItem, tree->GetSelection());
  ASSERT_FALSE(tree->HasFocus());
  ASSERT_TRUE(tree->GetBoundingRect(draggedItem, row, true));
  const wxPoint rowEnd = tree->ClientToScreen(wxPoint(tree->GetClientSize().x - 4, row.y + row.height / 2));
  CPixelBitmap screen;
  ASSERT_TRUE(CaptureScreen(&screen));
  EXPECT_EQ(MakeArgb(255, 0, 128, 238), screen.GetPixel(rowEnd.x, rowEnd.y) | 0xFF000000);
  EXPECT_TRUE(SaveImageFile(screen, UiTestScreenshotPath("frame-module-dragged-onto-flow"), "image/png"));
  main->Close(true);
  UiTestPump(100);
}

TEST_F(CaseViewTest, RunRequestsFromANode) {
  const std::string caseId = NewCase("run");
  const std::string f1 = NewFlow(caseId, "f1", "0"), f2 = NewFlow(caseId, "f2", "1");
  const std::string module = NewModule("Step");
  const std::string n1 = NewNode(f1, module, 10), n2 = NewNode(f1, module, 100), n3 = NewNode(f2, module, 10);
  CaseViewHost().userId = [] { return std::wstring(L"7"); };
  CCaseView* view = Open(caseId);
  CCaseFlow* pane = Pane(view, 0);

  Json::Value single = Parse(Str(pane->BuildSeparateRunJson(Utf8ToWide(n2))));
  EXPECT_EQ("1", single["project_id"].asString());
  EXPECT_EQ("7", single["user_id"].asString());
  EXPECT_EQ(single["run_id"], single["request_id"]);
  ASSERT_EQ(1u, single["runcases"].size());
  EXPECT_EQ(std::stoll(caseId), single["runcases"][0]["testcase"].asInt64());
  const Json::Value& flows = single["runcases"][0]["testflows"];
  ASSERT_EQ(1u, flows.size());
  EXPECT_EQ(std::stoll(f1), flows[0]["testflow"].asInt64());
  ASSERT_EQ(1u, flows[0]["testnodes"].size());
  EXPECT_EQ(std::stoll(n2), flows[0]["testnodes"][0].asInt64());

  Json::Value toEnd = Parse(Str(pane->BuildRunToEndJson(Utf8ToWide(n2))));
  const Json::Value& rest = toEnd["runcases"][0]["testflows"];
  ASSERT_EQ(2u, rest.size());
  ASSERT_EQ(1u, rest[0]["testnodes"].size());
  EXPECT_EQ(std::stoll(n2), rest[0]["testnodes"][0].asInt64());
  EXPECT_EQ(std::stoll(f2), rest[1]["testflow"].asInt64());
  EXPECT_EQ(std::stoll(n3), rest[1]["testnodes"][0].asInt64());
  (void)n1;

  // The ticked flows with nodes, all their nodes; none ticked or none with nodes: a box, no run.
  EXPECT_TRUE(view->BuildRunJson(L"1", L"7").empty());
  const std::string empty = NewFlow(caseId, "no nodes", "2");
  view = Reopen(view);
  pane = Pane(view, 0);
  Pane(view, 2)->SetChecked(true);
  EXPECT_TRUE(view->BuildRunJson(L"1", L"7").empty());
  EXPECT_EQ(2u, m_boxes.size());
  Pane(view, 1)->SetChecked(true);
  Json::Value ticked = Parse(Str(view->BuildRunJson(L"1", L"7")));
  const Json::Value& played = ticked["runcases"][0]["testflows"];
  ASSERT_EQ(1u, played.size());
  EXPECT_EQ(std::stoll(f2), played[0]["testflow"].asInt64());
  EXPECT_EQ(std::stoll(n3), played[0]["testnodes"][0].asInt64());
  (void)empty;
  m_boxes.clear();

  // A node the service does not know runs nothing and says why.
  EXPECT_TRUE(pane->BuildSeparateRunJson(L"999999").empty());
  EXPECT_TRUE(pane->BuildRunToEndJson(L"999999").empty());
  EXPECT_EQ(2u, m_boxes.size());
}

TEST_F(CaseViewTest, ScreenshotsInEveryLanguage) {
  const std::string caseId = NewCase("shown");
  const std::string flowId = NewFlow(caseId, "登录流程 with a rather long name that wraps", "0");
  NewFlow(caseId, "empty", "1");
  const std::string module = NewModule("Log in");
  NewNode(flowId, module, 10);
  NewNode(flowId, NewModule("搜索"), 100);
  NewNode(flowId, module, 200);
  const char* columns[][2] = {{"user", "张三"}, {"password", "a\"b\\c"}, {"city", ""}};
  for (int i = 0; i < 3; ++i) {
    Json::Value column;
    column["flow_id"] = flowId;
    column["key"] = columns[i][0];
    column["value"] = columns[i][1];
    column["pos"] = std::to_string(i);
    Ask("ADD_FLOW_DATATABLE", column);
  }
  const std::map<std::string, std::wstring> dialogTitles = {
      {"en", L"Parameter Name"}, {"jp", L"パラメータ名"}, {"ch", L"参数名称"}};
  for (const char* language : {"en", "jp", "ch"}) {
    UseLanguage(language);
    CCaseView* view = Open(caseId);
    Pane(view, 0)->SetChecked(true);
    UiTestPump(200);
    const std::string viewShot = UiTestScreenshotPath(std::string("case-view-") + language);
    ASSERT_TRUE(UiTestScreenshot(m_frame, viewShot));
    // The flow's three nodes are filled blue (0xEE8000); the empty flow shows none.
    CPixelBitmap shown;
    ASSERT_TRUE(LoadImageFile(viewShot, &shown));
    int nodeFill = 0;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) nodeFill += shown.GetPixel(x, y) == MakeArgb(255, 0, 128, 238) ? 1 : 0;
    EXPECT_GT(nodeFill, 3 * 60 * 30) << language;
    EXPECT_LT(nodeFill, 4 * 100 * 50) << language;
    const std::string shot = UiTestScreenshotPath(std::string("param-name-dlg-") + language);
    UiTestWhenShown(dialogTitles.at(language), [shot](wxTopLevelWindow* dialog) {
      EXPECT_TRUE(UiTestScreenshot(dialog, shot));
      dynamic_cast<CDialog*>(dialog)->EndDialog(IDCANCEL);
    });
    CParamNameDlg names(m_frame);
    names.SetName(L"用户名");
    EXPECT_EQ(IDCANCEL, names.DoModal());
    view->Destroy();
  }
  UseLanguage("en");
}

// The flow's check box with the real pointer and keyboard: a click and Space toggle it; a right
// click opens its pane's flow menu at the pointer.
TEST_F(CaseViewTest, TheFlowsCheckBoxTogglesAndItsRightClickOpensTheFlowMenuAtThePointer) {
  const std::string caseId = NewCase("checks");
  NewFlow(caseId, "flow", "0");
  CCaseView* view = Open(caseId);
  CCaseFlow* pane = Pane(view, 0);
  CCheckBtn* check = pane->GetCheckButton();
  ASSERT_FALSE(check->IsChecked());
  wxUIActionSimulator input;
  const wxPoint middle = check->ClientToScreen(wxPoint(8, check->GetClientSize().y / 2));
  input.MouseMove(middle);
  UiTestPump(50);
  input.MouseClick();
  UiTestPump(200);
  EXPECT_TRUE(check->IsChecked());
  check->SetFocus();
  UiTestPump(50);
  input.Char(WXK_SPACE);
  UiTestPump(200);
  EXPECT_FALSE(check->IsChecked());
  // The menu, once open, is closed with Escape; where the pane was told the click was is kept.
  wxPoint told(-1, -1);
  bool opened = false;
  pane->Bind(wxEVT_RIGHT_UP, [&](wxMouseEvent& event) {
    told = event.GetPosition();
    event.Skip();
  });
  pane->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
    opened = true;
    event.Skip();
  });
  wxTimer closer;
  closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (opened) input.Char(WXK_ESCAPE);
  });
  closer.Start(150);
  input.MouseClick(wxMOUSE_BTN_RIGHT);
  for (int i = 0; i < 30 && !opened; ++i) UiTestPump(50);
  UiTestPump(300);
  closer.Stop();
  EXPECT_TRUE(opened);
  EXPECT_EQ(pane->ScreenToClient(middle), told);
  EXPECT_FALSE(check->IsChecked());  // the right button toggles nothing
  view->Destroy();
}

// The request code of a recorded request (its body carries the JSON form-encoded or as it is).
bool IsCode(const SRecordedRequest& request, const std::string& code) {
  return request.body.find(code + "%22") != std::string::npos || request.body.find(code + "\"") != std::string::npos;
}

// A service that refuses some requests: what went before a refusal stays, nothing after it is
// sent, the view keeps what the service has.
TEST_F(CaseViewTest, RefusalsStopACommandAndKeepTheViewInStep) {
  const std::map<std::string, std::string> replies = {
      {"GET_CASE_FLOWS", "[{\"id\":\"5\",\"name\":\"f\",\"position\":\"x\"}]"},
      {"GET_FLOW_DATA", "[{\"key\":\"A\",\"value\":\"\"}]"},
      {"GET_FLOW_NODES", "[{\"id\":\"8\",\"name\":\"m\",\"module_id\":\"3\",\"pos_x\":\"10\",\"color\":\"blue\"}]"},
      {"GET_NODE_PARENTS", "{\"flow_id\":\"5 OR 1\",\"case_id\":\"1\",\"project_id\":\"1\"}"},
      {"DELETE_NODE_PARAMS", "{}"},
      {"ADD_NODE_PARAMS", "{}"}};
  CRawHttpServer service([&](const SRecordedRequest& request) {
    for (const char* refused : {"DELETE_NODE", "DELETE_FLOW_DATA"})
      if (IsCode(request, refused))
        return CRawHttpServer::Reply(200, std::string("{\"head\":{\"code\":5,\"msg\":\"") + refused + " refused\"}}");
    for (const auto& [code, body] : replies)
      if (IsCode(request, code)) return CRawHttpServer::Reply(200, "{\"head\":{\"code\":0},\"body\":" + body + "}");
    return CRawHttpServer::Reply(200, "{\"head\":{\"code\":9,\"msg\":\"unexpected\"}}");
  });
  WriteTestConfig("http://127.0.0.1:" + std::to_string(service.Port()));
  CCaseView* view = Open("1");
  ASSERT_EQ(1, view->GetFlowCount());
  CCaseFlow* pane = Pane(view, 0);
  CXTPFlowGraphControl* graph = pane->GetGraph();
  ASSERT_EQ(1u, graph->GetNodes().size());
  EXPECT_EQ(kDefaultNodeColor, CCaseFlow::EntryOf(graph->GetNodes()[0].get())->color);  // "blue" is no colour

  // DELETE_NODE refused after DELETE_NODE_PARAMS: the settings come back, the node stays selected.
  graph->Select(graph->GetNodes()[0].get());
  pane->DeleteSelection();
  ASSERT_EQ(2u, m_boxes.size());  // the question, then the refusal
  EXPECT_EQ(L"删除节点失败\nDELETE_NODE refused", m_boxes[1]);
  EXPECT_EQ(1u, graph->GetNodes().size());
  EXPECT_EQ(1u, graph->GetSelection().size());
  EXPECT_TRUE(IsCode(service.Requests().back(), "ADD_NODE_PARAMS"));

  // A refused DELETE_FLOW_DATA ends the flow's deletion there.
  m_boxes.clear();
  const size_t before = service.Requests().size();
  pane->DeleteFlow();
  EXPECT_EQ(2u, m_boxes.size());  // the question, then the refusal
  EXPECT_EQ(before + 1, service.Requests().size());
  EXPECT_EQ(1, view->GetFlowCount());

  // A flow id that is no number never reaches a run request.
  m_boxes.clear();
  EXPECT_TRUE(pane->BuildSeparateRunJson(L"8").empty());
  EXPECT_EQ(1u, m_boxes.size());
}

// The service goes away (the fixture starts it again).
TEST_F(CaseViewTest, StoppedServiceShowsWhyAndMakesNothing) {
  const std::string caseId = NewCase("stopped");
  delete s_service;
  s_service = nullptr;
  UseShortConnectBackoff();
  CCaseView* view = Open(caseId);
  EXPECT_EQ(0, view->GetFlowCount());
  EXPECT_EQ(1u, m_boxes.size());
  EXPECT_FALSE(view->AddTestFlow(L"more"));
  EXPECT_EQ(0, view->GetFlowCount());
}

}  // namespace
