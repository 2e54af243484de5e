#pragma once
// The element test objects. Each method logs its entry, hands its data object and its
// arguments to CElementAction and returns what the action returns.
#include "client/web/ferrund/action/elementaction.h"
#include "client/web/ferrund/app/ferrundids.h"
#include "client/web/ferrund/objects/editiondispatch.h"
#include "client/web/ferrund/objects/idirectforms.h"
#include "client/web/ferrund/objects/ielements.h"
#include "client/web/ferrund/objects/testobject.h"
#include "platform/com/server.h"

// One element class: `Name` is its log name ("CWebEditVl"), `ClassText` its data kind,
// `Direct` the form a script host calls (I when the kind has one form).
template <class I, const wchar_t* Name, const wchar_t* ClassText, class Direct = I>
class CElementVl : public CComObjectRoot,
                   public CEditionDispatchImpl<I, Direct>,
                   public CSupportErrorInfoImpl<I>,
                   public ferrund::CTestObject {
 public:
  using Interfaces = InterfaceList<I, ISupportErrorInfo>;
  HRESULT FinalConstruct() { return MakeData(ClassText); }

  STDMETHODIMP Output(BSTR property, LONG outputType, LONG outputTo) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::Output");
    return CElementAction::Output(m_data.get(), ArgText(property), outputType, outputTo);
  }
  STDMETHODIMP CheckProperty(BSTR property, LONG checkType, BSTR constant, LONG checkTo, LONG matchType) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::CheckProperty");
    return CElementAction::CheckProperty(m_data.get(), ArgText(property), checkType, ArgText(constant), checkTo,
                                         matchType);
  }
  STDMETHODIMP JsClick(LONG x, LONG y) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::JsClick");
    return CElementAction::Click(m_data.get(), x, y);
  }
  STDMETHODIMP RightClick(LONG x, LONG y) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::RightClick");
    return CElementAction::RightClick(m_data.get(), x, y);
  }
  STDMETHODIMP DoubleClick(LONG x, LONG y) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::DoubleClick");
    return CElementAction::DoubleClick(m_data.get(), x, y);
  }
  STDMETHODIMP SimuClick(LONG x, LONG y) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::SimuClick");
    return CElementAction::SimuClick(m_data.get(), x, y);
  }
  STDMETHODIMP SimuRightClick(LONG x, LONG y) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::SimuRightClick");
    return CElementAction::SimuRightClick(m_data.get(), x, y);
  }
  STDMETHODIMP SimuDoubleClick(LONG x, LONG y) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::SimuDoubleClick");
    return CElementAction::SimuDoubleClick(m_data.get(), x, y);
  }
  STDMETHODIMP CheckExist(LONG timeOut, LONG* pVal) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::CheckExist");
    if (!pVal) return E_POINTER;
    return CElementAction::CheckExist(m_data.get(), timeOut, pVal);
  }
  STDMETHODIMP MoveMouse(LONG x, LONG y) override {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::MoveMouse");
    return CElementAction::MoveMouse(m_data.get(), x, y);
  }

 protected:
  // KeyInput of the direct form: the key text is typed as it stands; the flag and the count
  // are taken and logged, and the text is typed once.
  HRESULT KeyInputDirect(BSTR key, LONG flag, LONG count) {
    VL_LOG_ENTER_AS(std::wstring(Name) + L"::KeyInput");
    VL_LOG_INFO(L"KeyInput flag " + std::to_wstring(flag) + L", count " + std::to_wstring(count) + L".");
    return CElementAction::KeyInput(m_data.get(), ArgText(key), std::wstring());
  }
};

#define VL_ELEMENT_CLASS_INFO(Coclass)        \
  static constexpr CoClassInfo kClassInfo = { \
      CLSID_##Coclass, nullptr, 0, L"" #Coclass L" Class", L"Apartment", LIBID_FerrundLib, GUID_NULL, true, L"1.0"}

#define VL_ELEMENT_TEXTS(Class, text)                     \
  inline constexpr wchar_t k##Class##Name[] = L"" #Class; \
  inline constexpr wchar_t k##Class##Text[] = L"" text;

VL_ELEMENT_TEXTS(CImageVl, "Image")
VL_ELEMENT_TEXTS(CLinkVl, "Link")
VL_ELEMENT_TEXTS(CWebAreaVl, "WebArea")
VL_ELEMENT_TEXTS(CWebButtonVl, "WebButton")
VL_ELEMENT_TEXTS(CWebCheckBoxVl, "WebCheckBox")
VL_ELEMENT_TEXTS(CWebEditVl, "WebEdit")
VL_ELEMENT_TEXTS(CWebElementVl, "WebElement")
VL_ELEMENT_TEXTS(CWebFileVl, "WebFile")
VL_ELEMENT_TEXTS(CWebListVl, "WebList")
VL_ELEMENT_TEXTS(CWebRadioVl, "WebRadio")
VL_ELEMENT_TEXTS(CWebTableVl, "WebTable")

#define VL_ELEMENT_BASE(Class, I) CElementVl<I, k##Class##Name, k##Class##Text>
#define VL_ELEMENT_BASE_FORMS(Class, I) CElementVl<I, k##Class##Name, k##Class##Text, I##Direct>

class CImageVl : public VL_ELEMENT_BASE(CImageVl, IImageVl) {
 public:
  VL_ELEMENT_CLASS_INFO(ImageVl);
};
class CLinkVl : public VL_ELEMENT_BASE(CLinkVl, ILinkVl) {
 public:
  VL_ELEMENT_CLASS_INFO(LinkVl);
};
class CWebAreaVl : public VL_ELEMENT_BASE(CWebAreaVl, IWebAreaVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebAreaVl);
};
class CWebButtonVl : public VL_ELEMENT_BASE(CWebButtonVl, IWebButtonVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebButtonVl);
};
class CWebElementVl : public VL_ELEMENT_BASE_FORMS(CWebElementVl, IWebElementVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebElementVl);
  STDMETHODIMP KeyInput(BSTR key, LONG flag, LONG count) override { return KeyInputDirect(key, flag, count); }
};
class CWebTableVl : public VL_ELEMENT_BASE(CWebTableVl, IWebTableVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebTableVl);
};

class CWebCheckBoxVl : public VL_ELEMENT_BASE(CWebCheckBoxVl, IWebCheckBoxVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebCheckBoxVl);
  // Checked exactly for "yes".
  STDMETHODIMP Set(BSTR value) override {
    VL_LOG_ENTER();
    return CElementAction::Set(m_data.get(), ArgText(value) == L"yes" ? 1 : 0);
  }
};

class CWebEditVl : public VL_ELEMENT_BASE_FORMS(CWebEditVl, IWebEditVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebEditVl);
  STDMETHODIMP Set(BSTR input1, BSTR input2) override {
    VL_LOG_ENTER();
    return CElementAction::Set(m_data.get(), ArgText(input1), ArgText(input2));
  }
  STDMETHODIMP KeyInput(BSTR input1, BSTR input2) override {
    VL_LOG_ENTER();
    return CElementAction::KeyInput(m_data.get(), ArgText(input1), ArgText(input2));
  }
  STDMETHODIMP Set(BSTR input) override { return Set(input, nullptr); }
  STDMETHODIMP KeyInput(BSTR key, LONG flag, LONG count) override { return KeyInputDirect(key, flag, count); }
};

class CWebFileVl : public VL_ELEMENT_BASE_FORMS(CWebFileVl, IWebFileVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebFileVl);
  STDMETHODIMP Set(BSTR input1, BSTR input2) override {
    VL_LOG_ENTER();
    return CElementAction::Set(m_data.get(), ArgText(input1), ArgText(input2));
  }
  STDMETHODIMP Set(BSTR input) override { return Set(input, nullptr); }
};

class CWebListVl : public VL_ELEMENT_BASE_FORMS(CWebListVl, IWebListVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebListVl);
  STDMETHODIMP Select(BSTR input1, BSTR input2) override {
    VL_LOG_ENTER();
    return CElementAction::Select(m_data.get(), ArgText(input1), ArgText(input2));
  }
  STDMETHODIMP Select(BSTR input) override { return Select(input, nullptr); }
};

class CWebRadioVl : public VL_ELEMENT_BASE(CWebRadioVl, IWebRadioVl) {
 public:
  VL_ELEMENT_CLASS_INFO(WebRadioVl);
  STDMETHODIMP Select() override {
    VL_LOG_ENTER();
    return CElementAction::Select(m_data.get());
  }
};
