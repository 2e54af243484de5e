// The step grid on its own: rows moved with every cell, picture and data, hit tests, and the
// in-place editors handing their text back to the grid.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include "client/common/controls/inplaceeditors.h"
#include "client/common/controls/listctrlcl.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/tests/uitest.h"

namespace {

struct Host : IListCtrlClHost {
  void OnListRightClick(const wxPoint&) override {}
  void OnListCommand(int id) override { commands.push_back(id); }
  void OnListClick(int) override {}
  void OnListDoubleClick(int) override {}
  void OnListRowsMoved() override { ++moves; }
  void OnListLabelEdited(int row, int column, const std::wstring& text) override {
    edits.push_back(std::to_wstring(row) + L":" + std::to_wstring(column) + L":" + text);
  }
  std::vector<int> commands;
  std::vector<std::wstring> edits;
  int moves = 0;
};

class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    static CPrivateDisplay display;  // its pixels are read off the screen: no other window may cover them
    ASSERT_TRUE(display.ok());
    ASSERT_TRUE(UiEnsureApp());
    m_frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(500, 400));
    m_grid = new CListCtrlCl(m_frame, 1201, &m_host);
    m_grid->SetRowHeight(50);
    for (int c = 0; c < 3; ++c) m_grid->InsertColumn(c, L"c" + std::to_wstring(c), wxALIGN_CENTER, 150);
    for (int r = 0; r < 5; ++r) {
      int row = m_grid->InsertItem(r, L"m" + std::to_wstring(r));
      m_grid->SetItemText(row, 1, L"p" + std::to_wstring(r));
      m_grid->SetItemData(row, &m_data[r]);
      m_grid->SetItemPicture(row, CPixelBitmap(10 + r, 10, MakeArgb(255, 0, 0, 200)));
    }
    m_frame->Show();
    UiTestPump(100);
  }
  void TearDown() override {
    CInPlaceEditor::DeleteInstance();
    CInPlaceCombo::DeleteInstance();
    m_frame->Destroy();
    UiTestPump(20);
  }
  std::wstring Column0() const {
    std::wstring out;
    for (int r = 0; r < m_grid->GetItemCount(); ++r) out += m_grid->GetItemText(r, 0);
    return out;
  }

  wxFrame* m_frame = nullptr;
  CListCtrlCl* m_grid = nullptr;
  Host m_host;
  int m_data[5] = {0, 1, 2, 3, 4};
};

TEST_F(Grid, MovedRowsTakeEveryCellPictureAndRecordWithThem) {
  m_grid->SetItemSelected(3, true);
  m_grid->SetItemSelected(4, true);
  ASSERT_TRUE(m_grid->MoveSelectedRows(1));
  EXPECT_EQ(L"m0m3m4m1m2", Column0());
  EXPECT_EQ(L"p3", m_grid->GetItemText(1, 1));
  EXPECT_EQ(&m_data[4], m_grid->GetItemData(2));
  EXPECT_TRUE(m_grid->IsItemSelected(1) && m_grid->IsItemSelected(2) && !m_grid->IsItemSelected(3));
  EXPECT_FALSE(m_grid->MoveSelectedRows(1));  // already there
  m_grid->ClearSelection();
  EXPECT_FALSE(m_grid->MoveSelectedRows(0));  // nothing selected
  EXPECT_EQ(L"m0m3m4m1m2", Column0());
  m_grid->SetItemSelected(0, true);
  ASSERT_TRUE(m_grid->MoveSelectedRows(m_grid->GetItemCount()));
  EXPECT_EQ(L"m3m4m1m2m0", Column0());
  EXPECT_TRUE(m_grid->HasItemPicture(4));
}

TEST_F(Grid, HitTestsFindRowsAndNothingBelowThem) {
  EXPECT_EQ(0, m_grid->HitTestRow(wxPoint(5, 5)));
  EXPECT_EQ(2, m_grid->HitTestRow(wxPoint(5, 120)));
  EXPECT_EQ(-1, m_grid->HitTestRow(wxPoint(5, 5 * 50 + 3)));
  EXPECT_EQ(-1, m_grid->HitTestRow(wxPoint(-1, 5)));
  EXPECT_EQ(wxRect(150, 100, 150, 50), m_grid->GetCellRect(2, 1));
  EXPECT_TRUE(m_grid->DeleteItem(0));
  EXPECT_FALSE(m_grid->DeleteItem(7));
  EXPECT_EQ(L"m1m2m3m4", Column0());
}

TEST_F(Grid, TheEditFiltersItsCharactersAndHandsItsTextBack) {
  CInPlaceEditor* editor = CInPlaceEditor::GetInstance();
  ASSERT_TRUE(editor->Show(0, m_grid->GetCellRect(1, 0), m_grid, 0, 1, 0, L"0123456789", L"m1"));
  struct {
    wchar_t c;
    bool accepted;
  } chars[] = {{L'5', true}, {L'a', false}, {8, true}, {3, true}, {22, true}, {24, true}, {L' ', false}};
  for (auto& c : chars) EXPECT_EQ(c.accepted, editor->AcceptsChar(c.c)) << int(c.c);
  EXPECT_FALSE(editor->AcceptsPaste(L"12a"));
  EXPECT_TRUE(editor->AcceptsPaste(L"123"));
  editor->GetWindow()->SetValue("42");
  editor->EndEdit(false);  // Enter
  EXPECT_EQ(nullptr, editor->GetWindow());
  EXPECT_EQ(L"42", m_grid->GetItemText(1, 0));
  ASSERT_EQ(1u, m_host.edits.size());
  EXPECT_EQ(L"1:0:42", m_host.edits[0]);

  // Esc reports the starting text: the cell stays, the host hears nothing.
  ASSERT_TRUE(editor->Show(0, m_grid->GetCellRect(2, 0), m_grid, 0, 2, 0, L"", L"m2"));
  EXPECT_TRUE(editor->AcceptsChar(L'a'));
  EXPECT_TRUE(editor->AcceptsPaste(L"anything"));  // no allowed set: pasting is free
  editor->GetWindow()->SetValue("typed");
  editor->EndEdit(true);
  EXPECT_EQ(L"m2", m_grid->GetItemText(2, 0));
  EXPECT_EQ(1u, m_host.edits.size());
}

TEST_F(Grid, TheComboReportsTheChoiceOrItsStartingText) {
  CInPlaceCombo* combo = CInPlaceCombo::GetInstance();
  std::vector<std::wstring> choices = {L"Js点击", L"模拟点击", L"模拟右击"};
  ASSERT_TRUE(combo->Show(0, 50, m_grid->GetCellRect(0, 0), m_grid, 0, 0, 0, choices, L"m0", -1));
  combo->EndEdit(false);  // nothing chosen
  EXPECT_EQ(L"m0", m_grid->GetItemText(0, 0));
  EXPECT_TRUE(m_host.edits.empty());
  ASSERT_TRUE(combo->Show(0, 50, m_grid->GetCellRect(0, 0), m_grid, 0, 0, 0, choices, L"m0", -1));
  combo->GetWindow()->SetSelection(1);
  combo->EndEdit(false);
  EXPECT_EQ(L"模拟点击", m_grid->GetItemText(0, 0));
  ASSERT_EQ(1u, m_host.edits.size());
  EXPECT_EQ(L"0:0:模拟点击", m_host.edits[0]);
}

TEST_F(Grid, TheDeleteKeyIsACommandToTheHost) {
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_DELETE;
  key.SetEventObject(m_grid->GetBody());
  m_grid->GetBody()->GetEventHandler()->ProcessEvent(key);
  ASSERT_EQ(1u, m_host.commands.size());
  EXPECT_EQ(18209, m_host.commands[0]);
}

TEST_F(Grid, TheHeaderDarkensLineByLineAndStatusAndColoursFollowTheirRows) {
  AfxSetResourceHandle(LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en"));
  m_grid->InsertColumn(3, L"status", wxALIGN_CENTER, 40);
  m_grid->SetItemText(0, 3, L"2");  // passed: the green check mark
  m_grid->SetItemText(1, 3, L"0");  // nothing
  m_grid->SetCellBkColor(1, 1, wxColour(250, 200, 0));
  m_grid->SetCellBkColor(1, 1, wxColour(0, 0, 250));  // the first colour stays
  m_grid->SetItemSelected(1, true);
  ASSERT_TRUE(m_grid->MoveSelectedRows(0));
  wxColour colour;
  ASSERT_TRUE(m_grid->GetCellBkColor(1, 0, &colour));
  EXPECT_EQ(wxColour(250, 200, 0), colour);
  EXPECT_FALSE(m_grid->GetCellBkColor(1, 1, &colour));
  m_grid->ClearSelection();
  UiTestPump(200);

  std::string shot = UiTestScreenshotPath("grid_header_status");
  ASSERT_TRUE(UiTestScreenshot(m_grid, shot));
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(shot, &picture));
  wxPoint header = m_grid->ScreenToClient(m_grid->GetChildren().front()->GetScreenPosition());
  wxPoint body = m_grid->ScreenToClient(m_grid->GetBody()->GetScreenPosition());
  // Defaults (32, 32, 32) darkened by 8 a line: the fourth line is (8, 8, 8), the fifth black.
  EXPECT_EQ(MakeArgb(255, 8, 8, 8), picture.GetPixel(header.x + 5, header.y + 3));
  EXPECT_EQ(MakeArgb(255, 0, 0, 0), picture.GetPixel(header.x + 5, header.y + 4));
  EXPECT_EQ(MakeArgb(255, 250, 200, 0), picture.GetPixel(body.x + 160, body.y + 5));  // the cell's colour
  auto greenIn = [&](int row) {
    int green = 0;
    for (int y = body.y + row * 50; y < body.y + row * 50 + 50; ++y)
      for (int x = body.x + 450; x < body.x + 490; ++x) {
        ARGB c = picture.GetPixel(x, y);
        if (ArgbG(c) > 120 && ArgbR(c) < 100 && ArgbB(c) < 120) ++green;
      }
    return green;
  };
  EXPECT_GT(greenIn(1), 10);  // row 0 moved to row 1 with its "2"
  EXPECT_EQ(0, greenIn(0));
}

}  // namespace
