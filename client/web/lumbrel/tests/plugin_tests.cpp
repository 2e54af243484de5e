// Lumbrel.so as the IDE takes it: loaded by path, its class object from DllGetClassObject,
// the plug-in created for IVlPlugin. A copy of the library sits beside this program, with
// the language libraries and a private Config.xml.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/lumbrel/app/ivlplugin.h"
#include "platform/com/loader.h"
#include "platform/com/smartptr.h"

namespace {

using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);

class Plugin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::filesystem::copy_file(VL_STAGE_DIR "/Lumbrel.so", TestProgramFolder() + "/Lumbrel.so",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    if (m_module) FreeLibrary(m_module);
  }
  // Loads the library with the language `language` in Config.xml; the class object's answer.
  HRESULT Load(const char* language, IClassFactory** factory) {
    WriteTestConfig("http://127.0.0.1:9", "<RC language=\"ch\"/>", std::string("<RC language=\"") + language + "\"/>");
    if (m_module) FreeLibrary(m_module);
    m_module = LoadLibraryA((TestProgramFolder() + "/Lumbrel.so").c_str());
    EXPECT_NE(nullptr, m_module) << GetLoaderErrorText();
    auto get = GetProcAddressAs<GetClassObject>(m_module, "DllGetClassObject");
    EXPECT_NE(nullptr, get);
    return get ? get(CLSID_VlPlugin, IID_IClassFactory, reinterpret_cast<void**>(factory)) : E_FAIL;
  }

  HMODULE m_module = nullptr;
};

TEST_F(Plugin, TheRunMembersAnswerAndTheAddDialogsAreNotAvailableYet) {
  CComPtr<IClassFactory> factory;
  ASSERT_EQ(S_OK, Load("en", &factory));
  CComPtr<IVlPlugin> plugin;
  ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IVlPlugin, reinterpret_cast<void**>(&plugin)));
  EXPECT_EQ(S_OK, plugin->SetMainWindow(0));
  EXPECT_EQ(S_OK, plugin->SetText(nullptr));
  EXPECT_EQ(S_OK, plugin->Uninitialize());
  EXPECT_EQ(S_OK, plugin->Reserved());
  BSTR xml = nullptr, text = nullptr;
  EXPECT_EQ(E_POINTER, plugin->AddOperation(nullptr, &text));
  EXPECT_EQ(E_POINTER, plugin->AddCheckPoint(&xml, nullptr));
  EXPECT_EQ(nullptr, xml);
  EXPECT_EQ(nullptr, text);
  // No type library: late-bound calls fail.
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(L"RunCase");
  EXPECT_TRUE(FAILED(plugin->GetIDsOfNames(IID_NULL, &name, 1, 0, &id)));

  auto get = GetProcAddressAs<GetClassObject>(m_module, "DllGetClassObject");
  CComPtr<IClassFactory> other;
  EXPECT_EQ(S_OK, get(CLSID_InitPlugin, IID_IClassFactory, reinterpret_cast<void**>(&other)));
  EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get(LIBID_LumbrelLib, IID_IClassFactory, reinterpret_cast<void**>(&other)));
}

TEST_F(Plugin, ALanguageWithoutALibraryRefusesTheStartAndAReloadStartsAfresh) {
  for (const char* language : {"EN", "de", ""}) {
    SCOPED_TRACE(language);
    CComPtr<IClassFactory> factory;
    EXPECT_EQ(E_FAIL, Load(language, &factory));
    EXPECT_EQ(nullptr, factory.p);
  }
  CComPtr<IClassFactory> factory;
  EXPECT_EQ(S_OK, Load("jp", &factory));
}

}  // namespace
