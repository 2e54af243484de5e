// The registry store: keys, values, batches, and what it does with its file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/com/com.h"
#include "platform/com/tests/com_test_support.h"

namespace {

TEST(Registry, KeysAndValuesIgnoreCaseAndDeleteAsTrees) {
  PrivateRegistry registry;
  CRegistryEdit edit;
  edit.SetString(L"HKEY_CURRENT_USER\\Software\\Vantrel\\Paths", L"", L"default");
  edit.SetString(L"HKEY_CURRENT_USER\\Software\\Vantrel\\Paths", L"Python", L"/usr/bin/python3");
  edit.SetDword(L"HKEY_CURRENT_USER\\Software\\Vantrel", L"Level", 5);
  edit.SetString(L"HKEY_CURRENT_USER\\Software\\Vantrel\\Other", L"x", L"中文");
  ASSERT_EQ(RegistryApply(edit), S_OK);

  std::wstring text;
  ASSERT_EQ(RegistryGetString(L"hkey_current_user\\SOFTWARE\\vantrel\\paths", L"PYTHON", &text), S_OK);
  EXPECT_EQ(text, L"/usr/bin/python3");
  RegistryGetString(L"HKEY_CURRENT_USER\\Software\\Vantrel\\Paths", L"", &text);
  EXPECT_EQ(text, L"default");
  RegistryGetString(L"HKEY_CURRENT_USER\\Software\\Vantrel\\Other", L"x", &text);
  EXPECT_EQ(text, L"中文");
  DWORD level = 0;
  ASSERT_EQ(RegistryGetDword(L"HKEY_CURRENT_USER\\Software\\Vantrel", L"level", &level), S_OK);
  EXPECT_EQ(level, 5u);
  EXPECT_EQ(RegistryGetString(L"HKEY_CURRENT_USER\\Software\\Vantrel", L"Level", &text), REGDB_E_KEYMISSING);
  std::vector<std::wstring> keys;
  ASSERT_EQ(RegistryEnumKeys(L"HKEY_CURRENT_USER\\Software\\Vantrel", &keys), S_OK);
  EXPECT_EQ(keys, (std::vector<std::wstring>{L"Other", L"Paths"}));

  // Setting a name in another case changes the existing value, not a second one.
  ASSERT_EQ(RegistrySetString(L"HKEY_CURRENT_USER\\software\\VANTREL\\paths", L"python", L"/opt/py"), S_OK);
  RegistryGetString(L"HKEY_CURRENT_USER\\Software\\Vantrel\\Paths", L"Python", &text);
  EXPECT_EQ(text, L"/opt/py");
  EXPECT_EQ(registry.Read().find("\"python\""), std::string::npos);

  ASSERT_EQ(RegistryDeleteKey(L"HKEY_CURRENT_USER\\SOFTWARE\\Vantrel"), S_OK);
  EXPECT_EQ(RegistryGetString(L"HKEY_CURRENT_USER\\Software\\Vantrel\\Paths", L"", &text), REGDB_E_KEYMISSING);
  EXPECT_EQ(RegistryDeleteKey(L"HKEY_CURRENT_USER\\Nothing\\Here"), S_OK);

  struct stat info {};
  ASSERT_EQ(stat(registry.File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Registry, ConditionalDeleteAndConflictsLeaveTheStoreIntact) {
  PrivateRegistry registry;
  RegistrySetString(L"HKEY_CLASSES_ROOT\\Some.ProgID\\CLSID", L"", L"{AAAAAAAA-0000-0000-0000-000000000000}");
  CRegistryEdit keep;
  keep.DeleteKeyIfValue(L"HKEY_CLASSES_ROOT\\Some.ProgID", L"CLSID", L"", L"{BBBBBBBB-0000-0000-0000-000000000000}");
  ASSERT_EQ(RegistryApply(keep), S_OK);
  std::wstring text;
  EXPECT_EQ(RegistryGetString(L"HKEY_CLASSES_ROOT\\Some.ProgID\\CLSID", L"", &text), S_OK);
  CRegistryEdit remove;
  remove.DeleteKeyIfValue(L"HKEY_CLASSES_ROOT\\Some.ProgID", L"CLSID", L"", L"{aaaaaaaa-0000-0000-0000-000000000000}");
  ASSERT_EQ(RegistryApply(remove), S_OK);
  EXPECT_EQ(RegistryGetString(L"HKEY_CLASSES_ROOT\\Some.ProgID\\CLSID", L"", &text), REGDB_E_KEYMISSING);

  // A batch that cannot be applied changes nothing at all.
  RegistrySetString(L"HKEY_CURRENT_USER\\A", L"B", L"a value");
  const std::string before = registry.Read();
  CRegistryEdit conflicting;
  conflicting.SetString(L"HKEY_CURRENT_USER\\New", L"", L"x");
  conflicting.SetString(L"HKEY_CURRENT_USER\\A\\B\\C", L"", L"needs B as a key");
  EXPECT_EQ(RegistryApply(conflicting), REGDB_E_WRITEREGDB);
  EXPECT_EQ(registry.Read(), before);
}

TEST(Registry, DamagedOrForeignFilesAreNeverOverwritten) {
  PrivateRegistry registry;
  const char* damaged[] = {"{\"HKEY_CLASSES_ROOT\": {", "[1, 2]", "\"text\"", "{} trailing"};
  for (const char* content : damaged) {
    registry.Write(content);
    EXPECT_EQ(RegistrySetString(L"HKEY_CURRENT_USER\\X", L"", L"y"), REGDB_E_READREGDB) << content;
    CComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    CComBSTR description;
    info->GetDescription(&description);
    EXPECT_NE(description.ToUtf8().find(registry.File()), std::string::npos) << description.ToUtf8();
    std::wstring text;
    EXPECT_EQ(RegistryGetString(L"HKEY_CURRENT_USER\\X", L"", &text), REGDB_E_READREGDB) << content;
    EXPECT_EQ(registry.Read(), content);
  }
  registry.Write("  \n");  // an empty file is an empty store
  EXPECT_EQ(RegistrySetString(L"HKEY_CURRENT_USER\\X", L"", L"y"), S_OK);
}

TEST(Registry, LocationFollowsTheEnvironment) {
  PrivateRegistry registry;
  EXPECT_EQ(RegistryStorePath(), registry.File());
  unsetenv("VL_REGISTRY_FILE");
  const char* oldConfig = getenv("XDG_CONFIG_HOME");
  std::string saved = oldConfig ? oldConfig : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(RegistryStorePath(), "/somewhere/config/vantrel/registry.json");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  EXPECT_NE(RegistryStorePath().find("/.config/vantrel/registry.json"), std::string::npos);
  if (oldConfig)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
