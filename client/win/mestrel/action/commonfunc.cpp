#include "client/win/mestrel/action/commonfunc.h"

#include <unistd.h>

#include <chrono>
#include <cwchar>

#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/log/log.h"
#include "client/common/text/hashmap.h"
#include "client/common/text/textutil.h"
#include "client/win/mestrel/data/propertylist.h"
#include "client/win/mestrel/data/testobjectdata.h"
#include "client/win/mestrel/find/objectfinder.h"
#include "client/win/mestrel/objects/properties.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "client/win/mestrel/report/resultcom.h"
#include "client/win/osprel/istandardwindows.h"
#include "platform/com/cocreate.h"
#include "platform/com/smartptr.h"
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

// Puts the cursor on (x, y) of the window's client area (both 0: its middle).
void PlaceCursor(HWND wnd, LONG x, LONG y) {
  RECT client = {};
  GetClientRect(wnd, &client);
  POINT at = {0, 0};
  ClientToScreen(wnd, &at);
  if (x == 0 && y == 0) {
    x = (client.right - client.left) / 2;
    y = (client.bottom - client.top) / 2;
  }
  SetCursorPos(at.x + x, at.y + y);
}

void Press(DWORD down, DWORD up, int times) {
  for (int i = 0; i < times; ++i) {
    mouse_event(down, 0, 0, 0, 0);
    mouse_event(up, 0, 0, 0, 0);
  }
}

// Presses a mouse button `times` times at (x, y) of the window (both 0: its middle).
void PressAt(HWND wnd, LONG x, LONG y, DWORD down, DWORD up, int times) {
  PlaceCursor(wnd, x, y);
  Pause(100);
  Press(down, up, times);
}

// Click's input: the cursor on the point, a second for the user's eye, the command a button's
// parent gets (other kinds: a real left click), then up to a second for a dialog the click
// closes (an alert's OK) to go. Logs whether the parent is still there.
void SendClickCommand(HWND wnd, LONG x, LONG y, bool command) {
  PlaceCursor(wnd, x, y);
  Pause(1000);
  if (IsWindow(wnd)) {  // a control gone meanwhile gets nothing
    if (command)
      NotifyParent(wnd, BN_CLICKED);
    else
      Press(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1);
  }
  for (int polls = 20; polls > 0 && IsWindow(GetParent(wnd)); --polls) Pause(50);
  HWND parent = GetParent(wnd);
  wchar_t line[96];
  swprintf(line, 96, L"IsWindow() for alert handle %0x %ls", static_cast<unsigned>(HandleToLong(parent)),
           IsWindow(parent) ? L"true" : L"false");
  VL_LOG_WARN(line);
}

// The Windows object server by its registration, for one call.
HRESULT CreateWindowsServer(IStandardWindows** server) {
  HRESULT hr = CoCreateInstance(CLSID_StandardWindows, nullptr, CLSCTX_ALL, IID_OF(IStandardWindows),
                                reinterpret_cast<void**>(server));
  if (FAILED(hr)) VL_LOG_ERROR(L"the Windows object server cannot be created.");
  return hr;
}

// A run-time value of the window: S_OK with the text (the server's failure otherwise).
HRESULT ReadAttribute(IStandardWindows* server, HWND wnd, const std::wstring& name, std::wstring* value) {
  CComBSTR text;
  CComBSTR property(name.c_str());
  HRESULT hr = server->GetObjectAttr(HandleToLong(wnd), property, &text);
  if (FAILED(hr)) return hr;
  value->assign(text.m_str ? text.m_str : L"", text.Length());
  return S_OK;
}

// Status 2 for the object and each of its containers, the object first.
void ReportReadUpTheChain(const CTestObjectData* data) {
  for (const CTestObjectData* step = data; step; step = step->GetParent().get())
    step->SetStepStatus(EStepStatus::Passed);
}

std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

// The description's properties; 0x80009001 when it cannot be read or holds none.
HRESULT ReadDescriptionProperties(const CTestObjectData* data, CHashMap* properties) {
  std::wstring description;
  if (FAILED(data->LoadDescription(&description))) return VLE_RUNTIME;
  ReadProperties(description, properties);
  if (properties->GetCount() == 0) {
    VL_LOG_ERROR(L"the " + data->GetType() + L" object's description holds no properties.");
    return VLE_RUNTIME;
  }
  return S_OK;
}

// The messages of a list box or of a combo box's list.
struct ItemMessages {
  UINT findExact, find, setSelection;
  WORD changed;
};
constexpr ItemMessages kListMessages = {LB_FINDSTRINGEXACT, LB_FINDSTRING, LB_SETCURSEL, LBN_SELCHANGE};
constexpr ItemMessages kComboMessages = {CB_FINDSTRINGEXACT, CB_FINDSTRING, CB_SETCURSEL, CBN_SELCHANGE};

// Makes `index` the one chosen item (-1: none), as a click would also in a list of several
// choices. false when the control has no such item.
bool SetSelection(HWND wnd, const ItemMessages& messages, LRESULT index) {
  if (SendMessage(wnd, messages.setSelection, static_cast<WPARAM>(index), 0) != CB_ERR) return true;
  if (messages.setSelection != LB_SETCURSEL || SendMessage(wnd, LB_SETSEL, FALSE, -1) == LB_ERR) return false;
  return index == -1 || SendMessage(wnd, LB_SETSEL, TRUE, index) != LB_ERR;
}

// GET_INPUT_VALUE: TRUE with the value when the service answered with code 0 and a value.
BOOL GetInputValue(long inputType, long inputSource, std::wstring* text) {
  std::wstring reply;
  CServerReply parsed;
  int code = 0;
  const std::wstring request = MakeServerRequest(
      "GET_INPUT_VALUE",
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

namespace {

// Finds the window (no second look), raises its top-level window and presses there.
HRESULT PressOn(const CTestObjectData* data, LONG x, LONG y, DWORD down, DWORD up, int times) {
  HWND wnd = nullptr;
  HRESULT hr = FindWindowOf(data, &wnd, false);
  if (FAILED(hr)) return hr;
  ActivateTopWindow(wnd);
  PressAt(wnd, x, y, down, up, times);
  return S_OK;
}

}  // namespace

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
  VL_LOG_ENTER();
  HWND wnd = nullptr;
  HRESULT hr = FindWindowOf(data, &wnd, true);
  if (FAILED(hr)) return hr;
  data->SetStepStatus(EStepStatus::Done);
  ActivateTopWindow(wnd);
  SendClickCommand(wnd, x, y, data->GetType() == L"WinButton");
  Pause(2000);  // what the click opens or closes settles
  return S_OK;
}

HRESULT ToString(const CTestObjectData* data, std::wstring* text) {
  *text = data->GetName() + L" " + data->GetType();
  ReportReadUpTheChain(data);
  return S_OK;
}

HRESULT DoubleClick(const CTestObjectData* data, LONG x, LONG y) {
  return PressOn(data, x, y, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 2);
}

HRESULT RightClick(const CTestObjectData* data, LONG x, LONG y) {
  return PressOn(data, x, y, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 1);
}

HRESULT GetROProperty(const CTestObjectData* data, BSTR name, std::wstring* value) {
  HWND wnd = nullptr;
  HRESULT hr = FindWindowOf(data, &wnd, false);
  if (FAILED(hr)) return hr;
  const std::wstring property = Text(name);
  if (EqualsIgnoringCase(property, L"micclass")) {
    *value = data->GetType();
    return S_OK;
  }
  CComPtr<IStandardWindows> server;
  hr = CreateWindowsServer(&server);
  if (FAILED(hr)) return hr;
  return ReadAttribute(server, wnd, property, value);
}

HRESULT WaitProperty(const CTestObjectData* data, BSTR name, BSTR expected, LONG timeOut, VARIANT_BOOL* matched) {
  *matched = VARIANT_FALSE;
  if (!name) return VLE_BAD_INPUT;
  CComPtr<IStandardWindows> server;
  HRESULT hr = CreateWindowsServer(&server);
  if (FAILED(hr)) return hr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeOut > 0 ? timeOut : 1);
  const std::wstring property = Text(name), wanted = Text(expected);
  for (;;) {
    HWND wnd = nullptr;
    hr = FindWindowOf(data, &wnd, false);
    if (FAILED(hr)) return hr;
    std::wstring value;
    hr = ReadAttribute(server, wnd, property, &value);
    if (FAILED(hr)) return hr;
    if (value == wanted) {
      *matched = VARIANT_TRUE;
      return S_OK;
    }
    if (std::chrono::steady_clock::now() >= deadline) return S_OK;
    Pause(kRetryMs);
  }
}

HRESULT GetTOProperties(const CTestObjectData* data, IDispatch** collection) {
  CHashMap properties;
  std::wstring description, text;
  if (FAILED(data->LoadDescription(&description))) return VLE_RUNTIME;
  ReadProperties(description, &properties);
  if (FAILED(PropertyListToText(properties, &text))) return VLE_RUNTIME;
  CComPtr<IVlPropertyContainer> container;
  if (FAILED(CreateComObject<CVlPropertyContainer>(&container))) return VLE_RUNTIME;
  if (FAILED(static_cast<CVlPropertyContainer*>(container.p)->Fill(text))) return VLE_RUNTIME;
  *collection = container.Detach();
  return S_OK;
}

HRESULT GetTOProperty(const CTestObjectData* data, BSTR name, std::wstring* value) {
  if (!name) return VLE_BAD_INPUT;
  const std::wstring property = Text(name);
  if (property == L"Index") {
    *value = std::to_wstring(data->GetOrdinal());
  } else {
    CHashMap properties;
    HRESULT hr = ReadDescriptionProperties(data, &properties);
    if (FAILED(hr)) return hr;
    const CHashMap::Entry* entry = properties.Find(property);
    if (!entry) return VLE_NO_PROPERTY;
    *value = entry->value;
  }
  ReportReadUpTheChain(data);
  return S_OK;
}

HRESULT SetTOProperty(const CTestObjectData* data, BSTR name, BSTR value) {
  if (!name) return VLE_BAD_INPUT;
  const std::wstring property = Text(name);
  if (property == L"Index") {
    data->SetOrdinal(Text(value));
  } else {
    CHashMap properties;
    HRESULT hr = ReadDescriptionProperties(data, &properties);
    if (FAILED(hr)) return hr;
    if (!properties.Find(property)) return VLE_NO_PROPERTY;
    hr = data->SetProperty(property, Text(value));
    if (FAILED(hr)) return hr;
  }
  ReportReadUpTheChain(data);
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
    data->SetStepStatus(EStepStatus::Failed);
    return data->Kind().notFound;
  }
  wnd = found;
  data->SetStepStatus(EStepStatus::Done);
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
  const ItemMessages& messages = data->GetType() == L"WinList" ? kListMessages : kComboMessages;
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
    index = SendMessage(wnd, messages.findExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index == CB_ERR)
      index = SendMessage(wnd, messages.find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index == CB_ERR) {
      VL_LOG_ERROR(L"the " + data->GetType() + L" has no item " + text);
      return VLE_BAD_INPUT;
    }
  }
  if (!SetSelection(wnd, messages, index) && index != -1) {
    VL_LOG_ERROR(L"the " + data->GetType() + L" has no item " + std::to_wstring(index));
    return VLE_BAD_INPUT;
  }
  NotifyParent(wnd, messages.changed);
  return S_OK;
}

}  // namespace CommonFunc
