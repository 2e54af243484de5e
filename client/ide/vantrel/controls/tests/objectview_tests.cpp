// The active-screen pane's picture view: a capture on white, and a missing file clears it.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include "client/ide/vantrel/controls/objectview.h"
#include "client/ide/vantrel/panes/panes.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {

std::string ColourAt(const std::string& png, int x, int y) {
  wxImage shot(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG);
  if (!shot.IsOk()) return "no screenshot";
  return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)).GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

TEST(ActiveScreenPane, ShowsTheCaptureScaledOnWhiteAndAMissingFileClearsIt) {
  ASSERT_TRUE(UiEnsureApp());
  auto* frame = new wxFrame(nullptr, wxID_ANY, "active screen", wxPoint(20, 20), wxDefaultSize, wxBORDER_NONE);
  frame->SetClientSize(300, 200);
  auto* pane = new CActiveScreenPane(frame);
  frame->Show();
  UiTestPump(200);

  // A red capture twice as wide as the pane: scaled to 300 x 75, centred, white above and below.
  const std::string capture = UiTestScreenshotPath("activescreen_capture");
  wxImage red(600, 150);
  red.SetRGB(wxRect(0, 0, 600, 150), 220, 0, 0);
  ASSERT_TRUE(red.SaveFile(wxString::FromUTF8(capture), wxBITMAP_TYPE_PNG));
  pane->ShowImage(capture);
  EXPECT_TRUE(pane->GetView()->HasImage());
  EXPECT_EQ(wxRect(0, 62, 300, 75), pane->GetView()->PictureRect(wxSize(300, 200)));
  UiTestPump(300);
  const std::string shown = UiTestScreenshotPath("vantrel_activescreen");
  ASSERT_TRUE(UiTestScreenshot(pane, shown));
  EXPECT_EQ("#DC0000", ColourAt(shown, 150, 100));
  EXPECT_EQ("#FFFFFF", ColourAt(shown, 150, 20));

  pane->ShowImage("/nonexistent/capture.png");
  EXPECT_FALSE(pane->GetView()->HasImage());
  UiTestPump(300);
  ASSERT_TRUE(UiTestScreenshot(pane, shown));
  EXPECT_EQ("#FFFFFF", ColourAt(shown, 150, 100));
  frame->Destroy();
}

}  // namespace
