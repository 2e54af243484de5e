#include "client/ide/vantrel/app/vantrelapp.h"

#include <unistd.h>
#include <clocale>
#include <cstdio>

#include <wx/cmdline.h>

#include "client/common/config/config.h"
#include "client/common/config/runconfig.h"
#include "client/common/excepthandler/version.h"
#include "client/common/log/log.h"
#include "client/common/prepare/prepare.h"
#include "client/common/uihelpers/uihelpers.h"
#include "client/common/usageevent/usageevent.h"
#include "client/ide/vantrel/account/signedrequest.h"
#include "client/ide/vantrel/app/singleinstance.h"
#include "client/ide/vantrel/app/switches.h"
#include "client/ide/vantrel/codeedit/editorparams.h"
#include "client/ide/vantrel/codeedit/scriptdlg.h"
#include "client/ide/vantrel/frame/mainframe.h"
#include "client/ide/vantrel/htmlwnd/newprojectdlg.h"
#include "client/ide/vantrel/htmlwnd/registerdlg.h"
#include "client/ide/vantrel/resourceids.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/com/cocreate.h"
#include "platform/ui/module.h"
#include "platform/ui/msgbox.h"
#include "platform/user/winuser.h"

namespace {

// Start-up ends here: the reason is shown (told on standard error when unattended) and logged.
BOOL StartFailed(const std::wstring& why) {
  AfxMessageBox(why + L"; Vantrel ends.", MB_OK | MB_ICONERROR);
  return FALSE;
}

}  // namespace

std::string CVantrelApp::GetAppPath() { return ThisModuleFolder(); }

std::wstring CVantrelApp::GetVersion() { return GetProductVersion(); }

bool CVantrelApp::OnInit() {
  CVlApp::OnInit();
  for (int i = 0; i < argc; ++i) m_args.push_back(argv[i].ToStdWstring());
  // Started by another program (with switches, or told so): no box may wait for a user;
  // each is logged and told on standard error.
  if (m_args.size() > 1) SetUnattended(TRUE);
  if (IsUnattended()) {
    SetMessageBoxAnswerer([](const MessageBoxRequest& box) {
      std::fprintf(stderr, "Vantrel: %s\n", WideToUtf8(box.text).c_str());
      return 0;  // then logged and answered with its default button
    });
  }
  if (!InitInstance()) ExitInstance(kExitNoRun);
  return true;
}

int CVantrelApp::OnExit() { ExitInstance(m_runOutcome); }

BOOL CVantrelApp::InitInstance() {
  CLog::SetModuleTag(L"IDE");
  AfxSetAppName(L"Vantrel");
  if (FAILED(CoInitialize(nullptr))) {
    AfxMessageBox(L"OLE initialization failed.  Make sure that the OLE libraries are the correct version.");
    return FALSE;
  }
  if (const char* locale = std::setlocale(LC_ALL, nullptr)) {
    m_savedLocale = locale;
    m_localeSaved = true;
  }
  std::setlocale(LC_ALL, "C.UTF-8");

  CConfig* config = CConfig::GetInstance();
  CLog::PublishLevel(config->GetLogLevel());
  VL_LOG_INFO(L"LOG-LEVLE：" + config->GetLogLevel());
  InstallUiLogWriter();
  InstallLogNoticeBox();
  // The script editor's control and settings: read once, before any window is made; a
  // damaged settings file has told of itself in a box and the editor opens with defaults.
  RegisterScintillaControl();
  EditorParameters::Instance()->Load();

  // Logs "get language failed." or the loader's lines itself.
  if (!LoadLanguageLibraryFromConfig(*config, "Vantrel"))
    return StartFailed(L"The language library named by Config/Config.xml cannot be loaded (is the file damaged?)");
  m_languageLoaded = true;

  std::string reason;
  switch (AcquireSingleInstance("Vantrel", &reason)) {
    case ESingleInstance::kAcquired: break;
    case ESingleInstance::kAlreadyRunning: AfxMessageBox(IDS_ALREADY_RUNNING, MB_OK); return FALSE;
    case ESingleInstance::kFailed:
      return StartFailed(L"The single-instance lock cannot be taken: " + Utf8ToWide(reason));
  }

  const std::wstring tunnelServer = CTunnelClient::ConfiguredServer();
  if (!tunnelServer.empty() && !m_tunnel.Start(GetAppPath(), tunnelServer)) {
    VL_LOG_ERROR("start tunel client failed.");
    return StartFailed(L"The tunnel client for " + tunnelServer + L" cannot be started");
  }
  if (!ChooseProjectAndUser()) return FALSE;
  CRunConfig::GetInstance()->Load(m_projectId);
  CRunConfig::GetInstance()->SetUserId(m_userId);
  ReportUsageEvent(L"login-zembrith", GetVersion());

  VL_LOG_INFO("create mainframe of product.");
  m_frame = new CMainFrame;
  if (!m_frame->LoadFrame()) {
    m_frame->Destroy();
    m_frame = nullptr;
    return FALSE;
  }
  SetTopWindow(m_frame);
  m_frame->Show();
  if (m_args.size() > 1 && !StartCommandLineRun()) return FALSE;
  // Records where the browsers are when the table lacks them; what it finds does not matter here.
  PrepareBrowsers();
  return TRUE;
}

BOOL CVantrelApp::ChooseProjectAndUser() {
  CConfig* config = CConfig::GetInstance();
  const std::wstring mode = config->GetIntranet();
  if (mode == L"1") {
    SetSession(config->GetProjectId(), config->GetProjectName(), config->GetUserId());
    return TRUE;
  }
  if (mode != L"0") return TRUE;  // neither mode: empty ids
  std::wstring account = config->GetLoginMobile();
  std::wstring code;
  if (account.empty()) {
    if (IsUnattended()) {
      // A run started by another program has nobody to sign in.
      return StartFailed(L"No account is stored and nobody can sign in to an unattended run");
    }
    CRegisterDlg signIn;
    if (signIn.DoModal() != IDOK) return FALSE;
    account = signIn.GetAccount();
    code = signIn.GetCode();
  }
  std::wstring projectId, projectName;
  SAccountReply reply;
  if (!CAccountRequests::GetProjectByMobile(account, &projectId, &projectName, &reply) || projectId == L"0" ||
      projectId.empty()) {
    // The account itself stays out of the log.
    if (code.empty()) {
      VL_LOG_ERROR("user: load project failed.");
      return StartFailed(L"The project of the stored account cannot be loaded from the service");
    }
    CNewProjectDlg newProject;
    newProject.SetAccount(account);
    newProject.SetCode(code);
    if (newProject.DoModal() != IDOK) return FALSE;
    projectId = newProject.GetProjectId();
    projectName = newProject.GetProjectName();
  }
  config->SetLoginMobile(account);
  SetSession(projectId, projectName, L"1");
  return TRUE;
}

BOOL CVantrelApp::StartCommandLineRun() {
  auto* request = new CmdRunRequest;
  std::wstring error;
  if (!ReadRunSwitches(m_args, request, &error)) {
    delete request;
    AfxMessageBox(error, MB_OK);
    return FALSE;
  }
  if (!PostMessage(m_frame->GetSafeHwnd(), WM_VL_CMDRUN, 0, reinterpret_cast<LPARAM>(request))) {
    delete request;
    VL_LOG_ERROR("the run request cannot be posted to the main frame");
    return FALSE;
  }
  return TRUE;
}

void CVantrelApp::ExitInstance(int code) {
  VL_LOG_ENTER();
  ReportUsageEvent(L"exit", L"");
  if (m_languageLoaded) AfxFreeLanguageLibrary();
  if (m_localeSaved) std::setlocale(LC_ALL, m_savedLocale.c_str());
  CRunConfig::FreeInstance();
  EditorParameters::Instance()->Destroy();
  if (!m_tunnel.Stop()) VL_LOG_INFO("close tunnel failed.");
  VL_LOG_INFO("ExitVantrel.");
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(code);
}
