#include "client/common/report/openpage.h"

#include "client/common/report/reportcommon.h"
#include "platform/ui/msgbox.h"

BOOL OpenPageOrTell(HWND owner, const std::wstring& address) {
  std::wstring failure;
  const int opened = CReportCommon::OpenReport(address, SW_SHOWNORMAL, &failure);
  if (opened > 32) return TRUE;
  // An address that is not on the web is never opened, and only logged: a page's link to a
  // file is no failure to tell about.
  if (opened == CReportCommon::kRefusedAddress) return FALSE;
  MessageBox(owner, L"网页无法在浏览器中打开：\n" + address + L"\n\n" + failure, L"提示", MB_OK | MB_ICONERROR);
  return FALSE;
}
