#include "client/web/ferrund/diagnosis/recordedpicture.h"

#include "client/common/config/config.h"
#include "client/common/file/cachedpicture.h"
#include "client/common/log/log.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/diagnosis/diagnosisxml.h"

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
  const std::wstring path = FetchCachedPicture(location, CConfig::GetModuleDir() + L"/cache");
  if (path.empty()) VL_LOG_DEBUG(L"the picture is not in the cache and cannot be downloaded.");
  return path;
}
