#pragma once
// COperationClosePage (template 1024): "Close(attribute|value|partial)" for the browser page
// the user clicks. Its capture button grabs the pointer; an Internet Explorer page under the
// pointer gets a dashed border (taken off again when the pointer leaves it); the left
// button's release over a browser describes that browser and offers its "title" and "url".
// A failed capture changes nothing.
#include <map>
#include <memory>
#include <string>

#include "client/common/imagestatic/imagestatic.h"
#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"
#include "platform/ui/dialogwx.h"

class CPointerGrab;
class CStyleMark;
struct IWebBrowser2;

class COperationClosePage : public CChildDialog {
 public:
  COperationClosePage();
  ~COperationClosePage() override;
  BOOL OnInitDialog() override;
  bool Show(bool show = true) override;

  void StartCapture();
  // Takes a browser description: fills the attribute list from its last Object's "url"
  // and "title" items, "title" chosen, "Full Match" checked. FALSE, nothing changed, when
  // it does not load or holds neither.
  BOOL FillPageAttrs(const std::wstring& objectXml);
  void OnOk();
  // The description of the current Chrome tab; FALSE, nothing changed, on failure.
  BOOL CaptureChromeTab();
  const std::wstring& GetObjectXml() const { return m_objectXml; }

 private:
  void OnPointerMove(POINT screen);
  void OnPointerRelease(int button, POINT screen);
  void EndCapture();
  BOOL CaptureIEBrowser(IWebBrowser2* browser);
  // Marks the Internet Explorer page (null: none) and takes the mark off the previous one.
  void MarkBrowser(IWebBrowser2* browser);
  void ShowPicture(const std::wstring& name);

  bool m_capturing = false;
  std::unique_ptr<CPointerGrab> m_grab;
  CComPtr<IWebBrowser2> m_marked;
  std::unique_ptr<CStyleMark> m_border;
  std::wstring m_objectXml;
  std::map<std::wstring, std::wstring> m_attrs;
  ImageStatic m_picture;
};
