#pragma once
// CObjectReplaceDlg: the "Running Error" dialog of a debug run whose element was not
// found (template 1003): the failure picture, the object's recorded picture (a double
// click shows the recorded page), "Cause Diagnosis" (IDOK) or "Stop Running" (IDCANCEL).
#include <memory>
#include <string>

#include "client/common/controls/colorstatic.h"
#include "client/common/imagestatic/imagestatic.h"
#include "platform/ui/dialogwx.h"

class CObjectData;

#define IDD_OBJECT_REPLACE 1003
#define IDC_FAILED_PICTURE 1023
#define IDC_ERROR_TEXT 1008
#define IDC_OBJECT_PICTURE 1018
#define IDC_REASONS 1024
#define IDC_CAUSE_DIAGNOSIS 1011

class CObjectReplaceDlg : public CDialog {
 public:
  CObjectReplaceDlg();
  ~CObjectReplaceDlg() override;
  void SetStepID(const std::wstring& stepId) { m_stepId = stepId; }
  // A null pointer is refused (logged) and nothing is stored.
  void SetObjectData(CObjectData* data);
  BOOL OnInitDialog() override;

  const std::wstring& GetBgImagePath() const { return m_bgImagePath; }
  // The reasons tip as the button shows it.
  void ShowReasons();
  static const wchar_t* ReasonsTitle();
  static std::wstring ReasonsText();

 private:
  class FailedPicture;
  // Owned by the window the steps' statuses go to, when there is one.
  void StayAboveRunner();
  std::wstring m_stepId;
  CObjectData* m_data = nullptr;
  std::unique_ptr<FailedPicture> m_failed;
  CColorStatic m_message;
  ImageStatic m_object;
  std::wstring m_bgImagePath;
};
