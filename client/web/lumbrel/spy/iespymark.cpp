#include "client/web/lumbrel/spy/iespymark.h"

#include "client/common/text/textutil.h"
#include "client/web/ferrund/diagnosis/iepick.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/mshtml/mshtml.h"

void CIESpyMark::Mark(HWND content, POINT client) {
  CComPtr<IHTMLElement> element;
  if (!IEElementAtPoint(content, client, &element) || !element) return;
  CComBSTR tag;
  element->get_tagName(&tag);
  if (!tag || EqualsIgnoringCase(tag.m_str, L"HTML") || EqualsIgnoringCase(tag.m_str, L"BODY")) return;
  if (m_mark.IsMarked() && CWebCommon().IsDispatchEqual(element, m_mark.Element())) return;
  m_mark.Mark(element, L"background-color:aqua");
}
