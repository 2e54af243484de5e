#include "client/web/ferrund/action/elementscript.h"

#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/webcommon/selenium/element.h"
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
  if (Element::GetContainingDocument(false, element, &document) != 0) return FALSE;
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
