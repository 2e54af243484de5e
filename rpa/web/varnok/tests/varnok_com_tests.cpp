// Varnok.so loaded the way its callers load it, without a browser: the loader and its
// failures, the exports, and every method's answer to objects of the wrong kind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "client/web/webcommon/ivarnokcom.h"
#include "client/web/webcommon/varnokmanager.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"

namespace {

namespace fs = std::filesystem;

using DllGetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using DllCanUnloadNowFunction = HRESULT (*)();

// A copy of Varnok.so and its libraries in a folder of its own, with or without the staged
// identification file, and its log folder.
class PrivateVarnok {
 public:
  explicit PrivateVarnok(bool with_identification) {
    char folder[] = "/tmp/vl-varnok-XXXXXX";
    m_folder = ::mkdtemp(folder);
    for (const auto& entry : fs::directory_iterator(VL_STAGE_DIR))
      if (entry.path().extension() == ".so") fs::copy_file(entry.path(), m_folder / entry.path().filename());
    fs::create_directory(m_folder / "log");
    if (with_identification)
      fs::copy_file(fs::path(VL_STAGE_DIR) / "ObjectIdentification.xml", m_folder / "ObjectIdentification.xml");
  }
  ~PrivateVarnok() { fs::remove_all(m_folder); }
  std::string Library() const { return (m_folder / "Varnok.so").string(); }
  std::string Log() const {
    std::string text;
    for (const auto& entry : fs::directory_iterator(m_folder / "log")) {
      std::ifstream in(entry.path());
      std::stringstream all;
      all << in.rdbuf();
      text += all.str();
    }
    return text;
  }

 private:
  fs::path m_folder;
};

TEST(VarnokLoader, LoadsWithoutRegistrationAndFailsCleanly) {
  PrivateVarnok varnok(true);
  {
    CVarnokManager loader(varnok.Library());
    ASSERT_NE(loader.GetObject(), nullptr);
  }
  // Missing library, and a library without the export: no proxy, nothing crashes.
  CVarnokManager missing("/nonexistent/Varnok.so");
  EXPECT_EQ(missing.GetObject(), nullptr);
  CVarnokManager no_export(std::string(VL_STAGE_DIR) + "/libvl_base.so");
  EXPECT_EQ(no_export.GetObject(), nullptr);
}

TEST(VarnokExports, ClassObjectAggregationAndUnload) {
  PrivateVarnok varnok(true);
  HMODULE module = LoadLibraryA(varnok.Library().c_str());
  ASSERT_NE(module, nullptr);
  auto get_class_object = GetProcAddressAs<DllGetClassObjectFunction>(module, "DllGetClassObject");
  auto can_unload = GetProcAddressAs<DllCanUnloadNowFunction>(module, "DllCanUnloadNow");
  ASSERT_TRUE(get_class_object && can_unload);
  ASSERT_NE(GetProcAddressAs<void*>(module, "DllInstall"), nullptr);

  CComPtr<IClassFactory> factory;
  EXPECT_EQ(get_class_object(IID_IClassFactory, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
            CLASS_E_CLASSNOTAVAILABLE);
  ASSERT_EQ(get_class_object(CLSID_VarnokCom, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  CComPtr<IUnknown> outer;
  factory->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&outer));
  void* aggregated = nullptr;
  EXPECT_EQ(factory->CreateInstance(outer, IID_OF(IVarnokCom), &aggregated), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(aggregated, nullptr);
  outer = nullptr;

  CComPtr<IVarnokCom> proxy;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_OF(IVarnokCom), reinterpret_cast<void**>(&proxy)), S_OK);
  factory = nullptr;
  EXPECT_EQ(can_unload(), S_FALSE);
  proxy = nullptr;
  EXPECT_EQ(can_unload(), S_OK);
  FreeLibrary(module);
}

class VarnokBadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    m_loader = std::make_unique<CVarnokManager>(m_varnok.Library());
    m_proxy = m_loader->GetObject();
    ASSERT_TRUE(m_proxy);
  }
  PrivateVarnok m_varnok{true};
  std::unique_ptr<CVarnokManager> m_loader;
  IVarnokCom* m_proxy = nullptr;
};

// Null objects and objects of another kind (the proxy itself is a dispatch object that is
// no browser, document or element): failures with null outs; null outs: E_POINTER.
TEST_F(VarnokBadInput, WrongObjectsAndNullOuts) {
  CComBSTR name(L"title"), xml(L"<Object/>");
  for (IDispatch* object : {static_cast<IDispatch*>(nullptr), static_cast<IDispatch*>(m_proxy)}) {
    struct Case {
      const char* method;
      std::function<HRESULT(BSTR*)> call;
      HRESULT expected;
    };
    const Case cases[] = {
        {"GetBrowserAttr", [&](BSTR* out) { return m_proxy->GetBrowserAttr(object, name, out); }, E_FAIL},
        {"GetBrowserAttrs", [&](BSTR* out) { return m_proxy->GetBrowserAttrs(object, out); }, E_FAIL},
        {"GetBrowserIdentAttrs", [&](BSTR* out) { return m_proxy->GetBrowserIdentAttrs(object, xml, out); }, E_FAIL},
        {"GetPageAttr", [&](BSTR* out) { return m_proxy->GetPageAttr(object, name, out); }, E_FAIL},
        {"GetPageAttrs", [&](BSTR* out) { return m_proxy->GetPageAttrs(object, out); }, E_FAIL},
        {"GetPageIdentAttrs", [&](BSTR* out) { return m_proxy->GetPageIdentAttrs(object, xml, out); }, E_FAIL},
        {"GetElementAttr", [&](BSTR* out) { return m_proxy->GetElementAttr(object, nullptr, out); }, E_FAIL},
        {"GetElementAttrs", [&](BSTR* out) { return m_proxy->GetElementAttrs(object, 0, out); }, E_VARNOK_NO_ELEMENT},
        {"GetBrowserName", [&](BSTR* out) { return m_proxy->GetBrowserName(object, out); }, E_FAIL},
        {"GetPageName", [&](BSTR* out) { return m_proxy->GetPageName(object, out); }, E_FAIL},
        {"GetElementName", [&](BSTR* out) { return m_proxy->GetElementName(object, out); }, E_VARNOK_NO_ELEMENT},
    };
    for (const Case& c : cases) {
      BSTR out = SysAllocString(L"stale");  // overwritten with null, not freed by the callee
      BSTR stale = out;
      EXPECT_EQ(c.call(&out), c.expected) << c.method;
      EXPECT_EQ(out, nullptr) << c.method;
      SysFreeString(stale);
      EXPECT_EQ(c.call(nullptr), E_POINTER) << c.method;
    }
    // The index always comes back as a text.
    CComBSTR index;
    EXPECT_EQ(m_proxy->GetElementIndex(object, xml, &index), E_VARNOK_NO_ELEMENT);
    EXPECT_EQ(index.View(), L"-1");
    EXPECT_EQ(m_proxy->GetElementIndex(object, xml, nullptr), E_POINTER);
  }
}

// Late binding by name needs no type library: the 12 methods carry ids 1 to 12.
TEST_F(VarnokBadInput, NamesAndIdsForLateBinding) {
  const wchar_t* names[] = {L"GetBrowserAttr", L"GetBrowserAttrs",   L"GetBrowserIdentAttrs", L"GetPageAttr",
                            L"GetPageAttrs",   L"GetPageIdentAttrs", L"GetElementAttr",       L"GetElementAttrs",
                            L"GetBrowserName", L"GetPageName",       L"GetElementName",       L"GetElementIndex"};
  for (DISPID expected = 1; expected <= 12; ++expected) {
    LPOLESTR name = const_cast<LPOLESTR>(names[expected - 1]);
    DISPID id = 0;
    ASSERT_EQ(m_proxy->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, expected);
  }
}

// Without HALDERN_LOG_LEVEL the server writes nothing; with it, a missing identification
// file is logged and creation still succeeds.
TEST(VarnokLog, SilentUnlessAskedAndCreatesWithoutIdentification) {
  PrivateVarnok varnok(false);
  unsetenv("HALDERN_LOG_LEVEL");
  {
    CVarnokManager loader(varnok.Library());
    ASSERT_NE(loader.GetObject(), nullptr);
  }
  EXPECT_EQ(varnok.Log(), "");
  setenv("HALDERN_LOG_LEVEL", "ERROR", 1);
  {
    CVarnokManager loader(varnok.Library());
    EXPECT_NE(loader.GetObject(), nullptr);
  }
  unsetenv("HALDERN_LOG_LEVEL");
  EXPECT_NE(varnok.Log().find("ObjectIdentification.xml Faile Not Exist."), std::string::npos) << varnok.Log();
}

}  // namespace
