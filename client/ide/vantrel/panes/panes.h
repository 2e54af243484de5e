#pragma once
// The windows shown in the main frame's docking panes. The case and module trees fill theirs
// later; the active-screen pane shows the selected step's screen capture.
#include <wx/panel.h>

#include <string>

class CObjectView;

// Pane 18232: the project's cases.
class CProjectPane : public wxPanel {
 public:
  explicit CProjectPane(wxWindow* parent);
};

// Pane 18233: the project's modules.
class CModulePane : public wxPanel {
 public:
  explicit CModulePane(wxWindow* parent);
};

// Pane 18234: one picture view (control id 1001) filling the pane.
class CActiveScreenPane : public wxPanel {
 public:
  explicit CActiveScreenPane(wxWindow* parent);
  // The capture at `path`; an empty path or a missing file clears the pane.
  void ShowImage(const std::string& path);
  CObjectView* GetView() const { return m_view; }

 private:
  CObjectView* m_view;
};
