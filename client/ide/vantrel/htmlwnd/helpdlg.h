#pragma once
// The help window (template 422): the help page with the program's version and links to the
// documentation, the video tutorials and the home page (Config.xml //root/HELP "document",
// "video", "home"), opened in the user's browser; the dialog stays open.
#include <string>

#include "client/ide/vantrel/htmlwnd/htmlayoutwnd.h"
#include "client/ide/vantrel/htmlwnd/htmldlg.h"

class CHelpLayoutWnd : public CHtmlayoutWnd {
 public:
  CHelpLayoutWnd();
  ~CHelpLayoutWnd() override;
  // Puts the text into the element with id "version".
  void SetVersion(const std::wstring& text);

 protected:
  bool OnBehaviorEvent(const SPageEvent& event) override;
};

class CHelpDlg : public CHtmlDlg {
 public:
  // `productVersion`: the program's version; empty for a program that has none.
  explicit CHelpDlg(const std::wstring& productVersion, wxWindow* parent = nullptr);
  ~CHelpDlg() override;

  // "企业版 V <version>", with "None VerSion Supprot" for a program without a version.
  static std::wstring VersionText(const std::wstring& productVersion);
  CHelpLayoutWnd& Page() { return m_page; }

 protected:
  BOOL GetPagePath(std::string* path) override;
  void OnPageCreated() override;

 private:
  CHelpLayoutWnd m_page;
  std::wstring m_version;
};

// The help address of Config.xml //root/HELP for a link name ("document", "video", "gohome");
// empty when the link or its address is unknown.
std::wstring HelpAddress(const std::wstring& linkName);
