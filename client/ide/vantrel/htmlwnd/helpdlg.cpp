#include "client/ide/vantrel/htmlwnd/helpdlg.h"

#include "client/common/config/config.h"
#include "client/common/cxml/xml.h"
#include "client/common/log/log.h"
#include "client/common/report/openpage.h"
#include "client/ide/vantrel/htmlwnd/pagepath.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/user/winuser.h"

namespace {
const wchar_t kNoVersion[] = L"None VerSion Supprot";
}

CHelpLayoutWnd::CHelpLayoutWnd() { VL_LOG_ENTER(); }

CHelpLayoutWnd::~CHelpLayoutWnd() { VL_LOG_ENTER(); }

void CHelpLayoutWnd::SetVersion(const std::wstring& text) {
  std::wstring current;
  if (GetPage() && GetPage()->IsPageLoaded() && !FindElementValue(L"version", &current)) {
    VL_LOG_ERROR("Get Element version Failed.");
    return;
  }
  SetElementText("id", L"version", text);
}

bool CHelpLayoutWnd::OnBehaviorEvent(const SPageEvent& event) {
  if (event.type == kHyperlinkClick) {
    const std::wstring address = HelpAddress(event.name);
    if (!address.empty()) OpenPageOrTell(nullptr, address);
    return false;
  }
  if (event.type == kButtonClick) return HandleFrameButton(event.name);
  return false;
}

CHelpDlg::CHelpDlg(const std::wstring& productVersion, wxWindow* parent)
    : CHtmlDlg(IDD_HELP, m_page, parent), m_version(productVersion) {}

CHelpDlg::~CHelpDlg() { VL_LOG_ENTER(); }

std::wstring CHelpDlg::VersionText(const std::wstring& productVersion) {
  return L"企业版 V " + (productVersion.empty() ? std::wstring(kNoVersion) : productVersion);
}

BOOL CHelpDlg::GetPagePath(std::string* path) {
  *path = HtmlAppFolder() + "/html/help/main100.htm";
  return TRUE;
}

void CHelpDlg::OnPageCreated() {
  // The page reports itself later; the text waits for it.
  m_page.GetPage()->SetEventHandler([this](const SPageEvent& event) {
    if (event.kind == SPageEvent::kLoaded) m_page.SetVersion(VersionText(m_version));
    m_page.OnPageEvent(event);
  });
}

std::wstring HelpAddress(const std::wstring& linkName) {
  static const std::pair<const wchar_t*, const wchar_t*> kLinks[] = {
      {L"document", L"document"}, {L"video", L"video"}, {L"gohome", L"home"}};
  for (const auto& [link, attribute] : kLinks) {
    if (linkName != link) continue;
    CXml xml;
    if (!xml.Open(CConfig::GetInstance()->GetConfigFile())) return std::wstring();
    CXmlNodePtr help = xml.SelectSingleNode(L"//root/HELP");
    return help->IsNull() ? std::wstring() : help->GetAttribute(attribute, L"");
  }
  return std::wstring();
}
