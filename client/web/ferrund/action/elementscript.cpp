#include "client/web/ferrund/action/elementscript.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/webcommon/selenium/script.h"
#include "client/web/webcommon/webcommon.h"

namespace {

BOOL RunIn(IHTMLDocument2* document, IHTMLElement* element, const wchar_t* source, const VARIANT* extras, ULONG count,
           VARIANT* result) {
  Script script(document, source, 1 + count);
  script.AddArgument(element);
  for (ULONG i = 0; i < count; ++i) script.AddArgument(extras[i]);
  if (script.Execute() != Script::kSuccess) return FALSE;
  if (result) VariantCopy(result, &script.Result());
  return TRUE;
}

BOOL Run(IHTMLElement* element, const wchar_t* source, const VARIANT* extras, ULONG count, VARIANT* result) {
  CComPtr<IHTMLDocument2> document;
  if (Element::GetContainingDocument(element, &document) != 0) return FALSE;
  if (RunIn(document, element, source, extras, count, result)) return TRUE;
  // A same-origin frame element reached from inside its frame belongs to the frame's
  // script context: its scripts run there.
  CComPtr<IHTMLDocument2> inner;
  if (CComQIPtr<IHTMLFrameBase2>(element)) CWebCommon().GetFrameDocument(element, &inner);
  if (inner && RunIn(inner, element, source, extras, count, result)) return TRUE;
  VL_LOG_INFO(L"the element script failed.");
  return FALSE;
}

}  // namespace

int Element::GetContainingDocument(IHTMLElement* element, IHTMLDocument2** document) {
  VL_LOG_TRACE(L"Entering Element::GetContainingDocument");
  *document = nullptr;
  if (!element) {
    VL_LOG_INFO(L"Unable to get IHTMLElement.");
    return 16;
  }
  CComPtr<IDispatch> dispatch;
  if (FAILED(element->get_document(&dispatch)) || !dispatch) {
    VL_LOG_INFO(L"Unable to locate document property, call to IHTMLELement::get_document failed");
    return 16;
  }
  if (FAILED(dispatch->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(document))) || !*document) {
    VL_LOG_INFO(L"Found document but it's not the expected type (IHTMLDocument2)");
    return 16;
  }
  return 0;
}

BOOL RunElementScript(IHTMLElement* element, const wchar_t* source, const VARIANT& extra, VARIANT* result) {
  return Run(element, source, &extra, extra.vt == VT_EMPTY ? 0 : 1, result);
}

BOOL RunElementScript(IHTMLElement* element, const wchar_t* source, const VARIANT& extra, const VARIANT& more,
                      VARIANT* result) {
  VARIANT extras[2] = {extra, more};
  return Run(element, source, extras, 2, result);
}

int ElementScriptNumber(IHTMLElement* element, const wchar_t* source, const VARIANT& extra) {
  CComVariant result;
  if (!RunElementScript(element, source, extra, &result)) return -1;
  if (FAILED(result.ChangeType(VT_I4))) return -1;
  return result.lVal;
}
