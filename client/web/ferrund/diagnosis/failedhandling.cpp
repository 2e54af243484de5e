#include "client/web/ferrund/diagnosis/failedhandling.h"

#include "client/common/config/config.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "client/web/ferrund/data/objectdata.h"
#include "client/web/ferrund/diagnosis/diagnosispage.h"
#include "client/web/ferrund/diagnosis/diagnosissheet.h"
#include "client/web/ferrund/diagnosis/diagnosisxml.h"
#include "client/web/ferrund/diagnosis/objectreplacedlg.h"
#include "client/web/ferrund/diagnosis/strategypage.h"
#include "platform/ui/app.h"
#include "platform/ui/msgbox.h"

namespace {

// The run hook stays stopped while the wizard is open and runs again however it ends.
class RunHookPause {
 public:
  RunHookPause() { FerrundApp().StopRunHook(); }
  ~RunHookPause() { FerrundApp().StartRunHook(); }
};

// Asks the tester and sends the repaired description; TRUE when the service took it, with
// the wizard's results in `sheet`.
BOOL Diagnose(CObjectData* data, CDiagnosisPointSheet& sheet) {
  VL_LOG_ENTER_AS(L"CFindCommon::FailedHandling");
  if (!data || CConfig::GetInstance()->GetErrorHandlingMode() != EErrorHandling::Debug) return FALSE;
  VL_LOG_INFO(L"current run type is DEBUG ,so if error occurs ,we will solve problem");
  if (IsUnattended() || !UiHasDisplay() || !UiEnsureApp()) {
    VL_LOG_WARN(L"the object was not found and nobody can be asked: the run goes on without it.");
    return FALSE;
  }
  const std::wstring nodeId = data->GetNodeID();
  const std::wstring stepId = data->GetStepID();
  {
    CObjectReplaceDlg dialog;
    dialog.SetStepID(stepId);
    dialog.SetObjectData(data);
    if (dialog.DoModal() != IDOK) return FALSE;
  }
  RunHookPause pause;
  std::wstring stepXml, objectXml;
  CActionCommon::GetStepXML(stepId, stepXml);
  VL_LOG_INFO(L"the step xml is :");
  VL_LOG_INFO(MaskPasswordValues(stepXml));
  data->GetXml(objectXml);
  VL_LOG_INFO(L"the object xml is :");
  VL_LOG_INFO(MaskPasswordValues(objectXml));

  CPropertyPageDiagnosis diagnosis;
  CPropertyPageStrategy strategy;
  diagnosis.SetNodeID(nodeId);
  diagnosis.SetStepID(stepId);
  diagnosis.SetStepXml(stepXml);
  diagnosis.SetObjectXml(objectXml);
  strategy.SetNodeID(nodeId);
  strategy.SetStepID(stepId);
  strategy.SetStepXml(stepXml);
  strategy.SetObjectXml(objectXml);
  sheet.AddPage(&diagnosis);
  sheet.AddPage(&strategy);
  sheet.SetWizardMode();
  // The pictures of a pick that goes nowhere are not kept.
  auto dropPictures = [&diagnosis] {
    DeleteCapture(diagnosis.GetImagePath());
    DeleteCapture(diagnosis.GetBgImagePath());
  };
  if (sheet.DoModal() != ID_WIZFINISH) {
    dropPictures();
    VL_LOG_INFO(L"user abandons problem solving.");
    CResultCommon::SetObjectFailedAhead(data);
    return FALSE;
  }
  VL_LOG_INFO(L"the problem object new xml is :");
  VL_LOG_INFO(MaskPasswordValues(sheet.GetStepXml()));
  if (!CActionCommon::UpdateObjectXml(stepId, sheet.GetStepXml(), sheet.GetScript(), sheet.GetImagePath(),
                                      sheet.GetBgImagePath())) {
    dropPictures();
    VL_LOG_ERROR(L"update the object xml and script faild.");
    CResultCommon::SetObjectFailedAhead(data);
    return FALSE;
  }
  VL_LOG_INFO(L"update the object xml and script succeed.");
  return TRUE;
}

}  // namespace

HRESULT DiagnoseChromeObject(CObjectData* data, std::wstring& layers) {
  CDiagnosisPointSheet sheet;
  layers.clear();
  if (!Diagnose(data, sheet)) return E_OBJECT_NOT_FOUND;
  layers = sheet.GetChromeLayers();
  return S_OK;
}

HRESULT DiagnoseIEObject(CObjectData* data, IDispatch** element, HWND* window) {
  CDiagnosisPointSheet sheet;
  *element = nullptr;
  *window = nullptr;
  if (!Diagnose(data, sheet) || !sheet.GetIEElement()) return E_OBJECT_NOT_FOUND;
  *element = sheet.GetIEElement();
  (*element)->AddRef();
  *window = sheet.GetIEServerWnd();
  return S_OK;
}
