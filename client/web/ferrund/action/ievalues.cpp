// Values, list choices, events and real typing on an Internet Explorer element. The page
// work is done by short scripts; every text, index and event name reaches them as an
// argument.
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/elementscript.h"
#include "client/web/ferrund/action/keyboard.h"
#include "client/web/ferrund/action/sendinput.h"
#include "client/web/webcommon/webcapture.h"
#include "platform/base/systime.h"

namespace {

// fire(e, name): the DOM event of a handler name ("onKeyDown" -> "keydown"), initialised
// as its kind. Focus and blur are performed, not only announced, so the focus really moves;
// submit submits the element's form. A click comes after the focus, mousedown and mouseup a
// hand's click makes; mouse events happen at the element's centre, in the viewport of its
// own document (a frame's own). A page without EventTarget (a quirks-mode stand-in for the
// older modes) is given the same event.
#define VL_FIRE_FUNCTION                                                                               \
  L"var fire = function(e, name) {"                                                                    \
  L"  var type = /^on/i.test(name) ? name.substring(2).toLowerCase() : name.toLowerCase();"            \
  L"  if (name.toLowerCase() == 'onselectionchange') type = 'selectionchange';"                        \
  L"  var win = e.ownerDocument.defaultView, ev;"                                                      \
  L"  if (type == 'focus' || type == 'blur') { e[type](); return; }"                                   \
  L"  if (type == 'submit') {"                                                                         \
  L"    var form = e.tagName.toUpperCase() == 'FORM' ? e : e.form; if (form) form.submit(); return; }" \
  L"  var r = e.getBoundingClientRect(), x = r.left + r.width / 2, y = r.top + r.height / 2;"          \
  L"  var mouse = function(t) { return new win.MouseEvent(t, {bubbles: true, cancelable: true,"        \
  L"    view: win, clientX: x, clientY: y}); };"                                                       \
  L"  if (type == 'click') { e.dispatchEvent(new win.FocusEvent('focus', {bubbles: false}));"          \
  L"    e.dispatchEvent(mouse('mousedown')); e.dispatchEvent(mouse('mouseup')); }"                     \
  L"  if (/^key/.test(type)) ev = new win.KeyboardEvent(type, {bubbles: true, cancelable: true});"     \
  L"  else if (/^(click|dblclick|contextmenu|mouse)/.test(type)) ev = mouse(type);"                    \
  L"  else ev = new win.Event(type, {bubbles: true, cancelable: true});"                               \
  L"  e.dispatchEvent(ev); };"

const wchar_t kSetValue[] =
    L"(function(){return function(e, text){" VL_FIRE_FUNCTION
    L"var after = ['onkeydown','onkeypress','onkeyup','onchange','onblur'];"
    L"var tag = e.tagName.toUpperCase(), type = (e.type || '').toLowerCase();"
    L"if (tag == 'TEXTAREA') { fire(e, 'onSelect'); fire(e, 'onKeyPress'); e.value = text; }"
    L"else if (tag == 'INPUT' && type == 'file') { if (text !== '') return 3; e.value = '';"
    L"  after = ['onkeydown','onkeypress','onkeyup']; }"
    L"else if (tag == 'INPUT') { fire(e, 'onfocus'); e.value = text; }"
    L"else { e.innerText = text; after = ['onchange']; }"
    L"after.forEach(function(n){ fire(e, n); });"
    L"var now = ('value' in e && tag != 'LI' && tag != 'BUTTON') ? e.value : e.innerText;"
    L"return now === text ? 0 : 2;}})()";

const wchar_t kSelectByText[] =
    L"(function(){return function(e, text){" VL_FIRE_FUNCTION
    L"if (e.tagName.toUpperCase() != 'SELECT' || text === '') return 1;"
    L"var old = e.selectedIndex;"
    L"for (var i = 0; i < e.options.length; ++i) if (e.options[i].text === text) {"
    L"  e.options[i].selected = true; fire(e, 'onchange'); return 0; }"
    L"e.selectedIndex = old; return 1;}})()";

// selectedIndex outside -1 .. length-1 is refused, as the browser this stands for does.
const wchar_t kSelectByIndex[] =
    L"(function(){return function(e, index){" VL_FIRE_FUNCTION
    L"if (e.tagName.toUpperCase() != 'SELECT' || index < -1 || index >= e.options.length) return 1;"
    L"e.selectedIndex = index; fire(e, 'onchange'); return 0;}})()";

// byIndex: the entry at index, else the first with the text; only in a multiple list.
const wchar_t kChangeSelection[] =
    L"(function(){return function(e, key, select){" VL_FIRE_FUNCTION
    L"if (e.tagName.toUpperCase() != 'SELECT') return 1;"
    L"if (typeof key == 'number') {"
    L"  if (!e.multiple) return 0;"
    L"  if (key < 0 || key >= e.options.length) return -2147446768;"
    L"  e.options[key].selected = select; fire(e, 'onchange'); return 0; }"
    L"if (key === '' || !e.multiple) return 1;"
    L"for (var i = 0; i < e.options.length; ++i) if (e.options[i].text === key) {"
    L"  e.options[i].selected = select; return 0; }"
    L"return 0;}})()";

const wchar_t kFire[] = L"(function(){return function(e, name){" VL_FIRE_FUNCTION L"fire(e, name); return 0;}})()";

const wchar_t kClear[] =
    L"(function(){return function(e){var tag = e.tagName.toUpperCase();"
    L"if (tag == 'INPUT' || tag == 'TEXTAREA') { e.value = ''; return 0; }"
    L"if (e.isContentEditable) { e.textContent = ''; return 0; } return 1;}})()";

const wchar_t kTypedValue[] =
    L"(function(){return function(e){var tag = e.tagName.toUpperCase();"
    L"return (tag == 'INPUT' || tag == 'TEXTAREA') ? e.value : e.innerText;}})()";

BOOL TypedValue(IHTMLElement* element, std::wstring* value) {
  CComVariant result;
  if (!RunElementScript(element, kTypedValue, CComVariant(), &result) || result.vt != VT_BSTR) return FALSE;
  *value = result.bstrVal ? result.bstrVal : L"";
  return TRUE;
}

// How much of a text the log may show: its length only.
std::wstring Masked(const std::wstring& text) { return L"(" + std::to_wstring(text.size()) + L" characters)"; }

}  // namespace

int CActionCommon::SetElementValue(IHTMLElement* element, const std::wstring& text) {
  VL_LOG_ENTER();
  if (!element) return 1;
  int result = ElementScriptNumber(element, kSetValue, CComVariant(text.c_str()));
  if (result == 3) {
    // A file input takes a file only as the user's choice, which the browser makes.
    if (FAILED(VlSetFileInputFiles(element, {text}))) {
      VL_LOG_ERROR(L"the file cannot be chosen: " + Masked(text));
      return 1;
    }
    for (const wchar_t* name : {L"onkeydown", L"onkeypress", L"onkeyup"}) FireNamedEvent(element, name);
    result = 0;
  }
  if (result == 2) VL_LOG_INFO(L"the page rewrote the value that was set " + Masked(text) + L".");
  if (result < 0) VL_LOG_ERROR(L"setAttribute Failed.");
  return result == 2 ? 0 : result;
}

int CActionCommon::SelectByText(IHTMLElement* element, const std::wstring& text) {
  VL_LOG_ENTER();
  return ElementScriptNumber(element, kSelectByText, CComVariant(text.c_str())) == 0 ? 0 : 1;
}

int CActionCommon::SelectByIndex(IHTMLElement* element, int index) {
  VL_LOG_ENTER();
  return ElementScriptNumber(element, kSelectByIndex, CComVariant(static_cast<LONG>(index))) == 0 ? 0 : 1;
}

int CActionCommon::ChangeSelection(IHTMLElement* element, int index, const std::wstring& text, bool byIndex,
                                   bool select) {
  VL_LOG_ENTER();
  CComVariant key = byIndex ? CComVariant(static_cast<LONG>(index)) : CComVariant(text.c_str());
  CComVariant result;
  if (!RunElementScript(element, kChangeSelection, key, CComVariant(select), &result) ||
      FAILED(result.ChangeType(VT_I4)))
    return 1;
  return result.lVal;
}

int CActionCommon::FireNamedEvent(IHTMLElement* element, const std::wstring& name) {
  VL_LOG_ENTER();
  if (name.empty()) return 1;
  return ElementScriptNumber(element, kFire, CComVariant(name.c_str())) == 0 ? 0 : 1;
}

BOOL CActionCommon::ClearValue(IHTMLElement* element) {
  return ElementScriptNumber(element, kClear, CComVariant()) == 0;
}

BOOL CActionCommon::SysSimuKeyInput(IHTMLElement* element, const std::wstring& text) {
  VL_LOG_ENTER();
  if (IsDisplayed(element, true) && IsEnabled(element)) VL_LOG_INFO(L"Element IsInteractable TRUE");
  if (IsEditable(element)) VL_LOG_INFO(L"Element IsEditable TRUE");
  if (IsFocusable(element)) VL_LOG_INFO(L"Element IsFocusable TRUE");
  CComPtr<IWebBrowser2> browser;
  if (FAILED(GetEleIBrowser(element, &browser)) || !browser) return FALSE;
  HWND content = GetContentWindowHandle(browser);
  if (!content) {
    VL_LOG_ERROR(L"the page has no content window: nothing is typed.");
    return FALSE;
  }
  TurnOffCapsLock();
  std::wstring old;
  TypedValue(element, &old);
  VL_LOG_DEBUG(L"we will input :" + Masked(text) + L" old value: " + Masked(old));
  for (int round = 1; round <= 3; ++round) {
    CSendInput::SetFocusToWnd(content);
    if (!CSendInput::SendText(content, text, round)) return FALSE;
    std::wstring typed;
    if (!TypedValue(element, &typed)) return FALSE;
    const bool equal = typed == text;
    VL_LOG_INFO(L"check if inputkeys value:" + Masked(text) + L" equal input param :" + Masked(typed) +
                (equal ? L" yes" : L" no"));
    if (equal) return TRUE;
    if (round == 3) break;
    // Emptied between rounds, whatever kind of field, so a half-typed round never stays.
    ClearValue(element);
    ScriptClick(element);
    Sleep(1000);
  }
  VL_LOG_INFO(L"input times exceed three.");
  return FALSE;
}
