#include "client/web/ferrund/diagnosis/recordedpicture.h"

#include <sys/stat.h>

#include "client/common/config/config.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/diagnosis/diagnosisxml.h"
#include "platform/base/wide.h"

namespace {

bool FileExists(const std::wstring& path) {
  struct stat info;
  return stat(WideToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::wstring FetchRecordedPicture(const std::wstring& stepId, RecordedPicture which) {
  std::wstring location;
  const BOOL answered = which == RecordedPicture::Object ? CActionCommon::GetStepImage(stepId, location)
                                                         : CActionCommon::GetStepBgImage(stepId, location);
  if (!answered) return std::wstring();
  // The location comes from the service: only its plain last segment names a file here.
  const std::wstring name = LocalPictureName(location);
  if (name.empty()) {
    VL_LOG_DEBUG(L"the picture location names no file.");
    return std::wstring();
  }
  const std::wstring path = CConfig::GetModuleDir() + L"/cache/" + name;
  if (!FileExists(path)) {
    VL_LOG_DEBUG(L"object image dose not find local.");
    if (!CInterfManager::GetInstance()->DownLoadFile(location, path)) VL_LOG_DEBUG(L"downloadfile image failed.");
  }
  if (!FileExists(path)) {
    VL_LOG_DEBUG(L"file " + path + L" is not exist local.");
    return std::wstring();
  }
  return path;
}
