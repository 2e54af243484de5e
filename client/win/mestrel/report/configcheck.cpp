#include "client/win/mestrel/report/configcheck.h"

#include <mutex>
#include <string>

#include "client/common/config/config.h"
#include "client/common/log/log.h"

void CheckPackageConfig() {
  static std::once_flag checked;
  std::call_once(checked, [] {
    const CConfig* config = CConfig::GetInstance();
    const struct {
      const wchar_t* key;
      std::wstring value;
    } addresses[] = {
        {L"INTERF_URL", config->GetInterfUrl()},
        {L"UPLOAD_URL", config->GetUploadUrl()},
        {L"REPORT_URL", config->GetReportUrl()},
        {L"START_REPORT_URL", config->GetStartReportUrl()},
        {L"UPDATE_REPORT_URL", config->GetUpdateReportUrl()},
        {L"STOP_REPORT_URL", config->GetStopReportUrl()},
        {L"VERIFY_CODE_URL", config->GetVerifyCodeUrl()},
        {L"LOGIN_URL", config->GetLoginUrl()},
        {L"NEW_PROJECT_URL", config->GetNewProjectUrl()},
        {L"GET_PROJECT_URL", config->GetGetProjectUrl()},
        {L"UPDATE_PROJECT_URL", config->GetUpdateProjectUrl()},
    };
    for (const auto& address : addresses) {
      if (!address.value.empty()) continue;
      VL_LOG_ERROR(config->GetConfigFile() + L": " + address.key + L"  未设置.");
      return;
    }
  });
}
