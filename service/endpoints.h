#pragma once
// The paths the service answers at, as the URL settings of Config.xml name them
// (each under the service's base address, http://127.0.0.1:18765 by default).
namespace endpoints {
constexpr const char* kInterf = "/interf";                         // INTERF_URL: enveloped requests
constexpr const char* kUpload = "/upload";                         // UPLOAD_URL: multipart upload
constexpr const char* kFiles = "/files/";                          // download of what was uploaded
constexpr const char* kReports = "/report/";                       // REPORT_URL: the list of reports
constexpr const char* kReportStart = "/report/start";              // START_REPORT_URL
constexpr const char* kReportUpdate = "/report/update";            // UPDATE_REPORT_URL
constexpr const char* kReportEnd = "/report/end";                  // STOP_REPORT_URL
constexpr const char* kVerifyCode = "/account/verify-code";        // VERIFY_CODE_URL
constexpr const char* kEmailVerifyCode = "/account/email-code";    // EMAIL_VERIFY_CODE_URL
constexpr const char* kLogin = "/account/login";                   // LOGIN_URL
constexpr const char* kNewProject = "/account/new-project";        // NEW_PROJECT_URL
constexpr const char* kGetProject = "/account/get-project";        // GET_PROJECT_URL
constexpr const char* kUpdateProject = "/account/update-project";  // UPDATE_PROJECT_URL
constexpr const char* kStatistics = "/statistics";                 // STATISTICS_URL: usage events
constexpr const char* kVersion = "/version";                       // CURRENT_VERSION
constexpr const char* kChangeLog = "/changelog";                   // CHANGE_LOG
constexpr const char* kDemo = "/demo";                             // the demo web application
}  // namespace endpoints
