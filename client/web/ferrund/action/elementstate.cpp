// Element state checks and script clicks of the Internet Explorer road: short scripts that
// apply the usual enabled, editable and focusable rules in the element's page; whether it
// is shown is the WebDriver atom's answer, as for the web object proxies.
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/elementscript.h"
#include "client/web/webcommon/selenium/element.h"

namespace {

const wchar_t kEnabled[] =
    L"(function(){return function(e){"
    L"var controls = ['BUTTON','INPUT','OPTGROUP','OPTION','SELECT','TEXTAREA'];"
    L"var tag = e.tagName.toUpperCase(); if (controls.indexOf(tag) < 0) return true;"
    L"if (e.disabled) return false;"
    L"if ((tag == 'OPTION' || tag == 'OPTGROUP') && e.parentElement && e.parentElement.disabled) return false;"
    L"for (var f = e.closest('fieldset'); f; f = f.parentElement && f.parentElement.closest('fieldset')) {"
    L"  if (!f.disabled) continue; var legend = f.querySelector(':scope > legend');"
    L"  if (!legend || !legend.contains(e)) return false; }"
    L"return true;}})()";

const wchar_t kEditable[] =
    L"(function(){return function(e){"
    L"var tag = e.tagName.toUpperCase();"
    L"var types = ['text','search','tel','url','email','password','number','file','range'];"
    L"if (tag == 'TEXTAREA') return !e.readOnly;"
    L"if (tag == 'INPUT') return types.indexOf((e.type || 'text').toLowerCase()) >= 0 && !e.readOnly;"
    L"return e.isContentEditable;}})()";

const wchar_t kFocusable[] =
    L"(function(){return function(e){"
    L"var tags = ['A','AREA','BUTTON','INPUT','LABEL','SELECT','TEXTAREA'];"
    L"if (tags.indexOf(e.tagName.toUpperCase()) >= 0) return true;"
    L"if (e.hasAttribute('tabindex') && e.tabIndex >= 0) return true;"
    L"return e.isContentEditable && !e.readOnly;}})()";

const wchar_t kFocus[] = L"(function(){return function(e){e.focus();};})()";
const wchar_t kClick[] = L"(function(){return function(e){e.focus();e.click();};})()";

bool Check(IHTMLElement* element, const wchar_t* source, const VARIANT& extra, const wchar_t* failure) {
  CComVariant result;
  if (!RunElementScript(element, source, extra, &result)) {
    VL_LOG_INFO(failure);
    return false;
  }
  return result.vt == VT_BOOL && result.boolVal == VARIANT_TRUE;
}

}  // namespace

bool CActionCommon::IsDisplayed(IHTMLElement* element, bool ignoreOpacity) {
  VL_LOG_ENTER();
  return Element::IsDisplayed(element, ignoreOpacity);
}

bool CActionCommon::IsEnabled(IHTMLElement* element) {
  VL_LOG_ENTER();
  return Check(element, kEnabled, CComVariant(), L"Failed to determine is element enabled");
}

bool CActionCommon::IsEditable(IHTMLElement* element) {
  VL_LOG_ENTER();
  return Check(element, kEditable, CComVariant(), L"Failed to determine is element editable");
}

bool CActionCommon::IsFocusable(IHTMLElement* element) {
  VL_LOG_ENTER();
  return Check(element, kFocusable, CComVariant(), L"Failed to determine is element focusable");
}

bool CActionCommon::ScriptFocus(IHTMLElement* element) {
  VL_LOG_ENTER();
  if (RunElementScript(element, kFocus, CComVariant(), nullptr)) return true;
  VL_LOG_INFO(L"Failed to focus element");
  return false;
}

bool CActionCommon::ScriptClick(IHTMLElement* element) {
  VL_LOG_ENTER();
  if (RunElementScript(element, kClick, CComVariant(), nullptr)) return true;
  VL_LOG_INFO(L"Failed to click element");
  return false;
}

int CActionCommon::DomClick(IHTMLElement* element) { return element && SUCCEEDED(element->click()) ? 0 : 1; }
