#pragma once
// A recording installation in a program's own folder, for the recording tests and the
// benchmark: the stage's files (the recorder and the bridge copied, since they find their
// folder from their own file), an empty Config/, cache/ and log/, a configuration that
// records in Chromium, the recorder's Event.xml, and a fresh Chromium profile folder.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

inline std::string PrepareRecordInstallation(const std::filesystem::path& folder, const std::string& logLevel) {
  namespace fs = std::filesystem;
  for (const char* own : {"Config", "cache", "log"}) {
    fs::remove_all(folder / own);
    fs::create_directories(folder / own);
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(VL_STAGE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "Config" || name == "cache" || name == "log") continue;
    const fs::path here = folder / name;
    fs::remove_all(here);
    if (name == "Tindral.so" || name == "Calvor.so" || name == "ObjectIdentification.xml")
      fs::copy_file(entry.path(), here);
    else
      fs::create_symlink(entry.path(), here);
  }
  std::ofstream(folder / "Config" / "Config.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><LOG logLevel=\"" << logLevel
      << "\"/><RC language=\"en\"/>"
         "<BROWSER runtime=\"chrome.exe\"><item name=\"chrome.exe\" path=\"/usr/bin/chromium\"/></BROWSER></root>";
  fs::copy_file(VL_SOURCE_DIR "/client/web/tindral/Event.xml", folder / "Config" / "Event.xml");
  const std::string profile = (folder / "profile").string();
  fs::remove_all(profile);
  setenv("VL_CHROME_USER_DATA_DIR", profile.c_str(), 1);
  unsetenv("VL_CHROME_HEADLESS");
  return profile;
}
