// The debug run's dialogs under a display: the Running Error dialog and the diagnosis
// wizard, in the package's English and Chinese language libraries. Screenshots of each
// go to build/screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/wizard.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "client/common/config/config.h"
#include "client/common/imagedlg/imagedlg.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/diagnosis/attributedlgs.h"
#include "client/web/ferrund/diagnosis/diagnosispage.h"
#include "client/web/ferrund/diagnosis/diagnosissheet.h"
#include "client/web/ferrund/diagnosis/objectreplacedlg.h"
#include "client/web/ferrund/diagnosis/strategypage.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/input/capture.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/testing/desktop_fixture_process.h"
#include "platform/ui/tests/uitest.h"
#include "platform/ui/windowmap.h"
// Xlib after the test kit's headers: its macros use some of the same names.
#include "platform/mshtml/testing/chromium_window.h"

namespace {

const wchar_t kObjectXml[] =
    LR"(<Object class="WebButton" name="Log in" identtype="0"><Properties>)"
    LR"(<item name="xpath" value="[&quot;//button[@id='gone']&quot;]" match="1"/>)"
    LR"(<item name="html tag" value="BUTTON" match="1"/></Properties></Object>)";

class DiagnosisDialogs : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    // A display of its own: which window has the focus is part of what is checked.
    static CPrivateDisplay display;  // ends its Xvfb when the program ends
    ASSERT_TRUE(display.ok());
  }
  void SetUp() override {
    ASSERT_TRUE(UiEnsureApp());
    const std::string stage = VL_STAGE_DIR;
    m_library = LoadLanguageLibrary(stage, "Ferrund", GetParam());
    ASSERT_NE(m_library, nullptr);
    AfxSetResourceHandle(m_library);
    // The failure picture is looked for beside the module: this test program.
    const std::filesystem::path images = WideToUtf8(CConfig::GetModuleDir()) + "/image";
    std::filesystem::create_directories(images);
    // Test programs run side by side: each copies under a name of its own, then renames.
    const std::filesystem::path copy = images / ("failed.png." + std::to_string(getpid()));
    std::filesystem::copy_file(stage + "/image/failed.png", copy, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(copy, images / "failed.png");
    FerrundApp().SetBrowserType(L"chrome.exe");
    m_previous = SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxAnswerer(m_previous);
    AfxSetResourceHandle(nullptr);
  }
  // A picture file standing in for a capture.
  std::wstring CopyPicture(const std::string& name) {
    const std::string folder = std::string(VL_STAGE_DIR) + "/cache";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + std::to_string(getpid()) + "-" + GetParam() + "-" + name;
    std::filesystem::copy_file(std::string(VL_STAGE_DIR) + "/image/failed.png", path,
                               std::filesystem::copy_options::overwrite_existing);
    return Utf8ToWide(path);
  }
  std::string Shot(const std::string& name) { return UiTestScreenshotPath(name + "-" + GetParam()); }

  HINSTANCE m_library = nullptr;
  MessageBoxAnswerer m_previous;
  std::vector<std::wstring> m_boxes;
};

}  // namespace

TEST_P(DiagnosisDialogs, RunningErrorOffersDiagnosisOrStop) {
  const struct {
    int press;
    int result;
  } cases[] = {{1011, IDOK}, {IDCANCEL, IDCANCEL}};
  for (const auto& c : cases) {
    CObjectReplaceDlg dialog;
    dialog.SetStepID(L"no-such-step");
    dialog.SetObjectData(nullptr);  // refused, logged
    bool shot = false;
    UiTestWhenShown("", [&](wxTopLevelWindow* window) {
      if (c.press == 1011) {
        dialog.ShowReasons();
        UiTestPump(300);
        shot = UiTestScreenshot(window, Shot("diagnosis-1003"));
      }
      UiTestPress(window, c.press);
    });
    EXPECT_EQ(c.result, dialog.DoModal());
    if (c.press == 1011) EXPECT_TRUE(shot);
  }
}

// The running dialog of another process stays on top: the box is owned by it (transient for
// its X window, and its owner in the window table), comes above it and takes the focus.
TEST_P(DiagnosisDialogs, RunningErrorIsOwnedByTheRunnersWindowAndComesAboveIt) {
  CFixture runner(VL_DESKTOP_FIXTURE);  // another process's dialog in the running dialog's place
  HWND runnerWindow = nullptr;
  std::map<int, HWND> controls;
  ASSERT_TRUE(runner.WaitForDialog(&runnerWindow, &controls));
  FerrundApp().SetCallBackWnd(controls.at(1001));  // a control of it: its top-level owns the box
  CObjectReplaceDlg dialog;
  dialog.SetStepID(L"no-such-step");
  UiTestWhenShown("", [&](wxTopLevelWindow* window) {
    UiTestPump(300);
    const HWND box = UiHandleOfWindow(window);
    EXPECT_EQ(runnerWindow, GetWindow(box, GW_OWNER));
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, d);
    const Window ownerX = ChromiumWindowOfFrame(d, runnerWindow), boxX = ChromiumWindowOfFrame(d, box);
    ASSERT_NE(0u, ownerX);
    ASSERT_NE(0u, boxX);
    Window transientFor = 0;
    EXPECT_TRUE(XGetTransientForHint(d, boxX, &transientFor));
    EXPECT_EQ(ownerX, transientFor);
    // Stacking: the root's children, bottom first.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    const std::vector<Window> stack(children, children + count);
    if (children) XFree(children);
    const auto place = [&stack](Window w) { return std::find(stack.begin(), stack.end(), w) - stack.begin(); };
    EXPECT_GT(place(boxX), place(ownerX));
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    EXPECT_EQ(boxX, focus);
    XCloseDisplay(d);
    CPixelBitmap screen;
    EXPECT_TRUE(CaptureScreen(&screen) && SaveImageFile(screen, Shot("diagnosis-1003-above-runner"), "image/png"));
    UiTestPress(window, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  FerrundApp().SetCallBackWnd(nullptr);
}

TEST_P(DiagnosisDialogs, WizardNeedsAPickAndAVerifiedChoice) {
  CDiagnosisPointSheet sheet;
  CPropertyPageDiagnosis diagnosis;
  CPropertyPageStrategy strategy;
  diagnosis.SetStepID(L"no-such-step");
  diagnosis.SetObjectXml(kObjectXml);
  strategy.SetStepXml(std::wstring(L"<Object class=\"Browser\" name=\"b\"><Object class=\"Page\" name=\"p\">") +
                      kObjectXml + L"</Object></Object>");
  strategy.SetObjectXml(kObjectXml);
  sheet.AddPage(&diagnosis);
  sheet.AddPage(&strategy);
  sheet.SetWizardMode();
  int result = 0;
  UiTestWhenShown("", [&](wxTopLevelWindow* window) {
    UiTestPump(200);
    EXPECT_EQ(L"WebButton对象未找到", diagnosis.GetDlgItemText(1008));
    EXPECT_EQ(L"xpath", diagnosis.GetDlgItemText(1014));
    EXPECT_EQ(L"[\"//button[@id='gone']\"]", diagnosis.RecordedGrid().GetValue(L"xpath"));
    EXPECT_EQ(L"[\"//button[@id='gone']\"]", diagnosis.GetDlgItemText(1016));  // the selected row's value
    EXPECT_TRUE(UiTestScreenshot(window, Shot("diagnosis-wizard-page1")));
    // The buttons speak the language library's words.
    auto label = [window](int id) { return window->FindWindow(id)->GetLabel().ToStdWstring(); };
    EXPECT_EQ(AfxLoadString(IDS_WIZARD_BACK), label(wxID_BACKWARD));
    EXPECT_EQ(AfxLoadString(IDS_WIZARD_NEXT), label(wxID_FORWARD));
    EXPECT_EQ(AfxLoadString(IDS_WIZARD_CANCEL), label(wxID_CANCEL));
    // Neither Esc nor Enter ends or advances it; Next waits for a pick.
    for (int key : {WXK_ESCAPE, WXK_RETURN}) {
      wxKeyEvent press(wxEVT_CHAR_HOOK);
      press.m_keyCode = key;
      window->GetEventHandler()->ProcessEvent(press);
    }
    sheet.PressButton(ID_WIZNEXT);
    UiTestPump(100);
    EXPECT_EQ(sheet.GetActivePage(), &diagnosis);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(AfxLoadString(1017), m_boxes[0]);
    // A refused pick changes nothing; an accepted one shows the element's layers.
    const std::wstring capture = CopyPicture("Object-diagnosis-test.jpg"), bg = CopyPicture("Bg-diagnosis-test.jpg");
    ChromePick refused;
    refused.refusal = IDS_CLASS_NOT_MATCH;
    diagnosis.CommitChromePick(refused);
    EXPECT_TRUE(diagnosis.PickedGrid().IsEmpty());
    EXPECT_EQ(AfxLoadString(1015), m_boxes.back());
    ChromePick pick;
    pick.layersText = L"[\"//button[@id='login']\"]";
    pick.objectImage = capture;
    pick.bgImage = bg;
    diagnosis.CommitChromePick(pick);
    UiTestPump(100);
    EXPECT_EQ(pick.layersText, diagnosis.PickedGrid().GetValue(L"xpath"));
    EXPECT_EQ(pick.layersText, diagnosis.GetDlgItemText(1017));
    EXPECT_NE(L"", diagnosis.GetDlgItemText(1025)) << "the changed xpath is pointed out";
    EXPECT_TRUE(UiTestScreenshot(window, Shot("diagnosis-wizard-picked")));
    // A later refusal keeps this pick and its pictures; a later pick replaces them.
    diagnosis.CommitChromePick(refused);
    EXPECT_EQ(pick.layersText, diagnosis.PickedGrid().GetValue(L"xpath"));
    EXPECT_TRUE(std::filesystem::exists(WideToUtf8(capture)));
    ChromePick next = pick;
    next.objectImage = CopyPicture("Object-diagnosis-next.jpg");
    next.bgImage = CopyPicture("Bg-diagnosis-next.jpg");
    diagnosis.CommitChromePick(next);
    EXPECT_FALSE(std::filesystem::exists(WideToUtf8(capture)));
    EXPECT_FALSE(std::filesystem::exists(WideToUtf8(bg)));
    EXPECT_EQ(next.objectImage, diagnosis.GetImagePath());
    sheet.PressButton(ID_WIZNEXT);
    UiTestPump(200);
    EXPECT_EQ(sheet.GetActivePage(), &strategy);
    EXPECT_EQ(L"[\"//button[@id='login']\"]", strategy.GetDlgItemText(1026));
    EXPECT_TRUE(strategy.GetDlgItem<wxRadioButton>(1031)->GetValue());
    EXPECT_FALSE(strategy.GetDlgItem(1032)->IsEnabled());
    EXPECT_FALSE(strategy.GetDlgItem(4)->IsEnabled());
    EXPECT_EQ(AfxLoadString(IDS_WIZARD_FINISH), label(wxID_FORWARD));
    EXPECT_TRUE(UiTestScreenshot(window, Shot("diagnosis-wizard-page2")));
    // Without a browser the choice cannot be verified: Finish stays refused.
    m_boxes.clear();
    sheet.PressButton(ID_WIZFINISH);
    UiTestPump(100);
    EXPECT_EQ(sheet.GetActivePage(), &strategy);
    ASSERT_FALSE(m_boxes.empty());
    EXPECT_EQ(L"对象验证失败！", m_boxes.back());
    sheet.PressButton(IDCANCEL);
  });
  result = sheet.DoModal();
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_EQ(L"", sheet.GetScript());
}

// On the Internet Explorer road a pick shows the recorded properties' live values and the
// index; the strategy page offers the property set for the picked element.
TEST_P(DiagnosisDialogs, IEPickShowsThePropertySet) {
  FerrundApp().SetBrowserType(L"iexplore.exe");
  const std::wstring objectXml =
      LR"(<Object class="WebButton" name="Log in" identtype="1"><Properties>)"
      LR"(<item name="html tag" value="BUTTON" match="1"/><item name="id" value="gone" match="1"/>)"
      LR"(<item name="index" value="0" match="0"/></Properties></Object>)";
  CDiagnosisPointSheet sheet;
  CPropertyPageDiagnosis diagnosis;
  CPropertyPageStrategy strategy;
  diagnosis.SetStepID(L"no-such-step");
  diagnosis.SetObjectXml(objectXml);
  strategy.SetObjectXml(objectXml);
  sheet.AddPage(&diagnosis);
  sheet.AddPage(&strategy);
  sheet.SetWizardMode();
  UiTestWhenShown("", [&](wxTopLevelWindow*) {
    UiTestPump(200);
    EXPECT_EQ(L"属性集", diagnosis.GetDlgItemText(1014));
    EXPECT_EQ(L"gone", diagnosis.RecordedGrid().GetValue(L"id"));
    IEPick refused;
    refused.refusal = IDS_CLASS_NOT_MATCH;
    diagnosis.CommitIEPick(refused);
    EXPECT_TRUE(diagnosis.PickedGrid().IsEmpty());
    IEPick pick;
    pick.identification = {{L"html tag", L"BUTTON", 0}, {L"id", L"login", 0}};
    pick.index = L"2";
    pick.objectImage = CopyPicture("Object-diagnosis-ie.jpg");
    pick.bgImage = CopyPicture("Bg-diagnosis-ie.jpg");
    diagnosis.CommitIEPick(pick);
    EXPECT_EQ(L"login", diagnosis.PickedGrid().GetValue(L"id"));
    EXPECT_EQ(L"2", diagnosis.PickedGrid().GetValue(L"index"));
    EXPECT_EQ(pick.objectImage, diagnosis.GetImagePath());
    sheet.PressButton(ID_WIZNEXT);
    UiTestPump(200);
    // No element reached the page: XPath preselected and empty, the property set offered.
    EXPECT_EQ(sheet.GetActivePage(), &strategy);
    EXPECT_TRUE(strategy.GetDlgItem<wxRadioButton>(1031)->GetValue());
    EXPECT_EQ(L"", strategy.GetDlgItemText(1026));
    EXPECT_TRUE(strategy.GetDlgItem(1032)->IsEnabled());
    sheet.PressButton(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  DeleteCapture(diagnosis.GetImagePath());
  DeleteCapture(diagnosis.GetBgImagePath());
}

TEST_P(DiagnosisDialogs, ValueDialogWritesValueAndMatchingWay) {
  PropertyRecord record{L"id", L"login", 0};
  CPropertyGridItemEditDlg edit;
  edit.SetRecord(&record);
  UiTestWhenShown("", [&](wxTopLevelWindow* window) {
    EXPECT_EQ(L"login", UiTestText(window, 10097));
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(window->FindWindow(1060))->GetValue());
    edit.SetDlgItemText(10097, L"log.*");
    UiTestPress(window, 1062);
    EXPECT_TRUE(UiTestScreenshot(window, Shot("diagnosis-160")));
    UiTestPress(window, IDOK);
  });
  EXPECT_EQ(IDOK, edit.DoModal());
  EXPECT_EQ(L"log.*", record.value);
  EXPECT_EQ(2, record.match);
}

TEST_P(DiagnosisDialogs, AttributeListNeedsASelectionAndAnElement) {
  CHashMap attributes;
  attributes.SetValue(L"id", L"login");
  attributes.SetValue(L"name", L"go");
  CObjectPropertiesAdd add;
  add.SetPropertyMap(attributes);
  add.SetElement(nullptr);  // refused, logged
  UiTestWhenShown("", [&](wxTopLevelWindow* window) {
    auto* list = dynamic_cast<wxListCtrl*>(window->FindWindow(1061));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(2, list->GetItemCount());
    EXPECT_TRUE(UiTestScreenshot(window, Shot("diagnosis-172")));
    UiTestPress(window, IDOK);  // nothing selected: the dialog stays
    EXPECT_EQ(AfxLoadString(1013), m_boxes.back());
    EXPECT_FALSE(add.AddUserDefined(L"data-test"));  // no element
    EXPECT_EQ(2, list->GetItemCount());
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    UiTestPress(window, IDOK);
  });
  EXPECT_EQ(IDOK, add.DoModal());
  EXPECT_EQ(L"name", add.GetChosenName());
  EXPECT_EQ(L"go", add.GetChosenValue());
}

TEST_P(DiagnosisDialogs, UserDefinedAttributeNeedsAName) {
  CAddDefinePropertyDlg name;
  UiTestWhenShown("", [&](wxTopLevelWindow* window) {
    UiTestPress(window, IDOK);
    EXPECT_EQ(AfxLoadString(1012), m_boxes.back());
    name.SetDlgItemText(1016, L"data-test");
    EXPECT_TRUE(UiTestScreenshot(window, Shot("diagnosis-1005")));
    UiTestPress(window, IDOK);
  });
  EXPECT_EQ(IDOK, name.DoModal());
  EXPECT_EQ(L"data-test", name.GetPropertyName());
}

TEST_P(DiagnosisDialogs, PreviewFitsThePictureShape) {
  EXPECT_EQ(wxSize(800, 600), CImageDlg::WindowSizeFor(1200, 700));
  EXPECT_EQ(wxSize(421, 748), CImageDlg::WindowSizeFor(64, 64));
  CImageDlg preview;
  preview.SetImagePath(CopyPicture("preview-test.png"));
  UiTestWhenShown("", [&](wxTopLevelWindow* window) {
    UiTestPump(200);
    EXPECT_TRUE(UiTestScreenshot(window, Shot("diagnosis-340")));
    window->Close();
  });
  EXPECT_EQ(IDCANCEL, preview.DoModal());
  CImageDlg empty;  // a missing file: an empty window, no message
  empty.SetImagePath(L"/nonexistent/picture.png");
  UiTestWhenShown("", [&](wxTopLevelWindow* window) { window->Close(); });
  EXPECT_EQ(IDCANCEL, empty.DoModal());
  EXPECT_TRUE(m_boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, DiagnosisDialogs, ::testing::Values("en", "ch", "jp"));
