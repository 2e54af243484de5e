// The multiple-document stand-in with a test document: one tab per path name, the active
// document follows the selected tab, closing asks about unsaved changes, close-all does not.
#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

#include "platform/ui/app.h"
#include "platform/ui/mdi.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/tests/uitest.h"

namespace {

class CTestDocument : public CDocument {
 public:
  BOOL OnSaveDocument() override {
    ++saves;
    return CDocument::OnSaveDocument();
  }
  static int saves;
};
int CTestDocument::saves = 0;

class Mdi : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UiEnsureApp());
    frame_ = new wxFrame(nullptr, wxID_ANY, "mdi", wxPoint(10, 10), wxSize(500, 300));
    tabs_ = new wxAuiNotebook(frame_);
    client_ = std::make_unique<CMdiClient>(tabs_);
    for (CDocTemplate* t : {&actions_, &cases_}) client_->AddTemplate(t);
    frame_->Show();
    CTestDocument::saves = 0;
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    actions_.CloseAllDocuments();
    cases_.CloseAllDocuments();
    client_.reset();
    frame_->Destroy();
  }
  static wxWindow* NewView(CDocument*, wxWindow* parent) { return new wxPanel(parent); }
  // Answers every box with `answer` and counts them.
  void Answer(int answer) {
    SetMessageBoxAnswerer([this, answer](const MessageBoxRequest&) {
      ++boxes_;
      return answer;
    });
  }

  wxFrame* frame_ = nullptr;
  wxAuiNotebook* tabs_ = nullptr;
  std::unique_ptr<CMdiClient> client_;
  CDocTemplate actions_{380, [] { return new CTestDocument; }, &Mdi::NewView};
  CDocTemplate cases_{379, [] { return new CTestDocument; }, &Mdi::NewView};
  int boxes_ = 0;
};

TEST_F(Mdi, OneTabPerPathNameAndTheActiveDocumentFollowsTheSelection) {
  EXPECT_EQ(nullptr, client_->GetActiveDocument());
  CDocument* login = actions_.OpenDocument(L"42", L"Log in");
  CDocument* order = cases_.OpenDocument(L"7", L"Order");
  ASSERT_TRUE(login && order);
  EXPECT_EQ(order, client_->GetActiveDocument());
  EXPECT_EQ(login, actions_.OpenDocument(L"42", L"again"));  // found by its id, activated
  EXPECT_EQ(login, client_->GetActiveDocument());
  EXPECT_EQ(2u, tabs_->GetPageCount());
  EXPECT_EQ(&cases_, order->GetDocTemplate());
  login->SetTitle(L"Log in (new)");
  EXPECT_EQ("Log in (new)", tabs_->GetPageText(tabs_->GetPageIndex(login->GetView())));
}

TEST_F(Mdi, ClosingAModifiedDocumentAsksAndCancelKeepsIt) {
  CDocument* doc = actions_.OpenDocument(L"1", L"one");
  doc->SetModifiedFlag();
  Answer(IDCANCEL);
  EXPECT_FALSE(actions_.CloseDocument(doc, TRUE));
  EXPECT_EQ(doc, actions_.FindDocument(L"1"));
  EXPECT_FALSE(client_->SaveAllModified());

  Answer(IDYES);
  EXPECT_TRUE(actions_.CloseDocument(doc, TRUE));
  EXPECT_EQ(1, CTestDocument::saves);
  EXPECT_EQ(nullptr, actions_.FindDocument(L"1"));
  EXPECT_EQ(0u, tabs_->GetPageCount());
  EXPECT_EQ(3, boxes_);  // close, save-all, close again
}

TEST_F(Mdi, CloseAllAsksNothingAndAnUnmodifiedDocumentClosesQuietly) {
  Answer(IDCANCEL);
  actions_.OpenDocument(L"1", L"one")->SetModifiedFlag();
  actions_.OpenDocument(L"2", L"two");
  cases_.OpenDocument(L"3", L"three");
  EXPECT_TRUE(cases_.CloseDocument(cases_.FindDocument(L"3"), TRUE));
  actions_.CloseAllDocuments();
  EXPECT_EQ(0, boxes_);
  EXPECT_EQ(0u, tabs_->GetPageCount());
  EXPECT_TRUE(actions_.GetDocuments().empty());
}

}  // namespace
