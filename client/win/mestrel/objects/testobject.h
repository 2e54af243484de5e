#pragma once
// What every desktop test object has: its data object of one kind, made with the object, and
// the way the root and the containers hand out a new object bound by name or by description.
#include <memory>
#include <new>
#include <string>

#include "client/common/log/log.h"
#include "client/common/text/hashmap.h"
#include "client/win/mestrel/data/testobjectdata.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "client/win/mestrel/report/resultcom.h"
#include "platform/com/object.h"
#include "platform/com/smartptr.h"

// The kinds' fixed parts.
extern const MestrelKind kDialogKind, kWindowKind, kStaticKind, kWinButtonKind, kWinCheckBoxKind, kWinComboBoxKind,
    kWinEditKind, kWinRadioButtonKind, kWinCalendarKind, kWinEditorKind, kWinListKind, kWinListViewKind, kWinMenuKind,
    kOsprelKind, kWinScrollBarKind, kWinSpinKind, kWinStatusBarKind, kWinTabKind, kWinToolbarKind, kWinTreeViewKind;

class CTestObject {
 public:
  const std::shared_ptr<CTestObjectData>& Data() const { return m_data; }

 protected:
  HRESULT MakeData(const MestrelKind& kind) {
    m_data.reset(new (std::nothrow) CTestObjectData(kind));
    return m_data ? S_OK : E_OUTOFMEMORY;
  }
  // An action's result as the script sees it; a failure is logged here, once.
  HRESULT Done(HRESULT hr, const wchar_t* member) const {
    if (FAILED(hr)) VL_LOG_ERROR(m_data->GetType() + L"." + member + L" failed.");
    return ReportComError(hr);
  }
  std::shared_ptr<CTestObjectData> m_data;
};

// A new T bound beneath `parent` (none: a top-level object) by the eight strings of an
// accessor: by name when the first holds no ":=", else by its "name:=value" pairs and those
// of every later non-null string. A missing or malformed string fails with 0x80009006; a
// failed binding leaves *out null.
template <class T, class I>
HRESULT CreateBoundObject(const std::shared_ptr<CTestObjectData>& parent, const BSTR (&inputs)[8], IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!inputs[0]) {
    VL_LOG_ERROR(L"the object's name or description is missing.");
    return ReportComError(VLE_BAD_INPUT);
  }
  const std::wstring first(inputs[0], SysStringLen(inputs[0]));
  const bool byDescription = first.find(L":=") != std::wstring::npos;
  CHashMap properties;
  if (byDescription) {
    for (BSTR input : inputs) {
      if (!input) continue;
      if (FAILED(AddDescriptionItem(std::wstring(input, SysStringLen(input)), &properties))) {
        VL_LOG_ERROR(L"a description string is not name:=value.");
        return ReportComError(VLE_BAD_INPUT);
      }
    }
  }
  CComPtr<I> itf;
  HRESULT hr = CreateComObject<T>(&itf);
  if (FAILED(hr)) return ReportComError(hr);
  CTestObjectData* data = static_cast<T*>(itf.p)->Data().get();
  hr = byDescription ? data->InitByProperties(parent, properties) : data->InitByName(parent, first);
  if (FAILED(hr)) return ReportComError(hr);
  *out = itf.Detach();
  return S_OK;
}
