#pragma once
// ImageManager: the frames of an animated picture (find.gif) stepped on a timer of the GUI
// thread; each step calls the redraw function with the new frame's index. Pause and Resume
// follow the run; Stop ends the stepping for good.
#include <wx/image.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

class ImageManager {
 public:
  ImageManager();
  ~ImageManager();
  ImageManager(const ImageManager&) = delete;
  ImageManager& operator=(const ImageManager&) = delete;

  // Loads every frame of the GIF at `path` and starts stepping; FALSE (nothing shown) when it
  // cannot be read.
  bool Load(const std::string& path, std::function<void(int frame)> redraw);
  void Pause() { m_timer.Stop(); }
  void Resume();
  void Stop();

  const std::vector<wxImage>& Frames() const { return m_frames; }
  int CurrentFrame() const { return m_current; }
  static constexpr int kTickMs = 70;

 private:
  void Step();

  wxTimer m_timer;
  std::vector<wxImage> m_frames;
  std::function<void(int)> m_redraw;
  int m_current = 0;
  bool m_stopped = false;
};
