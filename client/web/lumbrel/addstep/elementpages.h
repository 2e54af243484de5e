#pragma once
// The pages of the add dialogs that act on or check one captured element: click and move
// mouse (a kind from a list), input (a typed text), output (an attribute), and the
// existence and property checks. Each checks the captured object's class as it arrives
// and, on Ok, hands its step to the frame.
#include <map>
#include <string>

#include "client/web/lumbrel/addstep/steptext.h"
#include "client/web/lumbrel/spy/spypage.h"

class wxComboBox;
class wxTextCtrl;

// Click (template 1009) and move mouse (1028): the captured element and a kind of click.
class COperationClickPage : public CSpyPage {
 public:
  explicit COperationClickPage(StepPageKind kind);
  BOOL OnInitDialog() override;
  void OnObjectCaptured() override;
  void OnOk();

 private:
  StepPageKind m_kind;
  wxComboBox* m_kinds = nullptr;
};

// Input (1010): "Set(text)" into a captured edit box; the text goes in as typed.
class COperationSetPage : public CSpyPage {
 public:
  COperationSetPage();
  BOOL OnInitDialog() override;
  void OnObjectCaptured() override;
  void OnOk();

 private:
  wxTextCtrl* m_text = nullptr;
};

// The attributes a step can read of a captured element ("outertext", "value"), those with
// a value, in a list whose choice shows its value in an edit box.
class CAttributeChoice {
 public:
  void Attach(wxComboBox* list, wxTextCtrl* value);
  // Reads the captured element's attributes; false (list and box empty and disabled) when
  // none has a value.
  bool Fill(CSpyPage* page);
  void Clear();
  std::wstring Selected() const;

 private:
  void ShowSelected();
  wxComboBox* m_list = nullptr;
  wxTextCtrl* m_value = nullptr;
  std::map<std::wstring, std::wstring> m_values;
};

// Output (1011): "Output(attribute)".
class COperationOutputPage : public CSpyPage {
 public:
  COperationOutputPage();
  BOOL OnInitDialog() override;
  void OnObjectCaptured() override;
  void OnOk();

 private:
  CAttributeChoice m_attributes;
};

// Existence check (1016): "CheckExist(seconds)".
class CAddCheckExistDlg : public CSpyPage {
 public:
  CAddCheckExistDlg();
  BOOL OnInitDialog() override;
  void OnObjectCaptured() override;
  void OnOk();
};

// Property check (1017): "CheckProperty(attribute|expected value|partial)".
class CAddCheckValueDlg : public CSpyPage {
 public:
  CAddCheckValueDlg();
  BOOL OnInitDialog() override;
  void OnObjectCaptured() override;
  void OnOk();

 private:
  CAttributeChoice m_attributes;
};
