#include "client/web/webcommon/selenium/element.h"

#include "client/common/log/log.h"
#include "client/web/webcommon/selenium/script.h"
#include "platform/com/smartptr.h"

int Element::GetContainingDocument(bool, IHTMLElement* element, IHTMLDocument2** document) {
  VL_LOG_ENTER();
  if (!document) return Script::kNoDocument;
  *document = nullptr;
  CComPtr<IDispatch> owner;
  if (!element || FAILED(element->get_document(&owner)) || !owner) {
    VL_LOG_INFO("Unable to locate document property, call to IHTMLELement::get_document failed");
    return Script::kNoDocument;
  }
  if (FAILED(owner->QueryInterface(IID_OF(IHTMLDocument2), reinterpret_cast<void**>(document))) || !*document) {
    VL_LOG_INFO("Found document but it's not the expected type (IHTMLDocument2)");
    return Script::kNoDocument;
  }
  return 0;
}

namespace {

const wchar_t kIsDisplayedCall[] =
    L"(function() { return function(e, o) { var f = document.__vl_isDisplayed;"
    L" return typeof f === 'function' ? f(e, o) : 'missing'; }; })();";

}  // namespace

bool Element::InstallIsDisplayed(IHTMLDocument2* document) {
  auto run = [document](const std::wstring& source) {
    Script script(document, source, 0);
    const VARIANT& result = script.Result();
    return script.Execute() == Script::kSuccess && result.vt == VT_BOOL && result.boolVal == VARIANT_TRUE;
  };
  static const wchar_t installed[] =
      L"(function() { return function() { return typeof document.__vl_isDisplayed === 'function'; }; })();";
  static const std::wstring install =
      L"(function() { return function() { if (typeof document.__vl_isDisplayed !== 'function')"
      L" Object.defineProperty(document, '__vl_isDisplayed', {value: (" +
      IsDisplayedAtom() + L")}); return typeof document.__vl_isDisplayed === 'function'; }; })();";
  return run(installed) || run(install);
}

bool Element::IsDisplayed(IHTMLElement* element, bool ignoreOpacity) {
  CComPtr<IHTMLDocument2> document;
  GetContainingDocument(false, element, &document);
  for (int attempt = 0; attempt < 2; ++attempt) {
    Script script(document, kIsDisplayedCall, 2);
    script.AddArgument(element);
    script.AddArgument(ignoreOpacity);
    if (script.Execute() != Script::kSuccess) break;
    const VARIANT& result = script.Result();
    if (result.vt == VT_BOOL) return result.boolVal == VARIANT_TRUE;
    // The document has no atom yet (a new document): install it and ask again.
    if (attempt > 0 || !InstallIsDisplayed(document)) break;
  }
  VL_LOG_INFO("Failed to determine is element displayed");
  return false;
}
