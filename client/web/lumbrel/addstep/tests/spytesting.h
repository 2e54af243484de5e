#pragma once
// What the spy's headed tests share: the pointer moved by XTest on the 1280x1024 test
// screen, waiting while the toolkit's loop runs, and the pages' checks that do not depend
// on the browser.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>

#include <chrono>
#include <functional>
#include <string>

#include "client/common/cxml/xml.h"
#include "client/web/lumbrel/addstep/addstep.h"
#include "client/web/lumbrel/addstep/stepframe.h"
#include "client/web/lumbrel/spy/spypage.h"
#include "platform/input/input.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/tests/uitest.h"

inline void MoveTo(int x, int y) {
  mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, DWORD(x * 65535 / 1279), DWORD(y * 65535 / 1023), 0, 0);
}

inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    UiTestPump(50);
  }
  return true;
}

// An attribute of the last object of an object XML ("<not xml>" when it does not parse).
inline std::wstring LastObjectAttribute(const std::wstring& xml, const wchar_t* name) {
  CXml doc;
  if (!doc.LoadXml(xml)) return L"<not xml>";
  CXmlNodesPtr objects = doc.SelectNodes(L"//Object");
  std::wstring value;
  if (objects->GetCount()) objects->GetItem(objects->GetCount() - 1)->_GetAttribute(name, &value);
  return value;
}

// The output page and the property check, each from a real capture of an edit box holding
// `value`: `capture` clicks the box while the spy grabs the pointer. The pages show the
// box's value attribute and hand back a WebEdit with its step; with `screenshot`, each page
// is saved as "<screenshot>output" and "<screenshot>check".
inline void CheckOutputAndPropertyFromACapturedEditBox(const std::function<void()>& capture, const std::wstring& value,
                                                       const char* screenshot = nullptr) {
  const struct {
    const char* title;
    UINT chooser;
    int choice;
    bool partial;
    AddStepDialog run;
    std::wstring step;
  } cases[] = {
      {"Select Operation Type", 1007, 2, false, RunAddOperationDialog, L"Output(value)"},
      {"Select Checkpoint Type", 1015, 1, true, RunAddCheckPointDialog, L"CheckProperty(value|" + value + L"|1)"},
  };
  for (const auto& c : cases) {
    std::wstring xml, step, shownValue;
    UiTestWhenShown(c.title, [&](wxTopLevelWindow* top) {
      auto* frame = dynamic_cast<CStepFrame*>(top);
      frame->ChooserList()->SetSelection(c.choice);
      UiTestPress(frame->Page(c.chooser), IDC_CHOOSER_CONTINUE);
      auto* page = dynamic_cast<CSpyPage*>(frame->ShownPage());
      ASSERT_NE(nullptr, page);
      UiTestPress(page, IDC_SPY_BUTTON);
      capture();
      if (!PumpUntil([&] { return !page->GetObjectXml().empty(); }, std::chrono::seconds(20))) {
        ADD_FAILURE() << "no capture";
        frame->Close();
        return;
      }
      auto* attributes = dynamic_cast<wxComboBox*>(page->FindWindow(1028));
      ASSERT_NE(nullptr, attributes);
      attributes->SetStringSelection(L"value");
      wxCommandEvent chosen(wxEVT_COMBOBOX, 1028);
      chosen.SetEventObject(attributes);
      attributes->GetEventHandler()->ProcessEvent(chosen);
      shownValue = GetControlText(page->FindWindow(1128));
      if (c.partial) dynamic_cast<wxCheckBox*>(page->FindWindow(1027))->SetValue(true);
      if (screenshot)
        UiTestScreenshot(frame, UiTestScreenshotPath(std::string(screenshot) + (c.partial ? "check" : "output")));
      UiTestPress(page, IDC_PAGE_OK);
    });
    ASSERT_EQ(S_OK, c.run(&xml, &step, nullptr)) << c.title;
    EXPECT_EQ(value, shownValue) << c.title;
    EXPECT_EQ(c.step, step);
    EXPECT_EQ(L"WebEdit", LastObjectAttribute(xml, L"class"));
  }
}
