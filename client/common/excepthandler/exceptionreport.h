#pragma once
// CExceptionReport: one global instance per program (the IDE and the crash test program)
// arms the crash handler for the program's life. A fault then leaves <program>.rpt and
// <program>.dmp beside the program, written by vl-crashreport, and mails them.
#include <string>

#include "platform/base/types.h"

class CExceptionReport {
 public:
  CExceptionReport();
  ~CExceptionReport();
  CExceptionReport(const CExceptionReport&) = delete;
  CExceptionReport& operator=(const CExceptionReport&) = delete;

  BOOL IsArmed() const { return m_armed; }
  const std::string& GetReportPath() const { return m_reportPath; }
  const std::string& GetDumpPath() const { return m_dumpPath; }

 private:
  BOOL m_armed = FALSE;
  std::string m_reportPath;
  std::string m_dumpPath;
};

// The report path without its extension: the program's path with its extension dropped.
std::string ReportBaseOf(const std::string& programPath);
