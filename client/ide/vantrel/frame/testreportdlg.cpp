#include "client/ide/vantrel/frame/testreportdlg.h"

#include <wx/listbox.h>

#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/report/reportcommon.h"
#include "platform/ui/module.h"

namespace {
const int kReportList = 1261;
}

void GetTestReports(const std::wstring& projectId, const std::wstring& userId, int count,
                    std::vector<ReportEntry>* reports) {
  CJsonObjectText body;
  body.Add("project_id", projectId).Add("user_id", userId).AddRaw("report_nums", std::to_string(count));
  std::wstring replyText;
  CInterfManager::GetInstance()->PostData(MakeServerRequest("GET_TEST_REPORTS", body), replyText);
  CServerReply reply;
  if (!reply.Parse(replyText)) return;
  reply.Judge(replyText);  // a refusal is logged; its list is still read
  const Json::Value& list = reply.GetBody()["report"];
  if (!list.isArray()) return;
  for (const Json::Value& item : list) {
    if (!item.isObject()) continue;
    ReportEntry entry;
    entry.projectName = JsonValueText(item["project_name"]);
    entry.reportUrl = JsonValueText(item["report_url"]);
    entry.createTime = JsonValueText(item["create_time"]);
    if (!entry.reportUrl.empty()) reports->push_back(entry);
  }
}

CTestReportDlg::CTestReportDlg(wxWindow* parent, std::vector<ReportEntry> reports)
    : CDialog(AfxGetResourceHandle(), 405, parent), m_reports(std::move(reports)) {}

BOOL CTestReportDlg::OnInitDialog() {
  auto* list = GetDlgItem<wxListBox>(kReportList);
  if (!list) return TRUE;
  for (const ReportEntry& entry : m_reports) list->Append(entry.createTime + L"  " + entry.projectName);
  list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& event) { OpenReport(event.GetSelection()); });
  return TRUE;
}

void CTestReportDlg::OpenReport(int row) {
  if (row < 0 || row >= static_cast<int>(m_reports.size())) return;
  CReportCommon::OpenReport(m_reports[row].reportUrl, SW_SHOWNORMAL);
}
