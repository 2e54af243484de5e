#pragma once
// CPropertyPageDiagnosis: the wizard's first page (template 1007). It shows the object
// that was not found (its recorded picture and identification) and lets the tester pick
// the right element in the live page with the spy cursor; the picked element's picture
// and identification appear beside the recorded ones.
//
// Picking: the spy hook relays mouse events to the sheet's handle, which hands them to
// this page. Browser calls run on the page's pick worker; their results come back to
// the GUI thread and are dropped once picking ended. A pick is committed whole
// (element, captures, grid) or not at all: a refused pick keeps the previous one.
#include <atomic>
#include <memory>
#include <string>

#include "client/common/controls/colorstatic.h"
#include "client/common/imagestatic/imagestatic.h"
#include "client/web/ferrund/diagnosis/chromepick.h"
#include "client/web/ferrund/diagnosis/identgrid.h"
#include "client/web/ferrund/diagnosis/diagnosissheet.h"
#include "platform/ui/propsheet.h"

class CPickWorker;

class CPropertyPageDiagnosis : public CPropertyPage, public CDiagnosisInputs {
 public:
  CPropertyPageDiagnosis();
  ~CPropertyPageDiagnosis() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  void OnDestroyPage() override;

  void OnBnClickedButtonSpy();
  bool IsPicking() const { return m_picking; }
  const std::wstring& GetPickedLayers() const { return m_pickedLayers; }
  const std::wstring& GetImagePath() const { return m_imagePath; }
  const std::wstring& GetBgImagePath() const { return m_bgImagePath; }
  // Takes a pick's result: an accepted pick replaces the previous one whole (its capture
  // files go), a refused one shows its message and keeps the previous pick.
  void CommitChromePick(const ChromePick& pick);
  CIdentGrid& RecordedGrid() { return m_recordedGrid; }
  CIdentGrid& PickedGrid() { return m_pickedGrid; }

 private:
  CDiagnosisPointSheet* Sheet() const;
  LRESULT OnMouseMoveEx();
  LRESULT OnLButtonUpEx();
  LRESULT OnRButtonUpEx();
  LRESULT OnPickSuspend();
  LRESULT OnPickResume();
  void OnGridNotify(bool recorded, int code, const std::wstring& caption);
  void EndPicking();
  // The window class under a screen point, or "" for this page's own rectangle.
  bool WindowClassAt(POINT point, std::wstring* className) const;
  void ApplyChromePick(unsigned generation, const ChromePick& pick);
  void ShowChromeXpath(const std::wstring& layers);
  void ShowRecorded();
  void ShowSpyBitmap(UINT id);

  std::wstring m_objectClass;
  int m_identType = -1;
  ImageStatic m_recordedImage;
  ImageStatic m_pickedImage;
  CIdentGrid m_recordedGrid;
  CIdentGrid m_pickedGrid;
  CColorStatic m_warning;
  POINT m_lastPoint{0, 0};
  bool m_picking = false;
  bool m_suspended = false;
  std::atomic<unsigned> m_generation{0};  // of the picking session; results of older ones are dropped
  std::wstring m_pickedLayers;
  std::wstring m_imagePath, m_bgImagePath;
  std::unique_ptr<CChromePickSession> m_session;  // used on the worker only
  std::unique_ptr<CPickWorker> m_worker;
};
