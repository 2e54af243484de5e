// Pictures to the service, the object description update and the step report. The report
// posts to the runner's window at once, so that its list moves on even when the service
// cannot be reached; the picture's upload and the status request follow on the reports'
// own thread.
#include <json/value.h>

#include <cwchar>
#include <map>
#include <memory>
#include <mutex>

#include "client/common/config/runconfig.h"
#include "client/common/file/fileutil.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/log/log.h"
#include "client/common/text/urlcodec.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/resultcommon.h"
#include "client/web/ferrund/action/servicerequest.h"
#include "client/web/ferrund/action/steppicture.h"
#include "client/web/ferrund/action/stepreports.h"
#include "client/web/ferrund/app/ferrundapp.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"
#include "platform/input/capture.h"
#include "platform/user/winuser.h"

std::string CActionCommon::UploadImage(const std::wstring& path) {
  if (path.empty() || !CFileUtil::IsFileExist(path)) {
    if (!path.empty()) VL_LOG_ERROR(L"uploadfile failed: " + path + L" does not exist.");
    return "";
  }
  std::wstring reply;
  if (!CInterfManager::GetInstance()->UploadFile(path, reply)) {
    VL_LOG_ERROR(L"uploadfile failed: no reply.");
    return "";
  }
  const std::string text = WideToUtf8(reply);
  Json::Value parsed;
  if (!ParseJsonObject(text, &parsed) || !parsed["code"].isIntegral() || parsed["code"].asInt64() != 0) {
    VL_LOG_ERROR(L"uploadfile failed.");
    return "";
  }
  return parsed["file"].isString() ? parsed["file"].asString() : "";
}

BOOL CActionCommon::UpdateObjectXml(const std::wstring& stepId, const std::wstring& xml, const std::wstring& object,
                                    const std::wstring& imagePath, const std::wstring& bgImagePath) {
  VL_LOG_ENTER();
  const std::string image = UploadImage(imagePath);
  const std::string bgImage = UploadImage(bgImagePath);
  return AskService("UPDATE_OBJECT_STEP",
                    CJsonObjectText()
                        .Add("step_id", stepId)
                        .Add("xml", UrlEncodeText(xml))
                        .Add("object", UrlEncodeText(object))
                        .Add("image", UrlEncodeText(Utf8ToWide(image)))
                        .Add("bg_image", UrlEncodeText(Utf8ToWide(bgImage))),
                    nullptr);
}

namespace {

// The value each step of this process used, until its status goes out; steps run one at a
// time, but a report may come from another thread than the one that resolved the value.
std::mutex g_valuesLock;
std::map<std::wstring, std::wstring> g_stepValues;

// The noted value of a step, taken out; false when none was noted.
bool TakeStepValue(const std::wstring& stepId, std::wstring* value) {
  std::lock_guard<std::mutex> hold(g_valuesLock);
  auto it = g_stepValues.find(stepId);
  if (it == g_stepValues.end()) return false;
  *value = std::move(it->second);
  g_stepValues.erase(it);
  return true;
}

}  // namespace

void CActionCommon::NoteStepValue(const std::wstring& stepId, const std::wstring& value) {
  if (stepId.empty()) return;
  std::lock_guard<std::mutex> hold(g_valuesLock);
  g_stepValues[stepId] = value;
}

int CActionCommon::ReportStepStatus(const std::wstring& stepId, EStepStatus status, StepPicture picture) {
  if (HWND wnd = FerrundApp().GetCallBackWnd())
    PostMessage(wnd, WM_SET_RUNNING_STATUS, static_cast<WPARAM>(std::wcstol(stepId.c_str(), nullptr, 10)),
                static_cast<LPARAM>(status));
  // What the report says is settled now; the picture is saved and sent with it while the
  // next step plays.
  const std::wstring nodeId = FerrundApp().GetNodeID();
  const std::wstring userId = CRunConfig::GetInstance()->GetUserId();
  std::wstring used;
  const bool hasUsed = status != EStepStatus::Started && TakeStepValue(stepId, &used);
  step_reports::Post([stepId, status, picture = std::move(picture), nodeId, userId, used, hasUsed] {
    const std::wstring file = picture ? picture() : std::wstring();
    const std::string location = file.empty() ? std::string() : UploadImage(file);
    DeleteStepPicture(file);
    CJsonObjectText request;
    request.Add("node_id", nodeId)
        .Add("step_id", stepId)
        .Add("user_id", userId)
        .AddNumberText("runtime_status", static_cast<int>(status))
        .Add("runtime_shot", UrlEncodeText(Utf8ToWide(location)));
    if (hasUsed) request.Add("runtime_value", UrlEncodeText(used));
    AskService("UPDATE_NODE_STEP_STATUS", request, nullptr);
  });
  return 0;
}

StepPicture CActionCommon::CaptureEnvImage() {
  VL_LOG_ENTER();
  auto desktop = std::make_shared<CPixelBitmap>();
  if (!CaptureScreen(desktop.get())) {
    VL_LOG_ERROR(L"the desktop cannot be captured.");
    return StepPicture();
  }
  return [desktop]() -> std::wstring {
    std::wstring path;
    return SaveStepPicture(*desktop, &path) ? path : std::wstring();
  };
}
