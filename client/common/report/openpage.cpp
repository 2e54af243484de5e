#include "client/common/report/openpage.h"

#include "client/common/report/reportcommon.h"
#include "platform/ui/msgbox.h"

BOOL OpenPageOrTell(HWND owner, const std::wstring& address) {
  std::wstring failure;
  if (CReportCommon::OpenReport(address, SW_SHOWNORMAL, &failure) > 32) return TRUE;
  MessageBox(owner, L"网页无法在浏览器中打开：\n" + address + L"\n\n" + failure, L"提示", MB_OK | MB_ICONERROR);
  return FALSE;
}
