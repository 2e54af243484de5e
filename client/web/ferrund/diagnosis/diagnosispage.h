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
#include "client/web/ferrund/diagnosis/diagnosissheet.h"
#include "client/web/ferrund/diagnosis/identgrid.h"
#include "client/web/ferrund/diagnosis/iepick.h"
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
  void CommitIEPick(const IEPick& pick);
  IDispatch* GetPickedElement() const { return m_pickedElement; }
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
  // Undoes the highlight in the page, on the worker.
  void EndHighlight();
  // The window class under a screen point, or "" for this page's own rectangle.
  bool WindowClassAt(POINT point, std::wstring* className) const;
  // The GUI thread's part of a finished pick: FALSE when it belongs to an earlier
  // picking session (its captures are deleted then).
  bool PickArrived(unsigned generation, const std::wstring& objectImage, const std::wstring& bgImage);
  // Takes the pick's captures in place of the previous ones.
  void TakeCaptures(const std::wstring& objectImage, const std::wstring& bgImage);
  void StartWorker();
  void ShowChromeXpath(const std::wstring& layers);
  void ShowElementProperties(const IEPick& pick);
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
  CComPtr<IDispatch> m_pickedElement;  // IE: the picked element (a Frame object's frame element)
  HWND m_ieContent = nullptr;          // IE: the content window it was picked in
  std::wstring m_contentClass;         // the page windows of the run's browser
  std::wstring m_imagePath, m_bgImagePath;
  // Used on the worker only; one of them, by the run's browser.
  std::unique_ptr<CChromePickSession> m_session;
  std::unique_ptr<CIEPickSession> m_ieSession;
  std::unique_ptr<CPickWorker> m_worker;
};
