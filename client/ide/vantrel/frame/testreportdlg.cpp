#include "client/ide/vantrel/frame/testreportdlg.h"

#include <wx/dcmemory.h>

#include "client/common/controls/markuplistctrl.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/report/openpage.h"
#include "client/common/text/xmltext.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/module.h"

namespace {

const int kReportList = 1261;
const wchar_t kReportPicture[] = L"10";

// A sheet of paper with lines of text and a bar chart's three bars.
wxBitmap ReportPicture() {
  wxBitmap picture(28, 32);
  wxMemoryDC dc(picture);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(wxPen(wxColour(96, 110, 140)));
  dc.SetBrush(wxBrush(wxColour(245, 247, 252)));
  dc.DrawRectangle(2, 1, 24, 30);
  dc.SetPen(wxPen(wxColour(150, 160, 180)));
  for (int y = 6; y <= 12; y += 3) dc.DrawLine(6, y, 22, y);
  dc.SetPen(*wxTRANSPARENT_PEN);
  const wxColour bars[] = {wxColour(0, 123, 238), wxColour(60, 170, 90), wxColour(230, 140, 40)};
  for (int i = 0; i < 3; ++i) {
    dc.SetBrush(wxBrush(bars[i]));
    dc.DrawRectangle(6 + i * 6, 27 - (i + 2) * 3, 4, (i + 2) * 3);
  }
  dc.SelectObject(wxNullBitmap);
  return picture;
}

}  // namespace

std::wstring ReportItemMarkup(const ReportEntry& entry) {
  return L"<Border BorderThickness='2' BorderBrush='white' Margin='3' Padding='5'><StackPanel "
         L"Orientation='Horizontal'><Image Source='" +
         std::wstring(kReportPicture) +
         L"'/><Grid><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition "
         L"Width='*'/></Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition/><RowDefinition/></"
         L"Grid.RowDefinitions><TextBlock TextAlignment='Right' TextDecorations='Underline' "
         L"FontWeight='UltraBold' Foreground='#0E90D2' Text='" +
         XmlText(entry.createTime) +
         L"  执行报告'/><TextBlock Margin='6, 0, 20, 0'  Grid.Column='1' Foreground='#0E90D2' Text='" +
         XmlText(entry.projectName) + L"           查看'/></Grid></StackPanel></Border>";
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
    : CDialog(AfxGetResourceHandle(), IDD_TEST_REPORT, parent), m_reports(std::move(reports)) {}

BOOL CTestReportDlg::OnInitDialog() {
  // A click on an item opens its report (the list opens web addresses only).
  m_list = CMarkupListCtrl::ReplaceDlgItem(GetDlgItem(kReportList));
  if (!m_list) return TRUE;
  m_list->Pictures().Set(kReportPicture, ReportPicture());
  for (const ReportEntry& entry : m_reports) m_list->AddItem(ReportItemMarkup(entry), entry.reportUrl);
  return TRUE;
}

void CTestReportDlg::OpenReport(int row) {
  if (row < 0 || row >= static_cast<int>(m_reports.size())) return;
  OpenPageOrTell(GetSafeHwnd(), m_reports[row].reportUrl);
}
