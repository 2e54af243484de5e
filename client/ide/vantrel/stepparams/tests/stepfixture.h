#pragma once
// The local service with the demo project for the step dialog tests, the ids of its "Log in"
// node, and requests to set up and read back what the dialogs store.
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/stepaction/stepdata.h"

class wxWindow;

struct SDemoNode {
  std::wstring caseId, flowId, nodeId, moduleId;
  std::vector<StepData> steps;  // the module's steps in order
};

// Starts the service (once per test program) with the demo seed, points Config.xml at it,
// and reads the ids of the "Log in" node of the demo flow.
class CStepFixture {
 public:
  static CStepFixture& Get();
  const SDemoNode& Node() const { return m_node; }
  CLocalService& Service() { return *m_service; }

 private:
  CStepFixture();
  std::unique_ptr<CLocalService> m_service;
  SDemoNode m_node;
};

// The body of the service's reply to the request (null when refused or unreadable).
Json::Value Ask(const char* code, const CJsonObjectText& body);
// The stored settings of a step of the fixture's node, as the request `code` reads them.
Json::Value Settings(const char* code, const std::wstring& stepId);
std::wstring W(const Json::Value& value);

// Records the texts of message boxes and answers them with OK while it lives.
class CBoxRecorder {
 public:
  CBoxRecorder();
  ~CBoxRecorder();
  std::vector<std::wstring> texts;
};

// Loads the language library ("en", "jp", "ch") as the resource handle while it lives.
class CLanguage {
 public:
  explicit CLanguage(const char* language);
  ~CLanguage();

 private:
  void* m_library;
};

// Chooses the entry with that text in a drop-down list of the window, as a user would; false
// when there is none.
bool SelectText(wxWindow* window, int id, const std::wstring& text);
// The text of the list's selected entry; empty when none is selected.
std::wstring SelectedText(wxWindow* window, int id);
