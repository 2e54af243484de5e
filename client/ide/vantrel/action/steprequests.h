#pragma once
// CStepRequests: the requests an action makes for its steps, one operation per request code,
// usable with or without an open view (the action view, the module copy, tests).
//
//   CStepRequests requests(moduleId, CVantrelApp::GetAppPath());
//   std::vector<StepData> steps;
//   if (requests.GetModuleSteps(&steps)) ...
//   std::wstring id = requests.AddStep(&recorded);   // uploads its pictures first
//
// Every operation is a failure when the service does not answer, sends a text that is no
// reply, or refuses (its message logged at ERROR); a refused ADD_STEP is also shown in a box.
// Runs on the thread that calls it; CInterfManager serialises the requests of the process.
#include <string>
#include <vector>

#include "client/common/stepaction/stepdata.h"
#include "platform/base/types.h"

class CServerReply;
class CJsonObjectText;

class CStepRequests {
 public:
  // `programFolder` holds cache/, the only folder pictures are uploaded from.
  CStepRequests(std::wstring moduleId, std::string programFolder);
  const std::wstring& GetModuleId() const { return m_moduleId; }
  const std::string& GetProgramFolder() const { return m_programFolder; }

  // The module's steps in the service's order, picture references URL-decoded.
  BOOL GetModuleSteps(std::vector<StepData>* steps) const;
  BOOL GetStepScript(const std::wstring& stepId, std::wstring* script) const;
  BOOL GetStepXML(const std::wstring& stepId, std::wstring* xml) const;
  BOOL UpdateStepScript(const std::wstring& stepId, const std::wstring& script) const;
  BOOL UpdateStepMethodZh(const std::wstring& stepId, const std::wstring& displayName) const;
  BOOL UpdateStepMethodEn(const std::wstring& stepId, const std::wstring& methodName) const;
  BOOL UpdateStepPosition(const std::wstring& stepId, int position) const;
  // Also drops the step from the step clipboard, whatever the service answers.
  BOOL DeleteStep(const std::wstring& stepId) const;
  // Sends each id its index; goes on past refusals. FALSE when any was refused.
  BOOL RenumberSteps(const std::vector<std::wstring>& stepIds) const;

  // The service's reference for a picture in cache/; empty for any other path or a failure.
  std::wstring UploadImage(const std::wstring& path) const;
  // A recorded or script step whose pictures are local: uploads them, keeps the references in
  // the record and stores it. The new id, empty when nothing was stored.
  std::wstring AddStep(StepData* record) const;
  // A step whose pictures are references already (operation steps, pasted steps).
  std::wstring AddUploadedStep(const StepData& record) const;

 private:
  // TRUE for an accepted request; FALSE when unanswered, unreadable or refused.
  BOOL Send(const char* code, const CJsonObjectText& body, CServerReply* reply) const;
  // Send, with a refusal's message logged.
  BOOL Ask(const char* code, const CJsonObjectText& body, CServerReply* reply) const;
  std::wstring SendAddStep(const StepData& record) const;

  std::wstring m_moduleId;
  std::string m_programFolder;
};
