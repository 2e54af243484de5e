#include "client/common/excepthandler/exceptionreport.h"

#include "client/common/excepthandler/version.h"
#include "client/common/log/log.h"
#include "platform/crash/crash_handler.h"

std::string ReportBaseOf(const std::string& programPath) {
  const size_t slash = programPath.find_last_of('/');
  const size_t dot = programPath.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) return programPath.substr(0, dot);
  return programPath;
}

CExceptionReport::CExceptionReport() {
  VL_LOG_ENTER();
  const std::string program = GetModulePath();
  const std::string base = ReportBaseOf(program);
  m_reportPath = base + ".rpt";
  m_dumpPath = base + ".dmp";
  const std::string helper = program.substr(0, program.find_last_of('/') + 1) + "vl-crashreport";
  std::string reason;
  m_armed = VlInstallCrashHandler(helper, base, &reason) ? TRUE : FALSE;
  if (!m_armed) VL_LOG_ERROR("the crash reporter is not armed: " + reason);
}

CExceptionReport::~CExceptionReport() {
  VL_LOG_ENTER();
  if (m_armed) VlRemoveCrashHandler();
}
