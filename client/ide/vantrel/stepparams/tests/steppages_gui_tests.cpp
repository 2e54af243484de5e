// The step list of a flow node and its pages against the local service: what each page
// shows of the stored settings, what Save stores, and what a failure leaves on screen.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/mstream.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>

#include "client/common/controls/vlcombobox.h"
#include "client/common/file/fileutil.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/common/text/urlcodec.h"
#include "client/ide/vantrel/stepparams/checkparamsdlg.h"
#include "client/ide/vantrel/stepparams/closeparamsdlg.h"
#include "client/ide/vantrel/stepparams/inputparamsdlg.h"
#include "client/ide/vantrel/stepparams/normalparamsdlg.h"
#include "client/ide/vantrel/stepparams/outputparamsdlg.h"
#include "client/ide/vantrel/stepparams/stepparamsdlg.h"
#include "client/ide/vantrel/stepparams/tests/stepfixture.h"
#include "client/ide/vantrel/stepparams/waitparamsdlg.h"
#include "platform/base/wide.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {

const wchar_t kTyped[] = L"say \"hi\" \\ 你好 \U0001F600";

// The step list on the demo "Log in" node, set up as the case view opens it.
struct COpenStepList {
  CLanguage language{"en"};
  CStepParamsDlg dialog;
  COpenStepList() {
    const SDemoNode& node = CStepFixture::Get().Node();
    dialog.SetNodeId(node.nodeId);
    dialog.SetModuleId(node.moduleId);
    dialog.SetFlowId(node.flowId);
    EXPECT_TRUE(dialog.Create());
    dialog.OnInitDialog();
  }
  template <class Page>
  Page* Show(int row) {
    dialog.OnStepSelected(row);
    return dynamic_cast<Page*>(dialog.GetPage(dialog.GetShownPage()));
  }
};

bool Checked(wxWindow* page, int id) {
  auto* radio = dynamic_cast<wxRadioButton*>(page->FindWindow(id));
  return radio && radio->GetValue();
}

void Click(CParamPage* page, int id) {
  if (auto* radio = dynamic_cast<wxRadioButton*>(page->FindWindow(id))) radio->SetValue(true);
  page->ExecuteCommand(id);
}

void Type(wxWindow* page, int id, const std::wstring& text) {
  dynamic_cast<wxTextCtrl*>(page->FindWindow(id))->ChangeValue(text);
}

TEST(StepParamsDialog, PageForEachMethod) {
  struct {
    const wchar_t* method;
    const wchar_t* params;
    CStepParamsDlg::EPage page;
  } cases[] = {{L"Set", L"", CStepParamsDlg::kInputPage},
               {L"KeyInput", L"x", CStepParamsDlg::kInputPage},
               {L"select", L"x", CStepParamsDlg::kInputPage},
               {L"Open", L"u", CStepParamsDlg::kInputPage},
               {L"sleep", L"3", CStepParamsDlg::kWaitPage},
               {L"Output", L"p", CStepParamsDlg::kOutputPage},
               {L"CheckProperty", L"p", CStepParamsDlg::kCheckPage},
               {L"CHECKEXIST", L"", CStepParamsDlg::kExistPage},
               {L"Close", L"p", CStepParamsDlg::kClosePage},
               {L"Key", L"ENTER", CStepParamsDlg::kNormalPage},
               {L"SimuClick", L"x", CStepParamsDlg::kNormalPage},
               {L"Script", L"", CStepParamsDlg::kNormalPage}};
  for (const auto& c : cases) {
    StepData step;
    step.methodName = c.method;
    step.params = c.params;
    EXPECT_EQ(c.page, CStepParamsDlg::PageFor(step)) << c.method;
  }
}

TEST(StepParamsDialog, ListsTheStepsInOrderAndShowsEachStepsPage) {
  ASSERT_TRUE(UiEnsureApp());
  COpenStepList open;
  CStepParamsDlg& dialog = open.dialog;
  CListCtrlCl* list = dialog.GetStepList();
  ASSERT_EQ(8, list->GetItemCount());
  EXPECT_EQ(L"打开页面", list->GetItemText(0, 0));
  EXPECT_EQ(L"tester", list->GetItemText(1, 1));
  EXPECT_EQ(L"Js输入", list->GetItemText(2, 0));
  EXPECT_EQ(CStepParamsDlg::kInputPage, dialog.GetShownPage());  // row 0 opens the page
  // The step grid's look: 50-pixel rows under a header twice the toolkit's height.
  EXPECT_EQ(50, list->GetRowHeight());
  EXPECT_EQ(static_cast<int>(wxRendererNative::Get().GetHeaderButtonHeight(list) * 2.0f), list->GetHeaderHeight());

  // A page for every step; a step of no page of its own shows the plain page, with this step.
  const CStepParamsDlg::EPage expected[] = {
      CStepParamsDlg::kInputPage, CStepParamsDlg::kInputPage, CStepParamsDlg::kInputPage,  CStepParamsDlg::kNormalPage,
      CStepParamsDlg::kExistPage, CStepParamsDlg::kCheckPage, CStepParamsDlg::kOutputPage, CStepParamsDlg::kNormalPage};
  for (int row = 7; row >= 0; --row) {
    dialog.OnStepSelected(row);
    EXPECT_EQ(expected[row], dialog.GetShownPage()) << row;
    CParamPage* page = dialog.GetPage(dialog.GetShownPage());
    EXPECT_TRUE(page->IsShown());
    EXPECT_EQ(&dialog.GetStepAt(row), page->GetStep());
    for (int other = 0; other < CStepParamsDlg::kPageCount; ++other)
      if (other != dialog.GetShownPage()) EXPECT_FALSE(dialog.GetPage(CStepParamsDlg::EPage(other))->IsShown());
  }
  // All pages share one place right of the list.
  const wxRect place = dialog.GetPage(CStepParamsDlg::kCheckPage)->GetRect();
  EXPECT_EQ(list->GetRect().GetRight() + 5, place.x);
  EXPECT_EQ(15, place.y);
  EXPECT_EQ(dialog.GetClientSize().x - 10, place.GetRight() + 1);

  // The plain page offers identification settings except for script steps.
  auto* plain = static_cast<CNormalParamsDlg*>(dialog.GetPage(CStepParamsDlg::kNormalPage));
  StepData script = dialog.GetStepAt(3);
  script.methodName = L"Script";
  plain->Load(L"1", &script);
  EXPECT_FALSE(plain->FindWindow(CParamPage::kIdentSettings)->IsShown());
  plain->Load(L"1", const_cast<StepData*>(&dialog.GetStepAt(3)));
  EXPECT_TRUE(plain->FindWindow(CParamPage::kIdentSettings)->IsShown());
}

TEST(StepParamsDialog, EscapeAndEnterInAPageLeaveTheDialogOpenEnterInTheListEndsIt) {
  ASSERT_TRUE(UiEnsureApp());
  COpenStepList open;
  CCheckParamsDlg* page = open.Show<CCheckParamsDlg>(5);
  ASSERT_NE(page, nullptr);
  open.dialog.Show();
  UiTestPump(100);
  for (int key : {WXK_ESCAPE, WXK_RETURN}) {
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = key;
    press.SetEventObject(page->FindWindow(CParamPage::kConstantEdit));
    page->FindWindow(CParamPage::kConstantEdit)->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(open.dialog.IsShown()) << key;
  }
  // In the step list Enter ends the dialog.
  wxKeyEvent enter(wxEVT_KEY_DOWN);
  enter.m_keyCode = WXK_RETURN;
  enter.SetEventObject(open.dialog.GetStepList()->GetBody());
  open.dialog.GetStepList()->GetBody()->GetEventHandler()->ProcessEvent(enter);
  EXPECT_FALSE(open.dialog.IsShown());
}

TEST(CheckPage, ShowsTheStoredValueAndSavesWhatWasTyped) {
  ASSERT_TRUE(UiEnsureApp());
  COpenStepList open;
  CCheckParamsDlg* page = open.Show<CCheckParamsDlg>(5);
  ASSERT_NE(page, nullptr);
  const std::wstring stepId = open.dialog.GetStepAt(5).stepId;
  EXPECT_EQ(L"Welcome, tester", GetControlText(page->FindWindow(CParamPage::kConstantEdit)));
  EXPECT_TRUE(Checked(page, CParamPage::kConstantRadio));
  EXPECT_TRUE(Checked(page, CCheckParamsDlg::kFullMatch));
  EXPECT_TRUE(page->FindWindow(CParamPage::kSave)->IsEnabled());

  // A column of the flow, partial matching, a constant kept as typed (blanks included).
  Click(page, CParamPage::kColumnRadio);
  ASSERT_TRUE(SelectText(page, CParamPage::kFlowList, L"Main flow"));
  EXPECT_EQ(L"username", SelectedText(page, CParamPage::kColumnList));  // the flow's first column
  ASSERT_TRUE(SelectText(page, CParamPage::kColumnList, L"greeting"));
  Click(page, CCheckParamsDlg::kPartialMatch);
  Type(page, CParamPage::kConstantEdit, std::wstring(L" ") + kTyped + L" ");
  CBoxRecorder boxes;
  page->Save();
  EXPECT_EQ(std::vector<std::wstring>{L"配置保存成功！"}, boxes.texts);
  Json::Value stored = Settings("GET_STEP_CHECK_CONFIG", stepId);
  EXPECT_EQ(L"1", W(stored["check_type"]));
  EXPECT_EQ(L"1", W(stored["check_matching"]));
  EXPECT_EQ(std::wstring(L" ") + kTyped + L" ", W(stored["constant"]));

  // Shown again as saved.
  open.dialog.OnStepSelected(0);
  open.dialog.OnStepSelected(5);
  EXPECT_TRUE(Checked(page, CParamPage::kColumnRadio));
  EXPECT_TRUE(Checked(page, CCheckParamsDlg::kPartialMatch));
  EXPECT_EQ(L"Main flow", SelectedText(page, CParamPage::kFlowList));
  EXPECT_EQ(L"greeting", SelectedText(page, CParamPage::kColumnList));
  EXPECT_FALSE(page->FindWindow(CParamPage::kConstantEdit)->IsEnabled());
}

TEST(ClosePage, ConstantsComeBackAsTypedAndTheRunsPropertyStays) {
  ASSERT_TRUE(UiEnsureApp());
  COpenStepList open;
  StepData step = open.dialog.GetStepAt(5);  // the page does not mind the method
  auto* page = static_cast<CClsoeParamsDlg*>(open.dialog.GetPage(CStepParamsDlg::kClosePage));
  const std::wstring nodeId = CStepFixture::Get().Node().nodeId;
  CBoxRecorder boxes;
  for (const wchar_t* constant : {L"a+b", L"%41", L"100%", L"%", L"日本語 \"q\" \\"}) {
    ASSERT_TRUE(page->LoadStep(nodeId, &step));
    Type(page, CParamPage::kConstantEdit, std::wstring(L"  ") + constant + L"\t");
    page->Save();
    ASSERT_TRUE(page->LoadStep(nodeId, &step));
    EXPECT_EQ(constant, GetControlText(page->FindWindow(CParamPage::kConstantEdit)));
  }
  EXPECT_EQ(L"outertext", W(Settings("GET_STEP_CLOSE_CONFIG", step.stepId)["close_property"]));
  EXPECT_EQ(5u, boxes.texts.size());
}

TEST(InputPage, ColumnSourceConstantAndRandomRule) {
  ASSERT_TRUE(UiEnsureApp());
  COpenStepList open;
  CInputParamsDlg* page = open.Show<CInputParamsDlg>(1);  // Set username, from the column
  ASSERT_NE(page, nullptr);
  const std::wstring stepId = open.dialog.GetStepAt(1).stepId;
  EXPECT_TRUE(Checked(page, CParamPage::kColumnRadio));
  EXPECT_EQ(L"Main flow", SelectedText(page, CParamPage::kFlowList));
  EXPECT_EQ(L"username", SelectedText(page, CParamPage::kColumnList));
  // Not a link: no identification; a web edit may take a random value.
  EXPECT_FALSE(page->FindWindow(CInputParamsDlg::kIdentGroup)->IsShown());
  EXPECT_TRUE(page->FindWindow(CInputParamsDlg::kRandomRadio)->IsEnabled());

  CBoxRecorder boxes;
  // Random without a rule: nothing is sent.
  dynamic_cast<wxRadioButton*>(page->FindWindow(CInputParamsDlg::kRandomRadio))->SetValue(true);
  page->Save();
  EXPECT_EQ(std::vector<std::wstring>{L"未设置随机规则"}, boxes.texts);
  EXPECT_EQ(L"1", W(Settings("GET_STEP_INPUT_CONFIG", stepId)["input_type"]));

  // A constant, trimmed.
  Click(page, CParamPage::kConstantRadio);
  Type(page, CParamPage::kConstantEdit, std::wstring(L" ") + kTyped + L"  ");
  boxes.texts.clear();
  page->Save();
  EXPECT_EQ(std::vector<std::wstring>{L"配置保存成功！"}, boxes.texts);
  Json::Value stored = Settings("GET_STEP_INPUT_CONFIG", stepId);
  EXPECT_EQ(L"0", W(stored["input_type"]));
  EXPECT_EQ(kTyped, W(stored["constant"]));

  // The column source without a column is refused.
  Click(page, CParamPage::kColumnRadio);
  dynamic_cast<CVLComboBox*>(page->FindWindow(CParamPage::kColumnList))->SetSelection(wxNOT_FOUND);
  boxes.texts.clear();
  page->Save();
  EXPECT_EQ(std::vector<std::wstring>{L"未选择数据表字段"}, boxes.texts);

  // "Open" steps take no random value.
  open.dialog.OnStepSelected(0);
  EXPECT_FALSE(page->FindWindow(CInputParamsDlg::kRandomRadio)->IsEnabled());
}

TEST(InputPage, ANewRuleIsStoredWithTheStepAndReopenedByRules) {
  ASSERT_TRUE(UiEnsureApp());
  COpenStepList open;
  CInputParamsDlg* page = open.Show<CInputParamsDlg>(2);  // Set password
  ASSERT_NE(page, nullptr);
  const std::wstring stepId = open.dialog.GetStepAt(2).stepId;
  std::wstring sample;
  UiTestWhenShown("Random Number Rules Settings", [&](wxTopLevelWindow* w) {
    UiTestPress(w, 1071);  // prefix
    dynamic_cast<wxTextCtrl*>(w->FindWindow(1270))->ChangeValue("pw-");
    UiTestPress(w, 1);
  });
  Click(page, CInputParamsDlg::kRandomRadio);
  sample = GetControlText(page->FindWindow(CInputParamsDlg::kSample));
  ASSERT_EQ(8u, sample.size()) << sample;
  EXPECT_EQ(L"pw-", sample.substr(0, 3));
  ASSERT_FALSE(page->GetRuleId().empty());
  Json::Value stored = Settings("GET_STEP_INPUT_CONFIG", stepId);
  EXPECT_EQ(L"3", W(stored["input_type"]));
  EXPECT_EQ(page->GetRuleId(), W(stored["input_from"]));
  Json::Value rule = Ask("GET_RANDOM_RULE", CJsonObjectText().Add("rule_id", page->GetRuleId()));
  EXPECT_EQ(L"pw-", W(rule["prefix"]));

  // "Rules" opens the rule just made; shown again, the step shows its rule's sample.
  std::wstring prefixShown;
  UiTestWhenShown("Random Number Rules Settings", [&](wxTopLevelWindow* w) {
    prefixShown = UiTestText(w, 1270);
    dynamic_cast<CDialog*>(w)->EndDialog(IDCANCEL);
  });
  Click(page, CInputParamsDlg::kRules);
  EXPECT_EQ(L"pw-", prefixShown);
  open.dialog.OnStepSelected(0);
  open.dialog.OnStepSelected(2);
  EXPECT_TRUE(Checked(page, CInputParamsDlg::kRandomRadio));
  EXPECT_EQ(L"pw-", GetControlText(page->FindWindow(CInputParamsDlg::kSample)).substr(0, 3));

  // From the random value to the data table: the chosen flow's columns at once, the first chosen.
  Click(page, CParamPage::kColumnRadio);
  EXPECT_EQ(L"Main flow", SelectedText(page, CParamPage::kFlowList));
  EXPECT_FALSE(SelectedText(page, CParamPage::kColumnList).empty());
  CBoxRecorder boxes;
  page->Save();
  EXPECT_EQ(std::vector<std::wstring>{L"配置保存成功！"}, boxes.texts);
  EXPECT_EQ(L"1", W(Settings("GET_STEP_INPUT_CONFIG", stepId)["input_type"]));
}

TEST(OutputAndWaitPages, SaveTheColumnAndTheWait) {
  ASSERT_TRUE(UiEnsureApp());
  COpenStepList open;
  COutputParamsDlg* output = open.Show<COutputParamsDlg>(6);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(L"greeting", SelectedText(output, CParamPage::kColumnList));
  ASSERT_TRUE(SelectText(output, CParamPage::kColumnList, L"password"));
  CBoxRecorder boxes;
  output->Save();
  EXPECT_EQ(L"password", W(Settings("GET_STEP_OUTPUT_CONFIG", open.dialog.GetStepAt(6).stepId)["name"]));

  auto* wait = static_cast<CWaitParamsDlg*>(open.dialog.GetPage(CStepParamsDlg::kWaitPage));
  StepData step = open.dialog.GetStepAt(3);
  ASSERT_TRUE(wait->LoadStep(CStepFixture::Get().Node().nodeId, &step));
  Type(wait, CParamPage::kConstantEdit, L"  5 ");
  wait->Save();
  EXPECT_EQ(L"5", W(Settings("GET_STEP_INPUT_CONFIG", step.stepId)["constant"]));
  EXPECT_EQ(2u, boxes.texts.size());
}

TEST(StepPages, AServiceThatIsGoneLeavesTheStartStateAndNoSave) {
  ASSERT_TRUE(UiEnsureApp());
  COpenStepList open;
  CCheckParamsDlg* check = open.Show<CCheckParamsDlg>(5);
  ASSERT_NE(check, nullptr);
  Type(check, CParamPage::kConstantEdit, L"left from before");
  UseShortConnectBackoff();
  WriteTestConfig("http://127.0.0.1:9");  // nothing listens there
  open.dialog.OnStepSelected(4);
  open.dialog.OnStepSelected(5);
  EXPECT_EQ(L"", GetControlText(check->FindWindow(CParamPage::kConstantEdit)));
  EXPECT_FALSE(check->FindWindow(CParamPage::kSave)->IsEnabled());
  EXPECT_EQ(0u, dynamic_cast<CVLComboBox*>(check->FindWindow(CParamPage::kFlowList))->GetCount());
  open.dialog.OnStepSelected(1);
  EXPECT_FALSE(open.dialog.GetPage(CStepParamsDlg::kInputPage)->FindWindow(CParamPage::kSave)->IsEnabled());
  WriteTestConfig(CStepFixture::Get().Service().BaseUrl());
}

}  // namespace

namespace {

std::string PngBytes() {
  wxImage image(40, 20);
  image.SetRGB(wxRect(0, 0, 40, 20), 200, 30, 30);
  wxMemoryOutputStream out;
  image.SaveFile(out, wxBITMAP_TYPE_PNG);
  std::string bytes(out.GetSize(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

TEST(StepParamsDialog, ThumbnailsAreFetchedOnceAndHostileNamesFetchNothing) {
  ASSERT_TRUE(UiEnsureApp());
  const SDemoNode& node = CStepFixture::Get().Node();
  const std::string png = PngBytes();
  CRawHttpServer pictures([&](const SRecordedRequest& request) {
    return CRawHttpServer::Reply(200, request.target.find("broken") != std::string::npos ? "not a picture" : png);
  });
  const std::wstring base = L"http://127.0.0.1:" + std::to_wstring(pictures.Port()) + L"/pics/";
  DeleteFolder(Utf8ToWide(TestProgramFolder()) + L"/cache");
  Json::Value module = Ask("ADD_MODULE", CJsonObjectText()
                                             .Add("project_id", "1")
                                             .Add("parent_id", "0")
                                             .Add("type", "0")
                                             .Add("name", "pictures")
                                             .AddNumberText("position", 99));
  const std::wstring moduleId = W(module["id"]);
  ASSERT_FALSE(moduleId.empty());
  for (const std::wstring& image :
       {base + L"obj.png", base + L"..", base + L"broken.png", std::wstring(L"file:///etc/x.png")})
    ASSERT_FALSE(W(Ask("ADD_STEP", CJsonObjectText()
                                       .Add("module_id", moduleId)
                                       .Add("object_type", "0")
                                       .Add("name", "b")
                                       .Add("class", "WebButton")
                                       .Add("text", "")
                                       .Add("method_en", "SimuClick")
                                       .Add("method_zh", L"模拟点击")
                                       .Add("params", "")
                                       .Add("bg_image", "")
                                       .Add("image", UrlEncodeText(image))
                                       .Add("object", "")
                                       .Add("xml", ""))["id"])
                     .empty());
  CLanguage language("en");
  for (int opening = 0; opening < 2; ++opening) {
    CStepParamsDlg dialog;
    dialog.SetNodeId(node.nodeId);
    dialog.SetModuleId(moduleId);
    ASSERT_TRUE(dialog.Create());
    dialog.OnInitDialog();
    CListCtrlCl* list = dialog.GetStepList();
    ASSERT_EQ(4, list->GetItemCount());
    std::vector<int> images;
    for (int row = 0; row < 4; ++row) images.push_back(list->HasItemPicture(row) ? row : -1);
    EXPECT_GE(images[0], 0);
    EXPECT_EQ((std::vector<int>{-1, -1, -1}), std::vector<int>(images.begin() + 1, images.end()));
  }
  // Each web picture once (the damaged one stays without a thumbnail); nothing for "..", nor
  // from a file address.
  EXPECT_EQ(2u, pictures.Requests().size());
  for (const SRecordedRequest& request : pictures.Requests()) EXPECT_EQ(std::string::npos, request.target.find(".."));
  EXPECT_TRUE(CFileUtil::IsFileExist(Utf8ToWide(TestProgramFolder()) + L"/cache/obj.png"));
}

}  // namespace
