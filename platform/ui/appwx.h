#pragma once
// For programs with their own wx application class (includes wxWidgets).
#include <wx/app.h>

// Call from the program's OnInit: picture handlers, the compact look that dialog
// templates need, and the message-system tie of the GUI thread.
void UiOnAppStarted();

// A program's application base that does the above.
class CVlApp : public wxApp {
 public:
  bool OnInit() override {
    UiOnAppStarted();
    return true;
  }
  // Names the type of an exception that escaped an event handler before the program ends.
  void OnUnhandledException() override;
};
