#include "client/web/lumbrel/addstep/addstep.h"

#include "client/common/log/log.h"
#include "client/web/lumbrel/addstep/addframes.h"

namespace {

HRESULT RunFrame(CStepFrame& frame, std::wstring* objectXml, std::wstring* stepText) {
  const int result = frame.DoModal();
  if (result == -1) VL_LOG_ERROR("the add dialog " + std::to_string(frame.GetTemplateId()) + " cannot be shown");
  if (result != IDOK) return E_FAIL;
  *objectXml = frame.GetObjectXml();
  *stepText = frame.GetStepText();
  return S_OK;
}

}  // namespace

HRESULT RunAddOperationDialog(std::wstring* objectXml, std::wstring* stepText, wxWindow* owner) {
  if (!objectXml || !stepText) return E_POINTER;
  CAddOperationFrame frame(owner);
  return RunFrame(frame, objectXml, stepText);
}

HRESULT RunAddCheckPointDialog(std::wstring* objectXml, std::wstring* stepText, wxWindow* owner) {
  if (!objectXml || !stepText) return E_POINTER;
  CAddCheckFrameDlg frame(owner);
  return RunFrame(frame, objectXml, stepText);
}
