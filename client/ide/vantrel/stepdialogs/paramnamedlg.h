#pragma once
// CParamNameDlg: asks for one name (a data-table column's or a test flow's). The owner's
// column names count as taken: a changed name equal to one of them is refused with string
// 451 and the dialog stays open. An unchanged name ends with OK without the check.
#include <string>

#include "client/ide/vantrel/resourceids.h"
#include "platform/ui/dialogwx.h"

// Whose data-table column names a new name must not take.
class IColumnNameOwner {
 public:
  virtual ~IColumnNameOwner() = default;
  // Exact, case-sensitive comparison.
  virtual bool HasColumnName(const std::wstring& name) const = 0;
};

class CParamNameDlg : public CDialog {
 public:
  enum : int { kTemplateId = IDD_PARAM_NAME, kNameEdit = 33700, kNameTakenText = IDS_PARAM_NAME_EXISTS };
  explicit CParamNameDlg(wxWindow* parent = nullptr);

  void SetOwner(const IColumnNameOwner* owner) { m_owner = owner; }
  void SetName(const std::wstring& name) { m_name = name; }
  // After OK: the accepted name.
  const std::wstring& GetParamName() const { return m_name; }

  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  const IColumnNameOwner* m_owner = nullptr;
  std::wstring m_name;
};
