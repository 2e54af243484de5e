// The active-screen pane's picture view: a capture on white, and a missing file clears it.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include "client/ide/vantrel/controls/objectview.h"
#include "client/ide/vantrel/panes/panes.h"
#include "platform/input/testing/private_display.h"
#include "platform/ui/app.h"
#include "platform/ui/tests/uitest.h"

namespace {

std::string ColourAt(const std::string& png, int x, int y) {
  wxImage shot(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG);
  if (!shot.IsOk()) return "no screenshot";
  return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y))
      .GetAsString(wxC2S_HTML_SYNTAX)
      .ToStdString();
}

// The colour at (x, y) of the window once it shows `expected` (painting may lag under load),
// or the last colour seen after a few seconds.
std::string ColourOnScreen(wxWindow* window, int x, int y, const std::string& expected) {
  const std::string path = UiTestScreenshotPath("vantrel_activescreen");
  std::string seen;
  for (int attempt = 0; attempt < 20 && seen != expected; ++attempt) {
    if (attempt) UiTestPump(150);
    seen = UiTestScreenshot(window, path) ? ColourAt(path, x, y) : "no screenshot";
  }
  return seen;
}

TEST(ActiveScreenPane, ShowsTheCaptureScaledOnWhiteAndAMissingFileClearsIt) {
  static CPrivateDisplay display;  // reads screen pixels: no other test's window may cover them
  ASSERT_TRUE(display.ok());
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
  EXPECT_EQ("#DC0000", ColourOnScreen(pane, 150, 100, "#DC0000"));
  EXPECT_EQ("#FFFFFF", ColourOnScreen(pane, 150, 20, "#FFFFFF"));

  pane->ShowImage("/nonexistent/capture.png");
  EXPECT_FALSE(pane->GetView()->HasImage());
  EXPECT_EQ("#FFFFFF", ColourOnScreen(pane, 150, 100, "#FFFFFF"));
  frame->Destroy();
}

}  // namespace
