#pragma once
// CTestObjectData: what identifies one desktop test object during a run — its kind, its name
// in the object library, its parent's data object, its step and its description (an `Object`
// element: in the object library, or built from the script's "name:=value" strings).
//
// A child holds a counted reference on its parent's data object: a script may drop the
// container (`Window(...)` is a temporary) while the child is in use.
#include <memory>
#include <string>

#include "client/common/stepaction/runningstatus.h"
#include "platform/base/hresult.h"
#include "platform/xml/xml_dom.h"

class CHashMap;

// The fixed parts of a kind.
struct MestrelKind {
  const wchar_t* type;        // "WinButton": the type name and the `class` of its descriptions
  bool container;             // Dialog and Window: bound without a parent too, report EStepStatus::Started
  HRESULT notInLibrary;       // InitByName: no such object in the library
  HRESULT notFound;           // an action: the control is missing in its found window
  bool runTimeValues = true;  // GetROProperty reads the window (tab, toolbar, tree view: nothing)
};

class CTestObjectData {
 public:
  explicit CTestObjectData(const MestrelKind& kind) : m_kind(kind) {}

  const MestrelKind& Kind() const { return m_kind; }
  std::wstring GetType() const { return m_kind.type; }
  const std::shared_ptr<CTestObjectData>& GetParent() const { return m_parent; }
  const std::wstring& GetName() const { return m_name; }
  const std::wstring& GetStepID() const { return m_stepId; }
  bool IsBound() const { return !m_root.IsNull(); }

  // The description without the nested `Object`s of its children. 0x80009001 when the
  // object was never bound (made by its ProgID).
  HRESULT LoadDescription(std::wstring* text) const;
  // Binds by name: the `Object` of this kind and name in the object library (no parent) or
  // under the parent's description. A container reports its step as started first.
  HRESULT InitByName(const std::shared_ptr<CTestObjectData>& parent, const std::wstring& name);
  // Binds by the script's pairs: each becomes a property and a mandatory identification
  // property (exact match); "Index" becomes the ordinal instead.
  HRESULT InitByProperties(const std::shared_ptr<CTestObjectData>& parent, const CHashMap& properties);
  // The ordinal: the identification's when it has one, else the description's "Index"
  // ordinal; -1 without either.
  int GetOrdinal() const;
  void SetOrdinal(const std::wstring& value) const;
  // Sets a property in the description and in the identification; a description that lives
  // in the object library is written back when a value changed (0x80009001 when that fails).
  HRESULT SetProperty(const std::wstring& name, const std::wstring& value) const;
  // Reports a status of this object's step (nothing without step id).
  void SetStepStatus(EStepStatus status) const;

 private:
  const MestrelKind& m_kind;
  std::shared_ptr<CTestObjectData> m_parent;
  std::wstring m_name;
  std::wstring m_stepId;
  std::wstring m_nodeId;
  std::wstring m_objectImage;
  XmlDocument m_document;  // own description, for objects bound by properties
  XmlNode m_root;          // the `Object` element that describes the object
};

// Splits "name:=value" (both trimmed) and appends the pair: 0, or 0x80009006 when the
// separator, the name or the value is missing.
HRESULT AddDescriptionItem(const std::wstring& text, CHashMap* properties);
