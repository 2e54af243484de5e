#include "client/ide/vantrel/account/clientkey.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "client/common/log/log.h"
#include "client/common/text/stringutil.h"
#include "platform/base/module.h"

std::string GetClientKeyFile() {
  if (const char* file = std::getenv("VL_CLIENT_KEY_FILE"); file && *file) return file;
  return ThisModuleFolder() + "/Config/client.key";
}

BOOL LoadClientKey(std::string& key) {
  std::string found;
  std::string source;
  if (const char* value = std::getenv("VL_CLIENT_KEY"); value && *value) {
    found = CTextUtil::Trim(value);
    source = "VL_CLIENT_KEY";
  } else {
    source = GetClientKeyFile();
    std::ifstream in(source);
    if (!in) {
      VL_LOG_ERROR("the client key file " + source + " cannot be read.");
      return FALSE;
    }
    std::stringstream content;
    content << in.rdbuf();
    found = CTextUtil::Trim(content.str());
  }
  if (!IsWellFormedClientKey(found)) {
    VL_LOG_ERROR("the client key in " + source + " is not well formed.");
    return FALSE;
  }
  key = found;
  return TRUE;
}
