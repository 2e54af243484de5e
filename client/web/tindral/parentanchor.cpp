#include "client/web/tindral/parentanchor.h"

#include "platform/com/smartptr.h"

BOOL GetParentAnchor(IHTMLElement* element, IHTMLElement** anchor) {
  if (!anchor) return FALSE;
  *anchor = nullptr;
  if (!element) return FALSE;
  CComPtr<IHTMLElement> current;
  if (FAILED(element->get_parentElement(&current))) return FALSE;
  while (current) {
    if (CComQIPtr<IHTMLAnchorElement>(current)) {
      *anchor = current.Detach();
      return TRUE;
    }
    CComPtr<IHTMLElement> parent;
    if (FAILED(current->get_parentElement(&parent))) return FALSE;
    current = parent;
  }
  return FALSE;
}
