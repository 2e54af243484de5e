#pragma once
// The latest test reports of the project (GET_TEST_REPORTS) and the window that lists them
// (template 405) as markup items; a click opens a report's page (http and https only).
#include <string>
#include <vector>

#include "platform/ui/dialogwx.h"

struct ReportEntry {
  std::wstring projectName;
  std::wstring reportUrl;
  std::wstring createTime;
};

// Appends up to `count` reports with an address, in the service's order. A refusal is logged
// and what the reply lists is taken all the same; an unreadable reply adds nothing.
void GetTestReports(const std::wstring& projectId, const std::wstring& userId, int count,
                    std::vector<ReportEntry>* reports);

// The markup item of one report: picture 10, "<time>  执行报告" and "<project>           查看",
// the texts escaped.
std::wstring ReportItemMarkup(const ReportEntry& entry);

class CMarkupListCtrl;

class CTestReportDlg : public CDialog {
 public:
  CTestReportDlg(wxWindow* parent, std::vector<ReportEntry> reports);
  BOOL OnInitDialog() override;
  // Opens the report of that row (http and https addresses only).
  void OpenReport(int row);
  CMarkupListCtrl* GetList() const { return m_list; }

 private:
  std::vector<ReportEntry> m_reports;
  CMarkupListCtrl* m_list = nullptr;
};
