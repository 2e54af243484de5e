#include "client/win/mestrel/action/commonfunc.h"

#include <unistd.h>

#include <chrono>
#include <cwchar>

#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/win/mestrel/data/testobjectdata.h"
#include "client/win/mestrel/find/objectfinder.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "client/win/mestrel/report/resultcom.h"
#include "platform/input/input.h"
#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

namespace {

constexpr int kRetryMs = 500;
constexpr int kDefaultWaitSeconds = 10;

void Pause(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

int WaitSeconds() {
  const int configured = CRunConfig::GetInstance()->GetSyncTimeOut();
  if (configured < 0) return 1;
  return configured == 0 ? kDefaultWaitSeconds : configured;
}

// The command a control's parent receives from it.
void NotifyParent(HWND wnd, WORD code) {
  SendMessage(GetParent(wnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(wnd), code), reinterpret_cast<LPARAM>(wnd));
}

void LeftClickAt(HWND wnd, LONG x, LONG y) {
  RECT rect = {};
  GetWindowRect(wnd, &rect);
  const int px = x || y ? rect.left + x : (rect.left + rect.right) / 2;
  const int py = x || y ? rect.top + y : (rect.top + rect.bottom) / 2;
  SetCursorPos(px, py);
  Pause(100);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

// GET_INPUT_VALUE: TRUE with the value when the service answered with code 0 and a value.
BOOL GetInputValue(long inputType, long inputSource, std::wstring* text) {
  std::wstring reply;
  CServerReply parsed;
  int code = 0;
  const std::wstring request =
      MakeServerRequest("GET_INPUT_VALUE",
                        CJsonObjectText().AddNumberText("input_type", inputType).AddNumberText("input_from", inputSource));
  if (!CInterfManager::GetInstance()->PostData(request, reply) || !parsed.Parse(reply) || !parsed.ReadCode(&code) ||
      code != 0) {
    VL_LOG_ERROR(L"the service gave no input value (type " + std::to_wstring(inputType) + L", source " +
                 std::to_wstring(inputSource) + L").");
    return FALSE;
  }
  const Json::Value& body = parsed.GetBody();
  if (!body.isObject() || !(body["value"].isString() || body["value"].isIntegral())) {
    VL_LOG_ERROR(L"the service's input value reply has no value.");
    return FALSE;
  }
  *text = JsonValueText(body["value"]);
  return TRUE;
}

// An integer item of Select: FALSE for any other type.
bool IntegerOf(const VARIANT& v, long long* value) {
  switch (v.vt) {
    case VT_I1: *value = v.cVal; return true;
    case VT_I2: *value = v.iVal; return true;
    case VT_I4: *value = v.lVal; return true;
    case VT_INT: *value = v.intVal; return true;
    case VT_I8: *value = v.llVal; return true;
    case VT_UI1: *value = v.bVal; return true;
    case VT_UI2: *value = v.uiVal; return true;
    case VT_UI4: *value = v.ulVal; return true;
    case VT_UINT: *value = v.uintVal; return true;
    case VT_UI8: *value = static_cast<long long>(v.ullVal); return true;
    default: return false;
  }
}

}  // namespace

namespace CommonFunc {

HRESULT FindWindowOf(const CTestObjectData* data, HWND* wnd, bool wait) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait ? WaitSeconds() : 0);
  for (;;) {
    HWND found = nullptr;
    HRESULT hr = CObjectFinder::GetOsprel(data, &found);
    if (SUCCEEDED(hr) && found) {
      *wnd = found;
      return S_OK;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (FAILED(hr)) return hr;
      VL_LOG_ERROR(L"the " + data->GetType() + L" object is not in its window.");
      return data->Kind().notFound;
    }
    Pause(kRetryMs);
  }
}

HRESULT SimuClick(const CTestObjectData* data, LONG x, LONG y) {
  VL_LOG_TRACE(L"Entering CommonFunc::SimuClick");
  HWND wnd = nullptr;
  HRESULT hr = FindWindowOf(data, &wnd, true);
  if (FAILED(hr)) return hr;
  data->SetStepStatus(STEP_DONE);
  ActivateTopWindow(wnd);
  if (data->GetType() == L"WinButton") {
    NotifyParent(wnd, BN_CLICKED);
  } else {
    LeftClickAt(wnd, x, y);
  }
  return S_OK;
}

HRESULT ToString(const CTestObjectData* data, std::wstring* text) {
  *text = data->GetName() + L" " + data->GetType();
  for (const CTestObjectData* step = data; step; step = step->GetParent().get()) step->SetStepStatus(STEP_READ);
  return S_OK;
}

HRESULT Activate(const CTestObjectData* data) {
  HWND wnd = nullptr;
  HRESULT hr = FindWindowOf(data, &wnd, false);
  if (FAILED(hr)) return hr;
  ActivateTopWindow(wnd);
  return S_OK;
}

HRESULT SetEditText(const CTestObjectData* data, BSTR input1, BSTR input2) {
  HWND wnd = nullptr;
  HWND found = nullptr;
  HRESULT hr = CObjectFinder::GetOsprel(data, &found);
  if (FAILED(hr)) return hr == VLE_WINDOW_NOT_FOUND || hr == VLE_DIALOG_NOT_FOUND ? hr : data->Kind().notFound;
  if (!found) {
    data->SetStepStatus(STEP_NOT_FOUND);
    return data->Kind().notFound;
  }
  wnd = found;
  data->SetStepStatus(STEP_DONE);
  ActivateTopWindow(wnd);
  std::wstring text;
  if (input1 && !input2) {
    text.assign(input1, SysStringLen(input1));
  } else {
    const long type = input1 ? std::wcstol(input1, nullptr, 10) : -1;
    const long source = input1 ? std::wcstol(input2, nullptr, 10) : -1;
    if (!GetInputValue(type, source, &text)) return VLE_RUNTIME;
  }
  VL_LOG_INFO(L"WinEdit Set: " + std::to_wstring(text.size()) + L" characters.");
  SendMessage(wnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  NotifyParent(wnd, EN_CHANGE);
  return S_OK;
}

HRESULT SetChecked(const CTestObjectData* data, bool checked) {
  HWND wnd = nullptr;
  HRESULT hr = FindWindowOf(data, &wnd, false);
  if (FAILED(hr)) return hr;
  ActivateTopWindow(wnd);
  const LRESULT wanted = checked ? BST_CHECKED : BST_UNCHECKED;
  // A click cannot clear a radio button (choosing another one of its group does).
  if (!checked && data->GetType() == L"WinRadioButton") SendMessage(wnd, BM_SETCHECK, BST_UNCHECKED, 0);
  // A third state goes to unchecked first, as a user's clicks would.
  for (int clicks = 0; clicks < 2 && SendMessage(wnd, BM_GETCHECK, 0, 0) != wanted; ++clicks)
    NotifyParent(wnd, BN_CLICKED);
  if (SendMessage(wnd, BM_GETCHECK, 0, 0) != wanted) {
    VL_LOG_ERROR(L"the check box did not take its state.");
    return VLE_RUNTIME;
  }
  return S_OK;
}

HRESULT SelectItem(const CTestObjectData* data, const VARIANT& item) {
  long long number = 0;
  const bool byNumber = IntegerOf(item, &number);
  if (!byNumber && item.vt != VT_BSTR) {
    VL_LOG_ERROR(L"Select takes an item's number or text.");
    return VLE_BAD_INPUT;
  }
  HWND wnd = nullptr;
  HRESULT hr = FindWindowOf(data, &wnd, false);
  if (FAILED(hr)) return hr;
  ActivateTopWindow(wnd);
  LRESULT index = CB_ERR;
  if (byNumber) {
    if (number < -1 || number > 0x7FFFFFFF) return VLE_BAD_INPUT;
    index = static_cast<LRESULT>(number);
  } else {
    const std::wstring text(item.bstrVal ? item.bstrVal : L"", item.bstrVal ? SysStringLen(item.bstrVal) : 0);
    index = SendMessage(wnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index == CB_ERR)
      index = SendMessage(wnd, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index == CB_ERR) {
      VL_LOG_ERROR(L"the combo box has no item " + text);
      return VLE_BAD_INPUT;
    }
  }
  if (SendMessage(wnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == CB_ERR && index != -1) {
    VL_LOG_ERROR(L"the combo box has no item " + std::to_wstring(index));
    return VLE_BAD_INPUT;
  }
  NotifyParent(wnd, CBN_SELCHANGE);
  return S_OK;
}

}  // namespace CommonFunc
