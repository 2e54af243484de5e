#pragma once
// The active-screen pane of the main frame: the selected step's screen capture. The case and
// module trees are the explorer's (explorer/projectpane.h, explorer/modulepane.h).
#include <wx/panel.h>

#include <string>

class CObjectView;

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
