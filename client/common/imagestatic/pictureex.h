#pragma once
// CPictureEx: a picture control over a window of a dialog (attached, or made by Create) that
// paints one picture stretched to the whole window, with a red mark rectangle and a red swipe
// arrow labelled with its end point drawn over it in picture pixels (drawing mode 1). It saves
// the picture with a mark, or a region at the size it is shown, as PNG.
//
//   CPictureEx picture;
//   picture.SetDrawMode(1);
//   picture.Attach(dialog->FindWindow(1181));
//   picture.Load(path);
//   picture.SetMarkRect(10, 10, 80, 40);
//   picture.SetSwipe(20, 20, 120, 20);  // window pixels, turned into picture pixels by the scales
#include <memory>
#include <string>
#include <vector>

#include "platform/base/types.h"

class wxWindow;
class wxImage;
class CPixelBitmap;
class CDrawRect;

class CPictureEx {
 public:
  CPictureEx();
  virtual ~CPictureEx();
  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  // FALSE when a window is attached already.
  BOOL Attach(wxWindow* window);
  // The window that was attached (null when none); it paints itself again.
  wxWindow* Detach();
  // A new child window of `parent`, attached and shown; null when attached already.
  wxWindow* Create(DWORD exStyle, DWORD style, int x, int y, int width, int height, wxWindow* parent);
  void Destroy();
  wxWindow* GetWindow() const;

  // The picture of a PNG or JPEG file; the scales become picture size / window size.
  BOOL Load(const std::string& path);
  BOOL LoadFromMemory(std::vector<BYTE> bytes);
  BOOL SetSize(int width, int height, BOOL repaint = TRUE);
  // Mode 1 paints the picture and its overlays; any other mode leaves the window to itself.
  void SetDrawMode(int mode, int value = 0);
  int GetImageWidth() const;
  int GetImageHeight() const;
  // Picture pixels per window pixel; 1.0 until a picture is loaded into a window with an area.
  void SetScaleX(float scale) { m_scaleX = scale; }
  void SetScaleY(float scale) { m_scaleY = scale; }
  float GetScaleX() const { return m_scaleX; }
  float GetScaleY() const { return m_scaleY; }
  void SetMarkRect(float x, float y, float width, float height);
  // Window coordinates; stored in picture pixels (truncated).
  void SetSwipe(int startX, int startY, int endX, int endY);
  // Size types 0, 2 and 3 take the new size; others are ignored.
  void OnSize(UINT type, int width, int height);
  void Refresh();
  BOOL Redraw();

  // The picture with a red mark around `rect` (picture pixels), as PNG.
  BOOL SaveMarkedImage(const std::string& path, const RECT& rect) const;
  // The region (picture pixels) at the size it is shown (divided by the scales), as PNG.
  BOOL SaveRegion(const std::string& path, const RECT& region) const;
  // The picture with the mark and the swipe drawn, at picture size (what mode 1 stretches).
  CPixelBitmap ComposeImage() const;

 private:
  struct Impl;
  void TakePicture(CPixelBitmap picture);
  std::unique_ptr<Impl> m_impl;
  std::unique_ptr<CDrawRect> m_drawRect;  // the shape tools draw on; not painted
  float m_mark[4] = {0, 0, 0, 0};
  POINT m_swipeStart{0, 0}, m_swipeEnd{0, 0};
  RECT m_clientRect{0, 0, 0, 0};
  BOOL m_created = FALSE;
  float m_scaleX = 1.0f, m_scaleY = 1.0f;
  int m_drawMode = 0;
  int m_modeValue = 0;
};
