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
    frame_ = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(0, 0), wxSize(500, 400));
    grid_ = new CListCtrlCl(frame_, 1201, &host_);
    grid_->SetRowHeight(50);
    for (int c = 0; c < 3; ++c) grid_->InsertColumn(c, L"c" + std::to_wstring(c), wxALIGN_CENTER, 150);
    for (int r = 0; r < 5; ++r) {
      int row = grid_->InsertItem(r, L"m" + std::to_wstring(r));
      grid_->SetItemText(row, 1, L"p" + std::to_wstring(r));
      grid_->SetItemData(row, &data_[r]);
      grid_->SetItemPicture(row, CPixelBitmap(10 + r, 10, MakeArgb(255, 0, 0, 200)));
    }
    frame_->Show();
    UiTestPump(100);
  }
  void TearDown() override {
    CInPlaceEditor::DeleteInstance();
    CInPlaceCombo::DeleteInstance();
    frame_->Destroy();
    UiTestPump(20);
  }
  std::wstring Column0() const {
    std::wstring out;
    for (int r = 0; r < grid_->GetItemCount(); ++r) out += grid_->GetItemText(r, 0);
    return out;
  }

  wxFrame* frame_ = nullptr;
  CListCtrlCl* grid_ = nullptr;
  Host host_;
  int data_[5] = {0, 1, 2, 3, 4};
};

TEST_F(Grid, MovedRowsTakeEveryCellPictureAndRecordWithThem) {
  grid_->SetItemSelected(3, true);
  grid_->SetItemSelected(4, true);
  ASSERT_TRUE(grid_->MoveSelectedRows(1));
  EXPECT_EQ(L"m0m3m4m1m2", Column0());
  EXPECT_EQ(L"p3", grid_->GetItemText(1, 1));
  EXPECT_EQ(&data_[4], grid_->GetItemData(2));
  EXPECT_TRUE(grid_->IsItemSelected(1) && grid_->IsItemSelected(2) && !grid_->IsItemSelected(3));
  EXPECT_FALSE(grid_->MoveSelectedRows(1));  // already there
  grid_->ClearSelection();
  EXPECT_FALSE(grid_->MoveSelectedRows(0));  // nothing selected
  EXPECT_EQ(L"m0m3m4m1m2", Column0());
  grid_->SetItemSelected(0, true);
  ASSERT_TRUE(grid_->MoveSelectedRows(grid_->GetItemCount()));
  EXPECT_EQ(L"m3m4m1m2m0", Column0());
  EXPECT_TRUE(grid_->HasItemPicture(4));
}

TEST_F(Grid, HitTestsFindRowsAndNothingBelowThem) {
  EXPECT_EQ(0, grid_->HitTestRow(wxPoint(5, 5)));
  EXPECT_EQ(2, grid_->HitTestRow(wxPoint(5, 120)));
  EXPECT_EQ(-1, grid_->HitTestRow(wxPoint(5, 5 * 50 + 3)));
  EXPECT_EQ(-1, grid_->HitTestRow(wxPoint(-1, 5)));
  EXPECT_EQ(wxRect(150, 100, 150, 50), grid_->GetCellRect(2, 1));
  EXPECT_TRUE(grid_->DeleteItem(0));
  EXPECT_FALSE(grid_->DeleteItem(7));
  EXPECT_EQ(L"m1m2m3m4", Column0());
}

TEST_F(Grid, TheEditFiltersItsCharactersAndHandsItsTextBack) {
  CInPlaceEditor* editor = CInPlaceEditor::GetInstance();
  ASSERT_TRUE(editor->Show(0, grid_->GetCellRect(1, 0), grid_, 0, 1, 0, L"0123456789", L"m1"));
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
  EXPECT_EQ(L"42", grid_->GetItemText(1, 0));
  ASSERT_EQ(1u, host_.edits.size());
  EXPECT_EQ(L"1:0:42", host_.edits[0]);

  // Esc reports the starting text: the cell stays, the host hears nothing.
  ASSERT_TRUE(editor->Show(0, grid_->GetCellRect(2, 0), grid_, 0, 2, 0, L"", L"m2"));
  EXPECT_TRUE(editor->AcceptsChar(L'a'));
  EXPECT_TRUE(editor->AcceptsPaste(L"anything"));  // no allowed set: pasting is free
  editor->GetWindow()->SetValue("typed");
  editor->EndEdit(true);
  EXPECT_EQ(L"m2", grid_->GetItemText(2, 0));
  EXPECT_EQ(1u, host_.edits.size());
}

TEST_F(Grid, TheComboReportsTheChoiceOrItsStartingText) {
  CInPlaceCombo* combo = CInPlaceCombo::GetInstance();
  std::vector<std::wstring> choices = {L"Js点击", L"模拟点击", L"模拟右击"};
  ASSERT_TRUE(combo->Show(0, 50, grid_->GetCellRect(0, 0), grid_, 0, 0, 0, choices, L"m0", -1));
  combo->EndEdit(false);  // nothing chosen
  EXPECT_EQ(L"m0", grid_->GetItemText(0, 0));
  EXPECT_TRUE(host_.edits.empty());
  ASSERT_TRUE(combo->Show(0, 50, grid_->GetCellRect(0, 0), grid_, 0, 0, 0, choices, L"m0", -1));
  combo->GetWindow()->SetSelection(1);
  combo->EndEdit(false);
  EXPECT_EQ(L"模拟点击", grid_->GetItemText(0, 0));
  ASSERT_EQ(1u, host_.edits.size());
  EXPECT_EQ(L"0:0:模拟点击", host_.edits[0]);
}

TEST_F(Grid, TheDeleteKeyIsACommandToTheHost) {
  wxKeyEvent key(wxEVT_KEY_DOWN);
  key.m_keyCode = WXK_DELETE;
  key.SetEventObject(grid_->GetBody());
  grid_->GetBody()->GetEventHandler()->ProcessEvent(key);
  ASSERT_EQ(1u, host_.commands.size());
  EXPECT_EQ(18209, host_.commands[0]);
}

TEST_F(Grid, TheHeaderDarkensLineByLineAndStatusAndColoursFollowTheirRows) {
  AfxSetResourceHandle(LoadLanguageLibrary(VL_STAGE_DIR, "Vantrel", "en"));
  grid_->InsertColumn(3, L"status", wxALIGN_CENTER, 40);
  grid_->SetItemText(0, 3, L"2");  // passed: the green check mark
  grid_->SetItemText(1, 3, L"0");  // nothing
  grid_->SetCellBkColor(1, 1, wxColour(250, 200, 0));
  grid_->SetCellBkColor(1, 1, wxColour(0, 0, 250));  // the first colour stays
  grid_->SetItemSelected(1, true);
  ASSERT_TRUE(grid_->MoveSelectedRows(0));
  wxColour colour;
  ASSERT_TRUE(grid_->GetCellBkColor(1, 0, &colour));
  EXPECT_EQ(wxColour(250, 200, 0), colour);
  EXPECT_FALSE(grid_->GetCellBkColor(1, 1, &colour));
  grid_->ClearSelection();
  UiTestPump(200);

  std::string shot = UiTestScreenshotPath("grid_header_status");
  ASSERT_TRUE(UiTestScreenshot(grid_, shot));
  CPixelBitmap picture;
  ASSERT_TRUE(LoadImageFile(shot, &picture));
  wxPoint header = grid_->ScreenToClient(grid_->GetChildren().front()->GetScreenPosition());
  wxPoint body = grid_->ScreenToClient(grid_->GetBody()->GetScreenPosition());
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
