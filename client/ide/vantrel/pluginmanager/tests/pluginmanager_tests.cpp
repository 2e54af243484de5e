// The plug-in folder beside the program: the first "*.so" in it, nothing without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/ide/vantrel/pluginmanager/pluginmanager.h"
#include "platform/base/module.h"

namespace {

namespace fs = std::filesystem;

TEST(FindPlugin, TheFirstSharedLibraryOfThePluginFolder) {
  const fs::path folder = fs::path(ThisModuleFolder()) / "plugin";
  struct {
    const char* name;
    std::vector<const char*> files;  // "name/" is a folder
    bool found;
  } cases[] = {
      {"no folder", {}, false},
      {"empty folder", {""}, false},
      {"other files and a folder named like a library", {"readme.txt", "lib.so.txt", "inner.so/"}, false},
      {"one library among other files", {"readme.txt", "Extra.so"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    for (const char* file : c.files) {
      const std::string name = file;
      fs::create_directories(folder);
      if (name.empty()) continue;
      if (name.back() == '/')
        fs::create_directories(folder / name.substr(0, name.size() - 1));
      else
        std::ofstream(folder / name) << "x";
    }
    const std::string found = CPluginManager::FindPlugin();
    if (c.found)
      EXPECT_EQ((folder / "Extra.so").string(), found);
    else
      EXPECT_EQ("", found);
  }
  fs::remove_all(folder);
}

TEST(PluginManager, WithoutAPluginEveryCallSaysSoAndUnloadIsHarmless) {
  CPluginManager* plugins = CPluginManager::Instance();
  plugins->Unload();
  plugins->Unload();
  EXPECT_FALSE(plugins->IsLoaded());
  EXPECT_EQ(E_NOINTERFACE, plugins->SetText(L"text"));
  CPluginManager::FreeInstance();
}

}  // namespace
