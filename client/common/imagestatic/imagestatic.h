#pragma once
// The picture control: turns a static control of a dialog (a frame, picture or label)
// into a picture view that paints one picture centred on black, at its natural size
// when it fits and scaled down to fit otherwise.
//
//   m_picture.SetShowMode(1);
//   m_picture.SubclassWindow(GetDlgItem(1018));
//   m_picture.LoadImage(path);            // a JPEG or PNG capture
#include <memory>
#include <string>
#include <vector>

#include "platform/base/types.h"

class wxWindow;
class CPixelBitmap;

class ImageStatic {
 public:
  ImageStatic();
  virtual ~ImageStatic();
  ImageStatic(const ImageStatic&) = delete;
  ImageStatic& operator=(const ImageStatic&) = delete;

  // Attaches to a control; FALSE when attached already.
  BOOL SubclassWindow(wxWindow* window);
  // A new child control of `parent` at (x, y), attached and shown; null when attached
  // already. The styles are accepted for the callers' sake.
  wxWindow* Create(DWORD exStyle, DWORD style, int x, int y, int width, int height, wxWindow* parent);
  // Gives the control back its own painting; returns the control (null when none).
  wxWindow* Detach();
  // Detaches and destroys the control.
  void Destroy();

  // Mode 1 paints the picture; with any other mode a control holding a picture paints nothing.
  void SetShowMode(int mode, int value = 0);
  void Refresh();

  // The picture of a PNG or JPEG file; FALSE (and no picture) when it cannot be read.
  BOOL LoadImage(const std::string& path);
  // The picture of PNG or JPEG bytes; the bytes are taken over. Also sets the ratios of
  // the picture's size to the control's.
  BOOL LoadFromMemory(std::vector<BYTE> bytes);
  // A captured picture.
  BOOL SetBitmap(const CPixelBitmap& bitmap);

  // Moves the control to (0, 0) of its parent with this size.
  void SetSize(int width, int height, BOOL repaint = TRUE);
  // Size types: 0 restored, 1 minimised, 2 maximised, 3 max-show, 4 max-hide.
  void OnSize(UINT type, int width, int height);
  RECT GetClientRect() const;

  int GetBitmapWidth() const;
  int GetBitmapHeight() const;
  void SetRatioX(float ratio) { m_ratioX = ratio; }
  void SetRatioY(float ratio) { m_ratioY = ratio; }
  float GetRatioX() const { return m_ratioX; }
  float GetRatioY() const { return m_ratioY; }
  wxWindow* GetWindow() const;
  HWND GetSafeHwnd() const;
  BOOL IsCreated() const { return m_created; }

  // An arrow from (x1, y1) to (x2, y2) over the picture: a light grey line 2 pixels wide
  // and a blue head at (x2, y2). It stays until the next picture is loaded.
  void DrawArrow(int x1, int y1, int x2, int y2);

  // Where a picture of w x h lands in a client area of W x H: 1:1 and centred when it
  // is smaller both ways, else scaled by the larger of w/W and h/H and centred.
  static RECT PlacePicture(int w, int h, int W, int H);
  // The arrow head's other two corners for an arrow ending at (x2, y2).
  static void ArrowHead(int x1, int y1, int x2, int y2, POINT corners[3]);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  BOOL m_created = FALSE;
  int m_showMode = 0;
  int m_modeValue = 0;
  float m_ratioX = 0.f, m_ratioY = 0.f;
  RECT m_clientRect{0, 0, 0, 0};
};
