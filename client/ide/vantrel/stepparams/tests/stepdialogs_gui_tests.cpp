// The dialogs of one step against the local service: check jumps, identification, random
// rules and the method choice; and every step window in each language (screenshots).
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "client/common/controls/vlcombobox.h"
#include "client/common/imagedlg/imagedlg.h"
#include "client/ide/vantrel/stepdialogs/checkjumpdlg.h"
#include "client/ide/vantrel/stepdialogs/identconfigdlg.h"
#include "client/ide/vantrel/stepdialogs/randomdlg.h"
#include "client/ide/vantrel/stepdialogs/stepdlg.h"
#include "client/ide/vantrel/stepparams/existparamsdlg.h"
#include "client/ide/vantrel/stepparams/parampage.h"
#include "client/ide/vantrel/stepparams/stepparamsdlg.h"
#include "client/ide/vantrel/stepparams/tests/stepfixture.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {

CVLComboBox* Combo(wxWindow* w, int id) { return dynamic_cast<CVLComboBox*>(w->FindWindow(id)); }

void Check(CDialog& dialog, int id, bool on) {
  dialog.GetDlgItem<wxCheckBox>(id)->SetValue(on);
  dialog.ExecuteCommand(id);
}

TEST(CheckJumpDialog, JumpsIntoAnotherFlowAndOffAndReopensAsSaved) {
  ASSERT_TRUE(UiEnsureApp());
  CLanguage language("en");
  const SDemoNode& node = CStepFixture::Get().Node();
  // The case's second flow with one node.
  static std::wstring target;
  if (target.empty()) {
    const std::wstring flow = W(Ask(
        "ADD_CASE_FLOW",
        CJsonObjectText().Add("case_id", node.caseId).Add("name", L"第二 flow").AddNumberText("position", 9))["id"]);
    target = W(Ask("ADD_FLOW_MODULE", CJsonObjectText()
                                          .Add("flow_id", flow)
                                          .Add("module_id", node.moduleId)
                                          .AddNumberText("pos_x", 5)
                                          .AddNumberText("pos_y", 5)
                                          .AddNumberText("color", 0))["id"]);
    ASSERT_FALSE(target.empty());
  }
  StepData step = node.steps[5];
  {
    CCheckJumpDlg dialog;
    dialog.SetStep(node.nodeId, &step);
    ASSERT_TRUE(dialog.Create());
    dialog.OnInitDialog();
    dialog.LoadJumps();
    EXPECT_FALSE(dialog.GetDlgItem<wxCheckBox>(CCheckJumpDlg::kSuccessBox)->GetValue());
    EXPECT_FALSE(dialog.GetDlgItem(CCheckJumpDlg::kSuccessFlow)->IsEnabled());
    EXPECT_EQ(2u, Combo(&dialog, CCheckJumpDlg::kSuccessFlow)->GetCount());
    Check(dialog, CCheckJumpDlg::kSuccessBox, true);
    ASSERT_TRUE(SelectText(&dialog, CCheckJumpDlg::kSuccessFlow, L"第二 flow"));
    EXPECT_EQ(L"Log in", SelectedText(&dialog, CCheckJumpDlg::kSuccessNode));
    Check(dialog, CCheckJumpDlg::kFailedBox, true);  // on, but no node chosen: off
    dialog.ExecuteCommand(IDOK);
    EXPECT_EQ(IDOK, dialog.GetReturnCode());
  }
  EXPECT_EQ(target, W(Settings("GET_STEP_CHECK_SUCCESS_JUMP", step.stepId)["check_success_jump"]));
  EXPECT_EQ(L"-1", W(Settings("GET_STEP_CHECK_FAILED_JUMP", step.stepId)["check_failed_jump"]));

  CCheckJumpDlg again;
  again.SetStep(node.nodeId, &step);
  ASSERT_TRUE(again.Create());
  again.OnInitDialog();
  again.LoadJumps();
  EXPECT_TRUE(again.GetDlgItem<wxCheckBox>(CCheckJumpDlg::kSuccessBox)->GetValue());
  EXPECT_EQ(L"第二 flow", SelectedText(&again, CCheckJumpDlg::kSuccessFlow));
  EXPECT_EQ(L"Log in", SelectedText(&again, CCheckJumpDlg::kSuccessNode));
  EXPECT_FALSE(again.GetDlgItem<wxCheckBox>(CCheckJumpDlg::kFailedBox)->GetValue());
}

TEST(IdentConfigDialog, TiesTheTextToAColumnAndUnties) {
  ASSERT_TRUE(UiEnsureApp());
  CLanguage language("en");
  const SDemoNode& node = CStepFixture::Get().Node();
  StepData step = node.steps[3];
  CIdentConfigDlg refused;
  EXPECT_FALSE(refused.SetStep(L"", &step));

  CBoxRecorder boxes;
  std::wstring greetingId;
  for (const Json::Value& item : Ask("GET_FLOW_DATA", CJsonObjectText().Add("flow_id", node.flowId)))
    if (W(item["key"]) == L"greeting") greetingId = W(item["id"]);
  for (bool tie : {true, false}) {
    CIdentConfigDlg dialog;
    ASSERT_TRUE(dialog.SetStep(node.nodeId, &step));
    ASSERT_TRUE(dialog.Create());
    dialog.OnInitDialog();
    dialog.LoadIdentConfig();
    EXPECT_EQ(!tie, dialog.GetDlgItem<wxCheckBox>(CIdentConfigDlg::kCorrelate)->GetValue());
    Check(dialog, CIdentConfigDlg::kCorrelate, tie);
    EXPECT_EQ(tie, dialog.GetDlgItem(CIdentConfigDlg::kHint)->IsShown());
    if (tie) {
      ASSERT_TRUE(SelectText(&dialog, CIdentConfigDlg::kFlowList, L"Main flow"));
      ASSERT_TRUE(SelectText(&dialog, CIdentConfigDlg::kColumnList, L"greeting"));
    } else {
      EXPECT_EQ(L"greeting", SelectedText(&dialog, CIdentConfigDlg::kColumnList));  // shown as saved
    }
    dialog.ExecuteCommand(IDOK);
    Json::Value stored = Settings("GET_STEP_IDENTIF_INFO", step.stepId);
    EXPECT_EQ(tie ? greetingId : L"-1", W(stored["identif_from"]));
    EXPECT_EQ(L"0", W(stored["identif_smart"]));
  }
  EXPECT_EQ((std::vector<std::wstring>{L"配置保存成功！", L"配置保存成功！"}), boxes.texts);
}

// The existence check's page opens its settings for the step it was given last.
TEST(ExistParamsPage, ItsSettingsOpenForTheLastStepGiven) {
  ASSERT_TRUE(UiEnsureApp());
  CLanguage language("en");
  const SDemoNode& node = CStepFixture::Get().Node();
  StepData first = node.steps[3], second = node.steps[5];
  first.text = L"first step's text";
  second.text = L"second step's text";
  auto* host = new wxFrame(nullptr, wxID_ANY, "page");  // owns the page
  auto* page = new CExistParamsDlg;
  ASSERT_TRUE(page->Create(host));
  page->OnInitDialog();
  page->SetStep(node.nodeId, &first);
  page->SetStep(node.nodeId, &second);
  std::wstring identText;
  bool identOpened = false, jumpOpened = false;
  UiTestWhenShown("", [&](wxTopLevelWindow* top) {
    identOpened = dynamic_cast<CIdentConfigDlg*>(top) != nullptr;
    UiTestPump(200);  // the step's text is shown once the dialog is up
    identText = UiTestText(top, CIdentConfigDlg::kText);
    dynamic_cast<CDialog*>(top)->EndDialog(IDCANCEL);
  });
  page->ExecuteCommand(CParamPage::kIdentSettings);
  UiTestWhenShown("", [&](wxTopLevelWindow* top) {
    auto* jump = dynamic_cast<CCheckJumpDlg*>(top);
    jumpOpened = jump != nullptr;
    dynamic_cast<CDialog*>(top)->EndDialog(IDCANCEL);
  });
  page->ExecuteCommand(CParamPage::kJumpSettings);
  host->Destroy();
  UiTestPump(50);
  EXPECT_TRUE(identOpened);
  EXPECT_EQ(second.text, identText);
  EXPECT_TRUE(jumpOpened);
}

TEST(RandomRuleDialog, PrefixAndSuffixMustLeaveRoom) {
  ASSERT_TRUE(UiEnsureApp());
  CLanguage language("en");
  CStepFixture::Get();
  CRanDomDlg dialog;
  ASSERT_TRUE(dialog.Create());
  dialog.OnInitDialog();
  EXPECT_EQ(7, dialog.GetDlgItem<wxComboBox>(CRanDomDlg::kLength)->GetSelection());  // "8"
  Check(dialog, CRanDomDlg::kPrefixBox, true);
  Check(dialog, CRanDomDlg::kSuffixBox, true);
  dialog.GetDlgItem<wxTextCtrl>(CRanDomDlg::kPrefixEdit)->ChangeValue(L"前前前前");
  dialog.GetDlgItem<wxTextCtrl>(CRanDomDlg::kSuffixEdit)->ChangeValue(L"abcd");
  CBoxRecorder boxes;
  EXPECT_FALSE(dialog.NewSample());
  EXPECT_EQ(std::vector<std::wstring>{L"前缀+后缀的长度必须小于随机值的长度！"}, boxes.texts);
  dialog.GetDlgItem<wxTextCtrl>(CRanDomDlg::kSuffixEdit)->ChangeValue(L"abc");
  EXPECT_TRUE(dialog.NewSample());
  dialog.ExecuteCommand(IDOK);
  EXPECT_EQ(IDOK, dialog.GetReturnCode());
  const std::wstring value = dialog.GetValue();
  ASSERT_EQ(8u, value.size()) << value;
  EXPECT_EQ(L"前前前前", value.substr(0, 4));
  EXPECT_EQ(L"abc", value.substr(5));
  Json::Value rule = Ask("GET_RANDOM_RULE", CJsonObjectText().Add("rule_id", dialog.GetRuleId()));
  EXPECT_EQ(L"8", W(rule["length"]));
  EXPECT_EQ(L"abc", W(rule["suffix"]));
}

TEST(StepDialog, SwitchesToAMethodOfTheSameKind) {
  ASSERT_TRUE(UiEnsureApp());
  CLanguage language("en");
  struct {
    const wchar_t* methodName;
    const wchar_t* displayName;
    const wchar_t* choice;
    const wchar_t* newMethod;
  } cases[] = {{L"SimuClick", L"模拟点击", L"模拟双击", L"SimuDoubleClick"},
               {L"Set", L"Js输入", L"模拟输入", L"KeyInput"}};
  for (const auto& c : cases) {
    StepData step;
    step.className = L"WebEdit";
    step.methodName = c.methodName;
    step.displayName = c.displayName;
    for (int result : {IDCANCEL, IDOK}) {
      CStepDlg dialog;
      dialog.SetStep(&step);
      ASSERT_TRUE(dialog.Create());
      dialog.OnInitDialog();
      auto* methods = dialog.GetDlgItem<wxComboBox>(CStepDlg::kMethods);
      EXPECT_TRUE(methods->HasFlag(wxCB_READONLY));  // a choice list: nothing can be typed
      EXPECT_EQ(c.displayName, methods->GetStringSelection().ToStdWstring());
      ASSERT_TRUE(methods->SetStringSelection(c.choice));
      dialog.ExecuteCommand(result);
      EXPECT_EQ(result == IDOK ? c.newMethod : c.methodName, step.methodName);
    }
  }
}

// Every step window in each language, for a person to look at.
TEST(StepWindows, ScreenshotsInEachLanguage) {
  ASSERT_TRUE(UiEnsureApp());
  const SDemoNode& node = CStepFixture::Get().Node();
  CBoxRecorder boxes;
  std::set<std::wstring> labelsPerLanguage;
  for (const char* lang : {"en", "jp", "ch"}) {
    CLanguage language(lang);
    auto shot = [&](wxWindow* w, const std::string& name) {
      w->Show();
      UiTestPump(200);
      EXPECT_TRUE(UiTestScreenshot(w, UiTestScreenshotPath("stepdlg-" + name + "-" + lang)));
    };
    CStepParamsDlg list;
    list.SetNodeId(node.nodeId);
    list.SetModuleId(node.moduleId);
    list.SetFlowId(node.flowId);
    ASSERT_TRUE(list.Create());
    list.OnInitDialog();
    const struct {
      int row;
      const char* name;
    } pages[] = {{0, "383-381"}, {3, "383-18106"}, {4, "383-394"}, {5, "383-18105"}, {6, "383-18104"}};
    for (const auto& p : pages) {
      list.OnStepSelected(p.row);
      shot(&list, p.name);
    }
    // As shown: the chosen step's 50-pixel row in the selection colour, the labels in the language.
    list.OnStepSelected(0);
    UiTestPump(100);
    CPixelBitmap shown;
    ASSERT_TRUE(LoadImageFile(UiTestScreenshotPath(std::string("stepdlg-383-381-") + lang), &shown));
    int selected = 0;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) selected += shown.GetPixel(x, y) == MakeArgb(255, 135, 206, 255) ? 1 : 0;
    EXPECT_GT(selected, 300 * 40) << lang;
    EXPECT_LT(selected, 600 * 52) << lang;
    std::wstring labels;
    std::function<void(wxWindow*)> collect = [&](wxWindow* w) {
      if (w->IsShown()) labels += w->GetLabel().ToStdWstring() + L"|";
      for (wxWindow* child : w->GetChildren()) collect(child);
    };
    collect(&list);
    labelsPerLanguage.insert(labels);
    StepData step = node.steps[5];
    for (CStepParamsDlg::EPage page : {CStepParamsDlg::kClosePage, CStepParamsDlg::kWaitPage}) {
      for (int i = 0; i < CStepParamsDlg::kPageCount; ++i) list.GetPage(CStepParamsDlg::EPage(i))->Show(i == page);
      list.GetPage(page)->LoadStep(node.nodeId, &step);
      shot(&list, page == CStepParamsDlg::kClosePage ? "383-408" : "383-18109");
    }

    CCheckJumpDlg jump;
    jump.SetStep(node.nodeId, &step);
    jump.Create();
    jump.OnInitDialog();
    jump.LoadJumps();
    shot(&jump, "393");
    CIdentConfigDlg ident;
    ident.SetStep(node.nodeId, &step);
    ident.Create();
    ident.OnInitDialog();
    ident.LoadIdentConfig();
    shot(&ident, "386");
    CRanDomDlg rule;
    rule.Create();
    rule.OnInitDialog();
    rule.NewSample();
    shot(&rule, "417");
    StepData click = node.steps[3];
    CStepDlg details;
    details.SetStep(&click);
    details.Create();
    details.OnInitDialog();
    shot(&details, "1004");
    CImageDlg preview;
    preview.Create();
    shot(&preview, "340");
  }
  EXPECT_EQ(3u, labelsPerLanguage.size());  // each language labels the page its own way
}

}  // namespace
