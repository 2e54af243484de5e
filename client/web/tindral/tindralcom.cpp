#include "client/web/tindral/tindralcom.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>

#include "client/common/config/config.h"
#include "client/common/config/recordrunoptions.h"
#include "client/common/log/log.h"
#include "client/common/objecttype/objecttype.h"
#include "client/common/text/hashmap.h"
#include "client/common/text/textutil.h"
#include "client/hook/hookmanager.h"
#include "client/web/tindral/chromedialogsink.h"
#include "client/web/tindral/eventhandle.h"
#include "client/web/tindral/nativebutton.h"
#include "client/web/tindral/osprelmanager.h"
#include "client/web/tindral/tindralmessages.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/chromecommon.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/base/guid.h"
#include "platform/base/wide.h"
#include "platform/input/input.h"
#include "platform/input/xwindows.h"
#include "platform/mshtml/press_gate.h"
#include "platform/user/winuser.h"

namespace {

const wchar_t kWindowClass[] = L"TindralRecordWindow";
constexpr auto kChromeConnectWait = std::chrono::milliseconds(15000);
constexpr auto kChromeConnectPoll = std::chrono::milliseconds(300);

LRESULT RecordWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    return 0;
  }
  auto* self = reinterpret_cast<CTindralCom*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self) {
    bool handled = false;
    LRESULT result = self->OnMessage(message, wParam, lParam, &handled);
    if (handled) return result;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

BOOL RegisterRecordWindowClass() {
  static BOOL registered = [] {
    WNDCLASS wc = {};
    wc.lpfnWndProc = RecordWndProc;
    wc.lpszClassName = kWindowClass;
    return RegisterClass(&wc) != 0 ? TRUE : FALSE;
  }();
  return registered;
}

std::wstring ClassNameOf(HWND window) {
  wchar_t name[50] = {};
  GetClassName(window, name, 50);
  return name;
}

const wchar_t kOpenStepFormat[] =
    L"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?><Root version=\"6.0\"><Object type=\"Web\" "
    L"ObjImage=\"%ls\" class=\"Browser\" name=\"%ls\"/></Root>";

// The screen left of the recording window, down to its bottom (it stands at the bottom right
// of the work area): the browser there leaves the window's buttons uncovered. Empty (the
// browser's own choice) when the window is unknown or stands elsewhere.
RECT BrowserArea(HWND recording) {
  RECT screen{}, window{};
  GetWindowRect(GetDesktopWindow(), &screen);
  if (!recording || !GetWindowRect(recording, &window) || window.left < screen.left + 200 ||
      window.bottom <= screen.top + 200)
    return RECT{};
  return RECT{screen.left, screen.top, window.left, window.bottom};
}

}  // namespace

HRESULT CTindralCom::FinalConstruct() {
  std::wstring name;
  if (!CConfig::GetInstance()->GetRuntimeBrowser(name, m_browserPath) || name.empty()) {
    VL_LOG_ERROR("failed to get webbrowser file");
    return E_FAIL;
  }
  SetBrowserType(name);
  return S_OK;
}

void CTindralCom::FinalRelease() {
  StopChromeWait();
  ArmIePressGate(false);
  m_ieBrowsers.clear();
  m_env.Join();
  if (m_hwnd) {
    SetWindowLongPtr(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
    m_hwnd = nullptr;
  }
  CEventHandle::FreeInstance();
}

void CTindralCom::SetBrowserType(const std::wstring& name) {
  VL_LOG_ENTER();
  static const struct {
    const wchar_t* name;
    BrowserType type;
  } kBrowsers[] = {{L"iexplore.exe", BrowserType::InternetExplorer},
                   {L"chrome.exe", BrowserType::Chrome},
                   {L"firefox.exe", BrowserType::Firefox}};
  m_browserType = BrowserType::None;
  for (const auto& browser : kBrowsers)
    if (EqualsIgnoringCase(name, browser.name)) m_browserType = browser.type;
}

STDMETHODIMP CTindralCom::SetCallBackHwnd(LONG hwnd) {
  CEventHandle::GetInstance()->SetCallbackHwnd(reinterpret_cast<HWND>(static_cast<intptr_t>(hwnd)));
  return S_OK;
}

STDMETHODIMP CTindralCom::GetRecordHwnd(LONG* hwnd) {
  if (!hwnd) return E_POINTER;
  if (!m_hwnd) {
    if (RegisterRecordWindowClass())
      m_hwnd = CreateWindowEx(0, kWindowClass, L"Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 372, 180, nullptr,
                              nullptr, nullptr, this);
    if (!m_hwnd) {
      VL_LOG_ERROR("Create Faild.");
      *hwnd = 0;
      return E_FAIL;
    }
  }
  *hwnd = static_cast<LONG>(reinterpret_cast<intptr_t>(m_hwnd));
  return S_OK;
}

LRESULT CTindralCom::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (message) {
    case WM_BEGIN_RECORD: OnBeginRecord(); return 0;
    case WM_PAUSE_RECORD: OnPauseRecord(); return 0;
    case WM_RESUME_RECORD: OnResumeRecord(); return 0;
    case WM_END_RECORD: OnEndRecord(); return 0;
    case WM_RELOAD_EVENT_CONFIG: CEventHandle::GetInstance()->UpdateEventConfig(); return 0;
    case WM_USER_HOOK_MOUSEMOVE: return 0;
    case WM_USER_HOOK_LBUTTONUP: return 0;
    case WM_USER_CTRL_LBUTTONDOWN: OnMyMouseLButtonDown(); return 0;
    case WM_ENV_READY: OnEnvReady(wParam == 0); return 0;
    case WM_CHROME_WAIT_DONE: OnChromeWaitDone(wParam != 0); return 0;
    case WM_CHROME_DIALOG_STEP: OnChromeDialogStep(lParam); return 0;
    default: *handled = false; return 0;
  }
}

void CTindralCom::FailRecording() {
  m_state = RecordState::Failed;
  CEventHandle::GetInstance()->PostToCallback(WM_RECORD_CONNECT_FAILED);
}

void CTindralCom::OnBeginRecord() {
  VL_LOG_ENTER();
  if (m_state != RecordState::Idle) {
    VL_LOG_WARN("a recording is under way; the begin is ignored.");
    return;
  }
  if (!CEventHandle::GetInstance()->UpdateEventConfig()) {
    VL_LOG_ERROR("UpdateEventConfig Failed.");
    FailRecording();
    return;
  }
  CRecordRunOptions* options = CRecordRunOptions::GetInstance();
  if (!options->Load()) {
    VL_LOG_ERROR("LoadConfig Failed.");
    FailRecording();
    return;
  }
  m_recordOnAny = options->GetRecordOnAny() != 0;
  m_clickRecord = options->GetClickRecord() != 0;
  m_startUrl = options->GetCurrentUrl();
  LONG window = 0;
  if (FAILED(GetRecordHwnd(&window))) {
    FailRecording();
    return;
  }
  EnvRequest request;
  request.browser = m_browserType;
  request.browser_path = m_browserPath;
  request.url = m_startUrl;
  request.record_on_any = m_recordOnAny;
  request.extension_parent = CConfig::GetModuleDir();
  request.browser_area = BrowserArea(CEventHandle::GetInstance()->GetCallbackHwnd());
  m_state = RecordState::Preparing;
  if (!m_env.Start(request, m_hwnd)) FailRecording();
}

void CTindralCom::OnEnvReady(bool prepared) {
  VL_LOG_ENTER_AS("CTindralCom::SetBrowserType");
  if (m_state != RecordState::Preparing) return;  // a recording ended meanwhile
  m_env.Join();
  if (!prepared) {
    FailRecording();
    return;
  }
  VlTrackXWindows();
  if (!StartRecordHook()) {
    FailRecording();
    return;
  }
  if (m_browserType == BrowserType::Chrome) {
    ICalvorCom* bridge = CCalvorManager::GetInstance()->GetBridgeObject();
    if (!bridge || FAILED(bridge->StartServer(9001))) {
      VL_LOG_ERROR("start the chrome bridge failed.");
      FailRecording();
      return;
    }
    CEventHandle::GetInstance()->SendStatus(RECORD_STATUS_CONNECTING);
    m_state = RecordState::Connecting;
    StartChromeWait();
    return;
  }
  if (m_browserType == BrowserType::InternetExplorer) {
    ArmIePressGate(true);
    CEventHandle::GetInstance()->SendStatus(RECORD_STATUS_IE_READY);
  }
  ReportReady();
}

void CTindralCom::StartChromeWait() {
  StopChromeWait();
  {
    std::lock_guard<std::mutex> guard(m_waitLock);
    m_waitStop = false;
  }
  HWND window = m_hwnd;
  m_waitThread = std::thread([this, window] {
    CCalvorManager* loader = CCalvorManager::GetInstance();
    const auto deadline = std::chrono::steady_clock::now() + kChromeConnectWait;
    bool connected = false;
    std::unique_lock<std::mutex> lock(m_waitLock);
    while (!m_waitStop && !connected && std::chrono::steady_clock::now() < deadline) {
      lock.unlock();
      connected = CChromeCommon::WaitConnected(loader) != FALSE;
      lock.lock();
      if (!connected) m_waitWake.wait_for(lock, kChromeConnectPoll, [this] { return m_waitStop; });
    }
    // A wait that the end of the recording stopped reports nothing.
    if (!m_waitStop) PostMessage(window, WM_CHROME_WAIT_DONE, connected ? 1 : 0, 0);
  });
}

void CTindralCom::StopChromeWait() {
  {
    std::lock_guard<std::mutex> guard(m_waitLock);
    m_waitStop = true;
  }
  m_waitWake.notify_all();
  if (m_waitThread.joinable()) m_waitThread.join();
}

void CTindralCom::OnChromeWaitDone(bool connected) {
  if (m_waitThread.joinable()) m_waitThread.join();
  if (m_state != RecordState::Connecting) return;
  ICalvorCom* bridge = CCalvorManager::GetInstance()->GetBridgeObject();
  if (!connected) {
    VL_LOG_ERROR("the chrome extension did not connect.");
    if (bridge) bridge->StopServer();
    FailRecording();
    return;
  }
  if (!ListeningForChromeDialog()) {
    VL_LOG_ERROR("listening for chrome dialog failed.");
    FailRecording();
    return;
  }
  CEventHandle::GetInstance()->SendStatus(RECORD_STATUS_CHROME_READY);
  HWND prompt = FindWindow(L"Chrome_WidgetWin_1", L"请停用以开发者模式运行的扩展程序");
  if (prompt) PostMessage(prompt, WM_CLOSE, 0, 0);
  ReportReady();
}

BOOL CTindralCom::ListeningForChromeDialog() {
  VL_LOG_ENTER();
  CComPtr<IChromeDialogSink> sink;
  if (FAILED(CreateComObject<CChromeDialogSink>(&sink)) || !sink) {
    VL_LOG_ERROR("CreateInstance CChromeDialogSink  faild.");
    return FALSE;
  }
  CCalvorManager* loader = CCalvorManager::GetInstance();
  static_cast<CChromeDialogSink*>(sink.p)->SetBridge(loader, m_hwnd);
  ICalvorCom* bridge = loader->GetBridgeObject();
  if (!bridge || FAILED(bridge->AddEventListener(sink))) {
    VL_LOG_ERROR("attachEvent IDispatch to CalvorCom failed");
    return FALSE;
  }
  return TRUE;
}

void CTindralCom::ReportReady() {
  m_state = RecordState::Recording;
  CEventHandle::GetInstance()->PostToCallback(WM_ENV_READY);
  if (!m_recordOnAny) SendOpenStep();
}

void CTindralCom::SendOpenStep() {
  const wchar_t* picture = m_browserType == BrowserType::Chrome             ? L"chrome.png"
                           : m_browserType == BrowserType::InternetExplorer ? L"ie.png"
                                                                            : L"";
  if (*picture) {
    namespace fs = std::filesystem;
    fs::path folder = WideToUtf8(CConfig::GetModuleDir());
    std::error_code ignored;  // a missing picture is named all the same
    fs::create_directories(folder / "cache", ignored);
    fs::copy_file(folder / "image" / WideToUtf8(picture), folder / "cache" / WideToUtf8(picture),
                  fs::copy_options::overwrite_existing, ignored);
  }
  std::wstring guid = CreateGuidString();
  std::wstring xml(sizeof(kOpenStepFormat) / sizeof(wchar_t) + guid.size() + 16, L'\0');
  int length = swprintf(xml.data(), xml.size(), kOpenStepFormat, picture, guid.c_str());
  xml.resize(length > 0 ? length : 0);
  CEventHandle::GetInstance()->SendStep(xml, L"Open(" + m_startUrl + L")");
}

BOOL CTindralCom::StartRecordHook() {
  if (!m_hwnd) {
    VL_LOG_ERROR("param hwnd is null.");
    return FALSE;
  }
  CHookManager* hooks = CHookManager::GetInstance();
  if (!hooks->StartHook(HOOK_MODE_RECORD)) {
    VL_LOG_ERROR("start the record hook failed.");
    return FALSE;
  }
  hooks->SetCallBackWnd(m_hwnd);
  hooks->AddListenMsg(WM_LBUTTONDOWN);
  hooks->AddListenMsg(WM_MOUSEMOVE);
  return TRUE;
}

void CTindralCom::ArmIePressGate(bool on) {
  if (m_browserType != BrowserType::InternetExplorer) return;
  // A launcher that does not answer holds nothing: its presses are not recorded.
  if (FAILED(VlIeSetPressGate(on))) VL_LOG_ERROR(on ? "arm the press gate failed." : "disarm the press gate failed.");
}

void CTindralCom::OnPauseRecord() {
  VL_LOG_ENTER();
  if (m_state != RecordState::Recording) return;
  // Text typed before an add dialog opens is a step before the dialog's own.
  FlushPendingSteps();
  CHookManager::GetInstance()->StopHook();
  ArmIePressGate(false);
  m_state = RecordState::Paused;
}

void CTindralCom::OnResumeRecord() {
  VL_LOG_ENTER();
  if (m_state != RecordState::Paused) return;
  if (!StartRecordHook()) {
    FailRecording();
    return;
  }
  ArmIePressGate(true);
  m_state = RecordState::Recording;
}

void CTindralCom::OnEndRecord() {
  VL_LOG_ENTER();
  CHookManager::GetInstance()->StopHook();
  StopChromeWait();
  // Text typed or a choice made after the last press is a step too.
  if (m_state == RecordState::Recording || m_state == RecordState::Paused) FlushPendingSteps();
  if (m_browserType == BrowserType::InternetExplorer) {
    ArmIePressGate(false);
    CEventHandle::GetInstance()->RemoveAllListeners();
    m_ieBrowsers.clear();
  }
  if (m_browserType == BrowserType::Chrome) {
    CCalvorManager* loader = CCalvorManager::GetInstance();
    if (ICalvorCom* bridge = loader->GetBridgeObject()) {
      bridge->AddEventListener(nullptr);
      bridge->StopServer();
    }
  }
  m_state = RecordState::Idle;
  if (m_hwnd) {
    VL_LOG_INFO("DestroyWindow");
    SetWindowLongPtr(m_hwnd, GWLP_USERDATA, 0);
    if (!DestroyWindow(m_hwnd)) VL_LOG_ERROR("DestroyWindow Failed.");
    m_hwnd = nullptr;
  }
}

void CTindralCom::FlushPendingSteps() {
  if (m_browserType == BrowserType::InternetExplorer) m_ieEdit.Recording();
  if (m_browserType != BrowserType::Chrome) return;
  std::optional<WatchedValue> watched;
  if ((m_chromeEdit.IsArmed() || m_chromeList.IsArmed()) && TakeWatchedValue(CCalvorManager::GetInstance(), &watched))
    FlushChromeRecorders(watched, nullptr);
}

void CTindralCom::OnChromeDialogStep(LPARAM lParam) {
  std::unique_ptr<ChromeDialogStep> step(reinterpret_cast<ChromeDialogStep*>(lParam));
  if (!step || m_state != RecordState::Recording) return;  // none while paused
  CEventHandle::GetInstance()->SendStep(step->xml, step->text);
}

void CTindralCom::FlushChromeRecorders(const std::optional<WatchedValue>& watched, const ChromePressRecord* latest) {
  CCalvorManager* loader = CCalvorManager::GetInstance();
  if (m_chromeEdit.Recording(loader, watched, latest)) VL_LOG_INFO("webedit is recorded. ");
  m_chromeList.Recording(loader, watched);
}

void CTindralCom::OnMyMouseLButtonDown() {
  VL_LOG_ENTER();
  if (m_state != RecordState::Recording) return;
  POINT cursor;
  if (!GetCursorPos(&cursor)) {
    VL_LOG_ERROR("GetCursorPos failed");
    return;
  }
  HWND window = WindowFromPoint(cursor);
  if (!window) {
    VL_LOG_ERROR("WindowFromPoint return is null");
    return;
  }
  std::wstring class_name = ClassNameOf(window);
  VL_LOG_INFO(L"hWindowUnderTheMouse = " + std::to_wstring(reinterpret_cast<intptr_t>(window)) +
              L",Get window class from current cursor position is : " + class_name);
  // The press has reached its window by itself: the hooks only observe.
  if (class_name == L"Internet Explorer_Server")
    RecordIePress(window, cursor);
  else if (class_name == L"Chrome_RenderWidgetHostHWND")
    RecordChromePress(cursor);
  else if (class_name == L"Button")
    RecordNativePress(window);
}

void CTindralCom::RecordNativePress(HWND button) {
  // The browser's own dialogs: the configured browser's process, or the IE launcher's.
  std::wstring runtime;
  CHashMap browsers;
  CConfig::GetInstance()->GetBrowsers(runtime, browsers);
  const std::vector<std::wstring> programs{m_browserPath, browsers.GetValue(L"iexplore.exe")};
  for (const NativeStep& step : NativeButtonSteps(COsprelManager::GetInstance()->GetObject(), button, programs))
    CEventHandle::GetInstance()->SendStep(step.xml, step.text);
}

void CTindralCom::RecordChromePress(POINT cursor) {
  if (m_browserType != BrowserType::Chrome) return;
  CCalvorManager* loader = CCalvorManager::GetInstance();
  if (!CChromeCommon::WaitConnected(loader)) return;
  ChromePressRecord record;
  bool found = false;
  if (!GetPressInfo(loader, cursor.x, cursor.y, &record, &found) || !found) return;
  FlushChromeRecorders(record.watched, &record);

  int32_t kind = GetObjectTypeByTag(record.tag, record.type);
  // A file input's press opens the browser's file chooser, which a run cannot answer: the
  // chosen file becomes "Set(<path>)" on its WebFile object instead.
  const bool file_input = EqualsIgnoringCase(record.tag, L"input") && EqualsIgnoringCase(record.type, L"file");
  if (kind == OBJECT_TYPE_WEBEDIT || file_input) {
    m_chromeEdit.Init(record);
    WatchElement(loader, record.layers);
    if (file_input || !m_clickRecord) return;
  }
  std::wstring object_image, background_image;
  if (!SavePressImages(record, &object_image, &background_image)) return;
  if (kind == OBJECT_TYPE_WEBLIST) {
    m_chromeList.Init(record, object_image, background_image);
    WatchElement(loader, record.layers);
    return;
  }
  std::wstring step_text = L"SimuClick()";
  if (kind == OBJECT_TYPE_WEBRADIO) step_text = L"Select()";
  // The state the press gives: a box checked before it ends unchecked.
  if (kind == OBJECT_TYPE_WEBCHECKBOX && record.checked) step_text = *record.checked ? L"Set(no)" : L"Set(yes)";
  SendChromeStep(loader, record, object_image, background_image, step_text);
}
