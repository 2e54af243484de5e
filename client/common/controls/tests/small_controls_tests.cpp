// The fitted combo box and the coloured edit box, as they show under X.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "client/common/controls/editex.h"
#include "client/common/controls/vlcombobox.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/dialogwx.h"
#include "platform/ui/tests/uitest.h"

namespace {

class SmallControls : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // its colours are read off the screen: no other window may cover them
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    // Screenshots read the screen: a place of its own, clear of other tests' windows.
    m_frame = new wxFrame(nullptr, wxID_ANY, "small controls", wxPoint(820, 20), wxDefaultSize);
    m_frame->SetClientSize(400, 300);
    m_frame->Show();
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    UiTestPump(50);
  }
  // The colour shown at (x, y) of the window, from its screenshot.
  static wxColour Shown(wxWindow* window, const std::string& name, int x, int y) {
    std::string path = UiTestScreenshotPath(name);
    if (!UiTestScreenshot(window, path)) return wxNullColour;
    wxImage shot(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
  }
  wxFrame* m_frame = nullptr;
};

TEST_F(SmallControls, ComboTakesTheTemplatesPlaceAndItems) {
  auto* before = new wxButton(m_frame, 1, "before", wxPoint(5, 5));
  const wxString items[] = {"a", "second"};
  auto* old = new wxComboBox(m_frame, 1040, "", wxPoint(10, 40), wxSize(150, -1), 2, items, wxCB_DROPDOWN);
  old->SetSelection(1);
  wxFont font(wxFontInfo(13).Bold());
  old->SetFont(font);
  new wxButton(m_frame, 2, "after", wxPoint(5, 100));
  const wxPoint place = old->GetPosition();

  CVLComboBox* combo = CVLComboBox::ReplaceDlgItem(old);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(m_frame->FindWindow(1040), combo);
  EXPECT_EQ(combo->GetPosition(), place);
  EXPECT_EQ(combo->GetSize().GetWidth(), 150);
  EXPECT_EQ(combo->GetCount(), 2u);
  EXPECT_EQ(combo->GetSelection(), 1);
  EXPECT_EQ(combo->GetFont(), font);
  EXPECT_TRUE(combo->HasFlag(wxCB_READONLY));
  const wxWindowList& order = m_frame->GetChildren();
  EXPECT_EQ(order.IndexOf(combo), order.IndexOf(before) + 1);  // tab order kept
  EXPECT_EQ(GetControlText(combo), L"second");                 // the dialog reads it like the old one
  EXPECT_EQ(CVLComboBox::ReplaceDlgItem(combo), combo);
  EXPECT_EQ(CVLComboBox::ReplaceDlgItem(nullptr), nullptr);
}

TEST_F(SmallControls, DropDownFitsTheWidestItem) {
  auto* combo = new CVLComboBox(m_frame, 1041, wxPoint(10, 10), wxSize(30, -1));
  EXPECT_EQ(combo->DropDownWidth(), 20);  // empty: 10 + 10

  wxString longItem("a long item of the list, wider than the box");
  wxClientDC dc(combo);
  dc.SetFont(combo->GetFont());
  const int itemWidth = dc.GetTextExtent(longItem).GetWidth();
  combo->Append("a");
  combo->Append(longItem);
  combo->Append("b");
  EXPECT_EQ(combo->DropDownWidth(), itemWidth + 10);

  combo->SetSelection(1);
  combo->Popup();
  UiTestPump(300);
  wxWindow* popup = combo->GetPopupWindow();
  ASSERT_TRUE(popup && popup->IsShown());
  EXPECT_GE(popup->GetSize().GetWidth(), itemWidth + 10);
  // The open list: the selected item on blue, the others on white.
  wxWindow* list = combo->GetPopupControl()->GetControl();
  const int rowHeight = list->GetClientSize().GetHeight() / 3;
  EXPECT_EQ(Shown(list, "combo-open", itemWidth + 2, rowHeight / 2), *wxWHITE);
  EXPECT_EQ(Shown(list, "combo-open", itemWidth + 2, rowHeight + rowHeight / 2), CVLComboBox::kSelectedColour);
  combo->Dismiss();
}

TEST_F(SmallControls, EditBoxShowsTheColoursItsOwnerSets) {
  auto* text = new wxTextCtrl(m_frame, 1203, "", wxPoint(10, 10), wxSize(200, 40));
  CEditEx edit;
  EXPECT_FALSE(edit.SubclassWindow(m_frame));
  ASSERT_TRUE(edit.SubclassWindow(text));
  EXPECT_FALSE(edit.SubclassWindow(text));
  const wxFont before = text->GetFont();
  EXPECT_FALSE(edit.SetFont(wxNullFont));
  EXPECT_EQ(text->GetFont(), before);

  edit.SetBackColor(wxColour(255, 255, 200));
  edit.SetTextColor(wxColour(200, 0, 0));
  wxFont big(wxFontInfo(20));
  EXPECT_TRUE(edit.SetFont(big));
  EXPECT_EQ(text->GetFont(), big);
  text->ChangeValue("Colour");
  UiTestPump(100);
  EXPECT_EQ(Shown(text, "editex", 190, 30), wxColour(255, 255, 200));
  text->Destroy();
  edit.SetTextColor(*wxBLUE);  // the box is gone: nothing happens
  EXPECT_EQ(edit.GetWindow(), nullptr);
}

}  // namespace
