#pragma once
// CPropertyPageStrategy: the wizard's second page (template 1010). The tester chooses how
// the object shall be identified from now on (XPath, or property set with index); Finish
// verifies the choice with one search in the live page, which must find exactly the
// picked element, and hands the rewritten step description and the script text to the
// sheet.
#include <string>
#include <vector>

#include "client/web/ferrund/diagnosis/diagnosissheet.h"
#include "client/web/ferrund/diagnosis/diagnosisxml.h"
#include "client/web/ferrund/diagnosis/identgrid.h"
#include "platform/com/smartptr.h"
#include "platform/ui/propsheet.h"

class CPropertyPageStrategy : public CPropertyPage, public CDiagnosisInputs {
 public:
  CPropertyPageStrategy();

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;

  // The identification the page's controls describe now.
  IdentChoice CurrentChoice() const;
  CIdentGrid& Grid() { return m_grid; }

 private:
  CDiagnosisPointSheet* Sheet() const;
  void ShowChromeXpath();
  void ShowStrategyTip(int id);
  BOOL Verify();
  // Internet Explorer: the picked element's xpath; its property set, rows from the
  // attributes the web object proxies describe; adding and deleting rows; the index of
  // the rows' values.
  void ShowXpath();
  void ShowPropertySet();
  void OnBnClickedButtonAdd();
  void OnBnClickedButtonDelete();
  void UpdateIndex();
  void EnableRowButtons(bool enable);
  // The captions of the identification rows; false, logged, when there are none.
  bool IdentRows(std::vector<std::wstring>* rows) const;

  std::wstring m_objectClass;
  std::wstring m_chromeLayers;
  CComPtr<IDispatch> m_ieElement;
  std::wstring m_attributeXml;  // the picked element's attributes, for the add dialog
  CIdentGrid m_grid;
};
