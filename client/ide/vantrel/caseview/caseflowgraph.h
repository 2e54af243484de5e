#pragma once
// CCaseFlowGraphControl: the flow graph of one test flow. Ties the kit's editing to its pane:
// a click or drag takes the case's selection, the Delete key deletes the selection, and 200 ms
// after the last drag every node's place and colour is stored (a drag within that time
// re-arms the timer, so one store follows the last drag).
#include <wx/timer.h>

#include "platform/ui/flowgraph.h"

class CCaseFlow;

class CCaseFlowGraphControl : public CXTPFlowGraphControl {
 public:
  static constexpr int kStoreDelayMs = 200;
  CCaseFlowGraphControl(CCaseFlow* pane, int id);
  ~CCaseFlowGraphControl() override;
  bool IsStorePending() const { return m_storeTimer.IsRunning(); }

 protected:
  void OnGraphClick(const wxPoint& point) override;
  void OnGraphRightClick(const wxPoint& point) override;
  void OnGraphDoubleClick(const wxPoint& point) override;
  void OnGraphDragEnd() override;
  void OnGraphDeleteKey() override;

 private:
  void OnStoreTimer(wxTimerEvent& event);

  CCaseFlow* m_pane;
  wxTimer m_storeTimer;
};
