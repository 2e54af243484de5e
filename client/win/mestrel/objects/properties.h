#pragma once
// The small automation objects of the desktop package: a property (name and value), the
// collections a script reads by Count and Item, and the empty utility object.
#include <string>
#include <vector>

#include "client/win/mestrel/app/mestrelids.h"
#include "platform/com/dispimpl.h"
#include "platform/com/object.h"
#include "platform/com/server.h"
#include "platform/com/smartptr.h"

class CHashMap;

#define VL_MESTREL_PROPERTY_ITF(I, iid)           \
  struct I : IDispatch {                          \
    STDMETHOD(Name)(BSTR * pVal) = 0;             \
    STDMETHOD(Value)(BSTR * pVal) = 0;            \
  };                                              \
  VL_DEFINE_IID(I, iid)                           \
  VL_BEGIN_DISP_MAP(I)                            \
  VL_DISP_METHOD(L"Name", 1, &I::Name, L"pVal")   \
  VL_DISP_METHOD(L"Value", 2, &I::Value, L"pVal") \
  VL_END_DISP_MAP()

#define VL_MESTREL_CONTAINER_ITF(I, iid)                   \
  struct I : IDispatch {                                   \
    STDMETHOD(Count)(LONG * pVal) = 0;                     \
    STDMETHOD(Item)(LONG lIndex, IDispatch** pVal) = 0;    \
  };                                                       \
  VL_DEFINE_IID(I, iid)                                    \
  VL_BEGIN_DISP_MAP(I)                                     \
  VL_DISP_METHOD(L"Count", 1, &I::Count, L"pVal")          \
  VL_DISP_METHOD(L"Item", 2, &I::Item, L"lIndex", L"pVal") \
  VL_END_DISP_MAP()

VL_MESTREL_PROPERTY_ITF(IWinProperty, "{FCAB4A96-5AE5-408D-B330-A6AF9A521D47}")
VL_MESTREL_PROPERTY_ITF(IVlProperty, "{589FB1D2-BDC4-47B5-A4F7-8CB0A6672AAD}")
VL_MESTREL_CONTAINER_ITF(IPropertyContainer, "{47EE2C72-A2A5-4863-98F1-37C9DCAA29AF}")
VL_MESTREL_CONTAINER_ITF(IVlPropertyContainer, "{B15D5154-ED81-4700-B047-412DDB4B1A16}")
VL_MESTREL_CONTAINER_ITF(IOsprelContainer, "{A54ADAC8-0477-4EAD-B527-25E183699648}")

struct ISystemUtilEx : IDispatch {};
VL_DEFINE_IID(ISystemUtilEx, "{B03B8E0D-67D8-4E3A-8F54-708AC58357F0}")
VL_BEGIN_DISP_MAP(ISystemUtilEx)
VL_END_DISP_MAP()

// A name and a value; only a collection's fill gives them. Error information is offered for
// its own interface.
template <class I>
class CPropertyObject : public CComObjectRoot, public CDispatchImpl<I>, public CSupportErrorInfoAnswering<E_FAIL, I> {
 public:
  using Interfaces = InterfaceList<I, ISupportErrorInfo>;
  STDMETHODIMP Name(BSTR* pVal) override { return Copy(m_name, pVal); }
  STDMETHODIMP Value(BSTR* pVal) override { return Copy(m_value, pVal); }
  void SetPair(std::wstring name, std::wstring value) {
    m_name = std::move(name);
    m_value = std::move(value);
  }

 private:
  static HRESULT Copy(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
  }
  std::wstring m_name;
  std::wstring m_value;
};

class CWinProperty : public CPropertyObject<IWinProperty> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_WinProperty,    L"Mestrel.WinProperty", 1,
                                             L"WinProperty Class", L"Apartment",           LIBID_MestrelLib,
                                             APPID_Mestrel};
};

class CVlProperty : public CPropertyObject<IVlProperty> {
 public:
  static constexpr CoClassInfo kClassInfo = {CLSID_VlProperty, nullptr,      1, L"VlProperty Class", L"Apartment",
                                             LIBID_MestrelLib, APPID_Mestrel};
};

// An ordered list of objects: Count, and Item by index (out of range: S_OK, nothing written).
template <class I>
class CObjectCollection : public CComObjectRoot, public CDispatchImpl<I> {
 public:
  using Interfaces = InterfaceList<I>;
  STDMETHODIMP Count(LONG* pVal) override {
    if (!pVal) return E_POINTER;
    *pVal = static_cast<LONG>(m_items.size());
    return S_OK;
  }
  STDMETHODIMP Item(LONG lIndex, IDispatch** pVal) override {
    if (!pVal) return E_POINTER;
    if (lIndex < 0 || static_cast<size_t>(lIndex) >= m_items.size()) return S_OK;
    *pVal = m_items[static_cast<size_t>(lIndex)];
    (*pVal)->AddRef();
    return S_OK;
  }

 protected:
  std::vector<CComPtr<IDispatch>> m_items;
};

// A collection that offers error information for its own interface.
template <class I>
class CObjectCollectionWithErrorInfo : public CObjectCollection<I>, public CSupportErrorInfoAnswering<E_FAIL, I> {
 public:
  using Interfaces = InterfaceList<I, ISupportErrorInfo>;
};

// Offers no error information.
class CPropertyContainer : public CObjectCollection<IPropertyContainer> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_PropertyContainer, nullptr, 1, L"PropertyContainer Class", L"Apartment", LIBID_MestrelLib, APPID_Mestrel};
};

class COsprelContainer : public CObjectCollectionWithErrorInfo<IOsprelContainer> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_OsprelContainer, nullptr, 1, L"OsprelContainer Class", L"Apartment", LIBID_MestrelLib, APPID_Mestrel};
};

// The description properties of a test object, one property object each.
class CVlPropertyContainer : public CObjectCollectionWithErrorInfo<IVlPropertyContainer> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_VlPropertyContainer, nullptr,      1, L"VlPropertyContainer Class", L"Apartment",
      LIBID_MestrelLib,          APPID_Mestrel};
  // Appends one property per entry of a property list text; 0x8000909A when a property
  // object cannot be made (those appended before stay).
  HRESULT Fill(const std::wstring& propertyListText);
};

// Offers no error information.
class CSystemUtilEx : public CComObjectRoot, public CDispatchImpl<ISystemUtilEx> {
 public:
  using Interfaces = InterfaceList<ISystemUtilEx>;
  static constexpr CoClassInfo kClassInfo = {
      CLSID_SystemUtilEx, L"Mestrel.SystemUtilEx", 1, L"SystemUtilEx Class", L"Apartment", LIBID_MestrelLib,
      APPID_Mestrel};
};
