#pragma once
// The small dialogs of the strategy page: one property's value and matching way
// (template 160), the attributes that can be added to a property set (172) and a
// user-defined attribute by name (1005), whose value is read from the live element.
#include <string>

#include "client/common/text/hashmap.h"
#include "client/web/ferrund/diagnosis/diagnosisxml.h"
#include "platform/ui/dialogwx.h"

struct IDispatch;

class CPropertyGridItemEditDlg : public CDialog {
 public:
  CPropertyGridItemEditDlg();
  // The record edited; OK writes the value and the checked matching way into it.
  void SetRecord(PropertyRecord* record) { m_record = record; }
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  PropertyRecord* m_record = nullptr;
};

class CAddDefinePropertyDlg : public CDialog {
 public:
  explicit CAddDefinePropertyDlg(wxWindow* parent = nullptr);
  const std::wstring& GetPropertyName() const { return m_name; }
  void OnOK() override;

 private:
  std::wstring m_name;
};

class CObjectPropertiesAdd : public CDialog {
 public:
  CObjectPropertiesAdd();
  ~CObjectPropertiesAdd() override;
  void SetPropertyMap(const CHashMap& properties) { m_properties = properties; }
  // The live element (a reference is kept); null is refused and logged.
  void SetElement(IDispatch* element);
  BOOL OnInitDialog() override;
  void OnOK() override;
  const std::wstring& GetChosenName() const { return m_name; }
  const std::wstring& GetChosenValue() const { return m_value; }
  // A user-defined attribute's value added as a row: FALSE with the row list unchanged
  // when there is no element, no value or a row of that name (case-sensitive).
  BOOL AddUserDefined(const std::wstring& name);

 private:
  void AddRow(const std::wstring& name, const std::wstring& value);
  CHashMap m_properties;
  IDispatch* m_element = nullptr;
  std::wstring m_name, m_value;
};
