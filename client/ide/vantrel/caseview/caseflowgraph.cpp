#include "client/ide/vantrel/caseview/caseflowgraph.h"

#include "client/common/log/log.h"
#include "client/ide/vantrel/caseview/caseflow.h"

CCaseFlowGraphControl::CCaseFlowGraphControl(CCaseFlow* pane, int id)
    : CXTPFlowGraphControl(pane, id), m_pane(pane), m_storeTimer(this) {
  Bind(wxEVT_TIMER, &CCaseFlowGraphControl::OnStoreTimer, this);
}

CCaseFlowGraphControl::~CCaseFlowGraphControl() {
  VL_LOG_ENTER();
  m_storeTimer.Stop();
}

void CCaseFlowGraphControl::OnGraphClick(const wxPoint& point) {
  if (HitTest(point)) m_pane->OnGraphSelected();
}

void CCaseFlowGraphControl::OnGraphRightClick(const wxPoint& point) { m_pane->ShowNodeMenu(point); }

void CCaseFlowGraphControl::OnGraphDoubleClick(const wxPoint& point) { m_pane->OnNodeDoubleClick(point); }

void CCaseFlowGraphControl::OnGraphDragEnd() {
  m_pane->OnGraphSelected();
  m_storeTimer.StartOnce(kStoreDelayMs);
}

void CCaseFlowGraphControl::OnGraphDeleteKey() { m_pane->ExecuteCommand(CCaseFlow::kDeleteNodes); }

void CCaseFlowGraphControl::OnStoreTimer(wxTimerEvent&) {
  m_storeTimer.Stop();
  m_pane->StoreAllNodes();
}
