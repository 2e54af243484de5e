#include "client/ide/vantrel/stepparams/outputparamsdlg.h"

#include "client/common/controls/vlcombobox.h"
#include "client/common/log/log.h"

namespace {
const int kNoOutput = 1;
}

COutputParamsDlg::COutputParamsDlg() : CParamPage(18104, "outputparamsdlg.cpp") {}

BOOL COutputParamsDlg::OnInitDialog() {
  CParamPage::OnInitDialog();
  OnCommand(kColumnRadio, [this] { EnableControl(kColumnList, true); });
  OnCommand(kSave, [this] { Save(); });
  OnCommand(kIdentSettings, [this] { OpenIdentSettings(); });
  SetChecked(kColumnRadio, true);
  return TRUE;
}

BOOL COutputParamsDlg::SetFlow(const std::wstring& flowId) {
  m_flowId = flowId;
  return FillColumnList(flowId, -1, false);
}

BOOL COutputParamsDlg::LoadStep(const std::wstring& nodeId, StepData* step) {
  m_nodeId = nodeId;
  m_step = step;
  EnableSave(false);
  // Start state: output into the column, none chosen.
  SetChecked(kColumnRadio, true);
  EnableControl(kColumnList, true);
  CVLComboBox* columns = Combo(kColumnList);
  if (columns) columns->SetSelection(wxNOT_FOUND);
  if (!step) return FALSE;
  SOutputConfig config;
  SStepReply reply = GetStepOutputConfig(m_nodeId, step->stepId, &config);
  if (!reply.Ok()) {
    LogFailure(L"the output settings of the step", reply);
    return FALSE;
  }
  if (config.type == kNoOutput) {
    SetChecked(kColumnRadio, false);
    EnableControl(kColumnList, false);
  } else if (config.type == -1 || config.type == 0) {
    // The column of exactly that name, compared without regard to case.
    for (unsigned i = 0; columns && i < columns->GetCount(); ++i) {
      if (columns->GetString(i).IsSameAs(config.name, false)) {
        columns->SetSelection(i);
        break;
      }
    }
  } else {
    VL_LOG_WARN(L"the output settings name an unknown type " + std::to_wstring(config.type));
  }
  EnableSave(true);
  return TRUE;
}

void COutputParamsDlg::Save() {
  if (!m_step) return;
  int type = -1;
  std::wstring key;
  if (IsChecked(kColumnRadio)) {
    type = 0;
    if (CVLComboBox* columns = Combo(kColumnList); columns && columns->GetSelection() != wxNOT_FOUND)
      key = columns->GetString(columns->GetSelection()).ToStdWstring();
  }
  ReportSave(UpdateStepOutputConfig(m_nodeId, m_step->stepId, type, key));
}
