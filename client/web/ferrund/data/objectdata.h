#pragma once
// CObjectData: the data object of one web test object. It binds the object to its
// description (an `Object` element of the object library, found beneath its parent's) and
// to its step on the service, and hands the description to the element actions.
//
// A data object is shared: its test object and every child data object made beneath it
// hold a counted reference, so a parent's description outlives each child that reads it.
// Used on the script's thread only.
#include <memory>
#include <string>

#include "client/web/ferrund/data/objectlib.h"
#include "platform/base/types.h"
#include "platform/xml/xml_dom.h"

// What GET_STEP_IDENTIF_INFO tells of a step's identification by text.
struct IdentifInfo {
  std::wstring text;
  int source = 0;  // above 0: identify by the text in `value`
  int smart = 0;
  std::wstring flowId, id, key, value;
};

class CObjectData {
 public:
  explicit CObjectData(std::wstring className) : m_className(std::move(className)) {}
  virtual ~CObjectData() = default;
  CObjectData(const CObjectData&) = delete;
  CObjectData& operator=(const CObjectData&) = delete;

  // The kind's class name ("Browser", "WebEdit" ...).
  const std::wstring& GetClassName() const { return m_className; }
  // Binds a top-level object (Browser, WebDialog) to the library's `Object` of its class and
  // name, and its step; reports the step started, except for a Browser, whose actions do.
  void Init(const std::wstring& name);
  // Binds an object beneath its container's data object.
  void Init(const std::shared_ptr<CObjectData>& parent, const std::wstring& name);

  // The description (object form); FALSE and empty for an object bound to nothing.
  BOOL GetXml(std::wstring& xml) const;
  CObjectData* GetParent() const { return m_parent.get(); }
  const std::wstring& GetName() const { return m_name; }
  const std::wstring& GetStepID() const { return m_stepId; }
  const std::wstring& GetNodeID() const { return m_nodeId; }
  const std::wstring& GetBgImage() const { return m_bgImage; }
  bool IsBound() const { return !m_node.IsNull(); }

  // Forgets what was kept of the service's answers (node modules, object steps, step
  // identification): called whenever the run context (project, user, node, library) is set.
  static void ForgetStepAnswers();

  // Service look-ups; FALSE (logged) when the service did not answer with code 0, the
  // outputs then unchanged.
  static BOOL GetModuleID(const std::wstring& nodeId, std::wstring& moduleId);
  static BOOL GetIdentifInfo(const std::wstring& nodeId, const std::wstring& stepId, IdentifInfo* info);
  static BOOL GetCheckSuccessJumpInfo(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& jump);
  static BOOL GetCheckFailedJumpInfo(const std::wstring& nodeId, const std::wstring& stepId, std::wstring& jump);
  // The description rewritten for identification by text: property set (identtype 1) in
  // which only "html tag" and "outertext" (set to `text`) match, index 0.
  static BOOL UpdateXmlForIdentFind(const std::wstring& xml, const std::wstring& text, std::wstring& rewritten);

 private:
  void BindStep(const std::wstring& name);
  void UseIdentificationByText();

  std::wstring m_className;
  std::wstring m_name;
  std::wstring m_bgImage;
  std::shared_ptr<CObjectData> m_parent;
  std::wstring m_stepId;
  std::wstring m_nodeId;
  CObjectRef m_object;  // its place in the library, where its children are looked up
  XmlNode m_node;       // its description: the library's, or its own after a rewrite
};
