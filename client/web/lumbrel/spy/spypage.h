#pragma once
// CSpyPage: a page of the add dialogs that captures one element of a web page. Its spy
// button (255) starts spying: the pointer is grabbed with a hand cursor, so presses reach
// no page; the element under it is marked; the left button's release captures the element
// (object class, description, two pictures in the cache folder) and the right button's
// cancels. A derived page hears of each capture through OnObjectCaptured.
//
// A capture is taken whole or not at all: a refused or failed capture keeps the previous
// one. Browser calls run on the page's pick worker; their results come back to the GUI
// thread. The hosting frame relays the hook host's Ctrl messages (SuspendSpy, ResumeSpy).
// Hiding or destroying the page ends spying: grab, hook and marks go.
#include <atomic>
#include <memory>
#include <string>

#include "client/common/imagestatic/imagestatic.h"
#include "client/web/lumbrel/spy/spycapture.h"
#include "platform/ui/dialogwx.h"

class CPickWorker;
class CPointerGrab;
class CChromePickSession;
class CIESpyMark;

#define IDC_SPY_BUTTON 255
#define IDC_SPY_PICTURE 1013
#define IDB_SPY_IDLE 188
#define IDB_SPY_ACTIVE 237
#define IDS_NO_OBJECT_CAPTURED 326

class CSpyPage : public CChildDialog {
 public:
  explicit CSpyPage(UINT templateId);
  ~CSpyPage() override;

  BOOL OnInitDialog() override;
  // After each capture taken, with the captured members set and the picture shown.
  virtual void OnObjectCaptured() = 0;

  // One attribute of the captured element as text; `value` is left as it is without a capture.
  void GetCapturedAttr(const std::wstring& name, std::wstring* value);

  bool IsSpying() const { return m_spying; }
  void StartSpy();
  // Leaves spy mode without a capture.
  void CancelSpy();
  void SuspendSpy();
  void ResumeSpy();
  // Takes a capture as a release over a browser would (also the worker's way back).
  void TakeCapture(SpyCapture capture);

  const std::wstring& GetObjectXml() const { return m_objectXml; }
  const std::wstring& GetObjectClass() const { return m_objectClass; }
  const std::wstring& GetObjectImage() const { return m_objectImage; }
  const std::wstring& GetBgImage() const { return m_bgImage; }
  const std::wstring& GetStepText() const { return m_stepText; }

 protected:
  bool Show(bool show = true) override;
  std::wstring m_stepText;

 private:
  void OnPointerMove(POINT screen);
  void OnPointerRelease(int button, POINT screen);
  // Grab, hook and marks go; the button shows its idle picture.
  void EndSpyMode();
  // The highlights and layers of both browsers go, on the worker that made them.
  void EndPickSessions();
  // The frame's rectangle: releases there end spying without a capture.
  bool OverOwnWindow(POINT screen) const;
  void ShowSpyBitmap(UINT id);
  void StartWorker();

  bool m_spying = false;
  POINT m_lastPoint{-1, -1};
  std::wstring m_objectXml, m_objectClass, m_objectImage, m_bgImage;
  std::wstring m_layersText;
  CComPtr<IDispatch> m_element;  // Internet Explorer
  ImageStatic m_picture;
  std::unique_ptr<CPointerGrab> m_grab;
  bool m_hooked = false;
  std::atomic<unsigned> m_generation{0};  // of the spying session; older results are dropped
  // Used on the worker only.
  std::unique_ptr<CChromePickSession> m_chrome;
  std::unique_ptr<CIESpyMark> m_ie;
  std::unique_ptr<CPickWorker> m_worker;
};
