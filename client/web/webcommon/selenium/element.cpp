#include "client/web/webcommon/selenium/element.h"

#include "client/common/log/log.h"
#include "client/web/webcommon/selenium/script.h"
#include "platform/com/smartptr.h"

int Element::GetContainingDocument(bool, IHTMLElement* element, IHTMLDocument2** document) {
  VL_LOG_TRACE("Entering Element::GetContainingDocument");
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

bool Element::IsDisplayed(IHTMLElement* element, bool ignoreOpacity) {
  static const std::wstring source = L"(function() { return (" + IsDisplayedAtom() + L")})();";
  CComPtr<IHTMLDocument2> document;
  GetContainingDocument(false, element, &document);
  Script script(document, source, 2);
  script.AddArgument(element);
  script.AddArgument(ignoreOpacity);
  if (script.Execute() != Script::kSuccess) {
    VL_LOG_INFO("Failed to determine is element displayed");
    return false;
  }
  const VARIANT& result = script.Result();
  return result.vt == VT_BOOL && result.boolVal == VARIANT_TRUE;
}
