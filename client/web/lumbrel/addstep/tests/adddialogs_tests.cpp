// The add-operation and add-checkpoint dialogs on a display of their own: the choosers, the
// page switches, each page's checks and the texts a confirmed page hands back. Captures are
// given to the spy pages as a capture in a browser would give them.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <unistd.h>

#include "client/common/controls/markuplistctrl.h"
#include "client/common/cxml/xml.h"
#include "client/web/lumbrel/addstep/addframes.h"
#include "client/web/lumbrel/addstep/addstep.h"
#include "client/web/lumbrel/addstep/elementpages.h"
#include "client/web/lumbrel/addstep/objectxml.h"
#include "platform/base/wide.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/tests/uitest.h"

namespace {

const wchar_t kElementXml[] =
    L"<Root><Object class=\"Browser\"><Object class=\"WebCheckBox\" ObjImage=\"o.jpg\"/></Object></Root>";

SpyCapture Captured(const wchar_t* objectClass) {
  SpyCapture capture;
  capture.outcome = SpyCapture::Outcome::kCaptured;
  capture.objectClass = objectClass;
  capture.xml = kElementXml;
  capture.layersText = L"\"//input\"";
  return capture;
}

std::wstring Caption(wxTopLevelWindow* top) { return top->GetTitle().ToStdWstring(); }

class AddDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static CPrivateDisplay display;
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
  }
  void SetUp() override {
    ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "en"));
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    AfxFreeLanguageLibrary();
  }

  // Shows a page of the frame the way the chooser's Continue does.
  static wxWindow* Open(CStepFrame* frame, int row) {
    frame->ChooserList()->SetSelection(row);
    const UINT chooser = frame->GetTemplateId() == IDD_ADD_OPERATION ? 1007 : 1015;
    EXPECT_TRUE(UiTestPress(frame->Page(chooser), IDC_CHOOSER_CONTINUE));
    UiTestPump(50);
    return frame->ShownPage();
  }

  std::vector<std::wstring> m_boxes;
};

TEST_F(AddDialogs, TheOperationChooserOpensEachPageAndBackKeepsTheChoice) {
  std::wstring xml, step;
  UiTestWhenShown("Select Operation Type", [this](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CAddOperationFrame*>(top);
    ASSERT_NE(nullptr, frame);
    // Without an owner: in the middle of the work area.
    const wxRect work = wxDisplay(0u).GetClientArea();
    const wxPoint middle = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
    EXPECT_NEAR(work.x + work.width / 2, middle.x, 1);
    EXPECT_NEAR(work.y + work.height / 2, middle.y, 1);
    EXPECT_TRUE(frame->HasFlag(wxSTAY_ON_TOP));
    CMarkupListCtrl* list = frame->ChooserList();
    ASSERT_EQ(7u, list->GetCount());
    const int order[] = {1009, 1010, 1011, 1008, 1025, 1024, 1028};
    for (size_t i = 0; i < 7; ++i) {
      EXPECT_EQ(order[i], list->GetItem(i).number);
      EXPECT_NE(nullptr, list->GetItem(i).element);  // laid out, hence drawn
    }
    EXPECT_EQ(0, list->GetSelection());
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-add-operation-chooser"));
    // Enter and Escape change nothing.
    for (int key : {WXK_ESCAPE, WXK_RETURN}) {
      wxKeyEvent press(wxEVT_CHAR_HOOK);
      press.m_keyCode = key;
      frame->GetEventHandler()->ProcessEvent(press);
    }
    UiTestPump(50);
    EXPECT_TRUE(frame->IsShown());
    const wchar_t* names[] = {L"click", L"input", L"output", L"wait", L"key", L"close", L"movemouse"};
    for (int row = 0; row < 7; ++row) {
      wxWindow* page = Open(frame, row);
      ASSERT_EQ(frame->Page(order[row]), page);
      UiTestScreenshot(frame, UiTestScreenshotPath(std::string("lumbrel-add-operation-") + WideToUtf8(names[row])));
      EXPECT_TRUE(UiTestPress(page, IDC_PAGE_BACK));
      UiTestPump(20);
      EXPECT_EQ(frame->Page(1007), frame->ShownPage());
      EXPECT_EQ(L"选择操作类型", Caption(frame));
      EXPECT_EQ(row, list->GetSelection());
    }
    Open(frame, 0);
    EXPECT_EQ(L"正在添加步骤：\"对象点击\"", Caption(frame));
    frame->Close();  // the caption's close box
  });
  EXPECT_EQ(E_FAIL, RunAddOperationDialog(&xml, &step));
  EXPECT_EQ(L"", xml);
  EXPECT_EQ(E_POINTER, RunAddOperationDialog(nullptr, &step));
}

// Both add dialogs open centred over the window that asked for them, as every dialog does.
TEST_F(AddDialogs, EachAddDialogOpensCentredOverItsOwner) {
  auto* owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(40, 30), wxSize(760, 620));
  owner->Show();
  UiTestPump(100);
  const wxRect place = owner->GetScreenRect();
  struct Case {
    const char* title;
    const char* shot;
    AddStepDialog run;
  };
  for (const Case& c : {Case{"Select Operation Type", "operation", RunAddOperationDialog},
                        Case{"Select Checkpoint Type", "checkpoint", RunAddCheckPointDialog}}) {
    const char* title = c.title;
    AddStepDialog run = c.run;
    wxRect shown;
    UiTestWhenShown(title, [&](wxTopLevelWindow* top) {
      shown = top->GetScreenRect();
      UiTestScreenshot(top, UiTestScreenshotPath(std::string("lumbrel-add-over-owner-") + c.shot));
      top->Close();
    });
    std::wstring xml, step;
    EXPECT_EQ(E_FAIL, run(&xml, &step, owner)) << title;
    ASSERT_FALSE(shown.IsEmpty()) << title;
    EXPECT_NEAR(place.x + place.width / 2, shown.x + shown.width / 2, 1) << title;
    EXPECT_NEAR(place.y + place.height / 2, shown.y + shown.height / 2, 1) << title;
  }
  owner->Destroy();
  UiTestPump(20);
}

TEST_F(AddDialogs, TheWaitPageTakesOneTo300SecondsAndNamesItsMarker) {
  std::wstring xml, step;
  const std::string cached = WideToUtf8(StepCacheFolder()) + "/wait_mini.png";
  unlink(cached.c_str());
  UiTestWhenShown("Select Operation Type", [](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    wxWindow* page = Open(frame, 3);
    auto* seconds = dynamic_cast<wxTextCtrl*>(page->FindWindow(1026));
    ASSERT_NE(nullptr, seconds);
    for (const wchar_t* refused : {L"0", L"", L"301"}) {
      seconds->ChangeValue(refused);
      UiTestPress(page, IDC_PAGE_OK);
      UiTestPump(20);
      EXPECT_TRUE(frame->IsShown()) << refused;
      EXPECT_EQ(L"", seconds->GetValue().ToStdWstring());
    }
    seconds->ChangeValue(L"300");
    UiTestPress(page, IDC_PAGE_OK);
    UiTestPress(page, IDC_PAGE_OK);  // a second confirm ends nothing more
  });
  ASSERT_EQ(S_OK, RunAddOperationDialog(&xml, &step));
  EXPECT_EQ(L"Sleep(300)", step);
  CXml doc;
  ASSERT_TRUE(doc.LoadXml(xml));
  std::wstring picture;
  doc.SelectSingleNode(L"//Object")->_GetAttribute(L"ObjImage", &picture);
  EXPECT_EQ(L"wait_mini.png", picture);
  EXPECT_EQ(0, access(cached.c_str(), R_OK));
}

TEST_F(AddDialogs, TheKeyPageListsKeyXmlAndBuildsEitherMode) {
  struct Case {
    bool special;
    const wchar_t* input;  // the typed text, or the key's name
    const wchar_t* step;   // empty: refused with the message
    UINT message;
  } cases[] = {
      {false, L"a|b)", L"Key(normal|a|b))", 0},
      {true, L"Ctrl+A", L"Key(spec|17+65)", 0},
      {false, L"", L"", 332},
      {true, L"", L"", 333},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    std::wstring xml, step;
    UiTestWhenShown("Select Operation Type", [&c](wxTopLevelWindow* top) {
      auto* frame = dynamic_cast<CStepFrame*>(top);
      wxWindow* page = Open(frame, 4);
      auto* keys = dynamic_cast<wxComboBox*>(page->FindWindow(1044));
      ASSERT_NE(nullptr, keys);
      EXPECT_GT(keys->GetCount(), 10u);
      EXPECT_TRUE(dynamic_cast<wxRadioButton*>(page->FindWindow(1042))->GetValue());
      if (c.special) {
        dynamic_cast<wxRadioButton*>(page->FindWindow(1043))->SetValue(true);
        UiTestPress(page, 1043);
        if (*c.input) keys->SetStringSelection(c.input);
      } else {
        dynamic_cast<wxTextCtrl*>(page->FindWindow(1128))->ChangeValue(c.input);
      }
      if (c.special && *c.input) UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-add-operation-key-special"));
      UiTestPress(page, IDC_PAGE_OK);
      UiTestPump(30);
      if (frame->IsShown()) frame->Close();
    });
    const HRESULT hr = RunAddOperationDialog(&xml, &step);
    if (*c.step) {
      EXPECT_EQ(S_OK, hr);
      EXPECT_EQ(c.step, step);
      EXPECT_NE(std::wstring::npos, xml.find(L"ObjImage=\"key_mini.png\""));
    } else {
      EXPECT_EQ(E_FAIL, hr);
      ASSERT_EQ(1u, m_boxes.size());
      EXPECT_EQ(AfxLoadString(c.message), m_boxes[0]);
    }
  }
}

TEST_F(AddDialogs, TheClickPageChecksTheCapturedClassAndGivesTheChosenKind) {
  std::wstring xml, step;
  UiTestWhenShown("Select Operation Type", [this](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    auto* page = dynamic_cast<COperationClickPage*>(Open(frame, 0));
    ASSERT_NE(nullptr, page);
    auto* kinds = dynamic_cast<wxComboBox*>(page->FindWindow(1012));
    EXPECT_FALSE(kinds->IsEnabled());
    UiTestPress(page, IDC_PAGE_OK);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(L"No object is captured", m_boxes[0]);
    page->TakeCapture(Captured(L"WebList"));
    ASSERT_EQ(2u, m_boxes.size());
    EXPECT_EQ(AfxLoadString(328), m_boxes[1]);
    EXPECT_FALSE(kinds->IsEnabled());
    page->TakeCapture(Captured(L"WebCheckBox"));
    ASSERT_EQ(4u, kinds->GetCount());
    EXPECT_TRUE(kinds->IsEnabled());
    EXPECT_EQ(L"Js点击", kinds->GetStringSelection().ToStdWstring());
    kinds->SetStringSelection(L"模拟双击");
    UiTestPress(page, IDC_PAGE_OK);
  });
  ASSERT_EQ(S_OK, RunAddOperationDialog(&xml, &step));
  EXPECT_EQ(L"SimuDoubleClick()", step);
  EXPECT_EQ(kElementXml, xml);
}

TEST_F(AddDialogs, TheInputPageTakesAnEditBoxAndTheTextAsTyped) {
  std::wstring xml, step;
  UiTestWhenShown("Select Operation Type", [this](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    auto* page = dynamic_cast<CSpyPage*>(Open(frame, 1));
    auto* text = dynamic_cast<wxTextCtrl*>(page->FindWindow(1128));
    page->TakeCapture(Captured(L"WebEdit"));
    EXPECT_TRUE(text->IsEnabled());
    UiTestPress(page, IDC_PAGE_OK);
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(AfxLoadString(338), m_boxes[0]);
    text->ChangeValue(L"x");
    page->TakeCapture(Captured(L"WebButton"));
    EXPECT_FALSE(text->IsEnabled());
    EXPECT_EQ(L"", text->GetValue().ToStdWstring());
    page->TakeCapture(Captured(L"WebEdit"));
    text->ChangeValue(L"a|b) \"c\"");
    UiTestPress(page, IDC_PAGE_OK);
  });
  ASSERT_EQ(S_OK, RunAddOperationDialog(&xml, &step));
  EXPECT_EQ(L"Set(a|b) \"c\")", step);
}

TEST_F(AddDialogs, TheCheckpointChooserAndTheExistenceCheck) {
  std::wstring xml, step;
  UiTestWhenShown("Select Checkpoint Type", [this](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CAddCheckFrameDlg*>(top);
    ASSERT_NE(nullptr, frame);
    ASSERT_EQ(2u, frame->ChooserList()->GetCount());
    EXPECT_EQ(1016, frame->ChooserList()->GetItem(0).number);
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-add-checkpoint-chooser"));
    wxWindow* value = Open(frame, 1);
    EXPECT_FALSE(value->FindWindow(1028)->IsEnabled());
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-add-checkpoint-value"));
    dynamic_cast<CSpyPage*>(value)->TakeCapture(Captured(L"WebTable"));
    ASSERT_EQ(1u, m_boxes.size());
    EXPECT_EQ(AfxLoadString(327), m_boxes[0]);
    UiTestPress(value, IDC_PAGE_BACK);
    auto* exist = dynamic_cast<CSpyPage*>(Open(frame, 0));
    EXPECT_EQ(L"正在添加检查点：\"检查对象是否存在\"", Caption(frame));
    auto* seconds = dynamic_cast<wxTextCtrl*>(exist->FindWindow(1026));
    EXPECT_FALSE(seconds->IsEnabled());
    exist->TakeCapture(Captured(L"WebTable"));  // every class can be checked for
    EXPECT_EQ(L"5", seconds->GetValue().ToStdWstring());
    UiTestScreenshot(frame, UiTestScreenshotPath("lumbrel-add-checkpoint-exist"));
    seconds->ChangeValue(L"301");
    UiTestPress(exist, IDC_PAGE_OK);
    EXPECT_EQ(L"", seconds->GetValue().ToStdWstring());
    seconds->ChangeValue(L"5");
    UiTestPress(exist, IDC_PAGE_OK);
  });
  ASSERT_EQ(S_OK, RunAddCheckPointDialog(&xml, &step));
  EXPECT_EQ(L"CheckExist(5)", step);
  EXPECT_EQ(kElementXml, xml);
}

TEST_F(AddDialogs, TheChineseLibraryShowsTheSamePages) {
  AfxFreeLanguageLibrary();
  ASSERT_TRUE(AfxLoadLanguageLibrary("Lumbrel", "ch"));
  std::wstring xml, step;
  UiTestWhenShown("", [](wxTopLevelWindow* top) {
    auto* frame = dynamic_cast<CStepFrame*>(top);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(L"选择操作类型", Caption(frame));
    const char* names[] = {"click", "input", "output", "wait", "key", "close", "movemouse"};
    for (int row = 0; row < 7; ++row) {
      wxWindow* page = Open(frame, row);
      UiTestScreenshot(frame, UiTestScreenshotPath(std::string("lumbrel-add-operation-ch-") + names[row]));
      UiTestPress(page, IDC_PAGE_BACK);
    }
    frame->Close();
  });
  EXPECT_EQ(E_FAIL, RunAddOperationDialog(&xml, &step));
}

}  // namespace
