#pragma once
// ImageManager: the frames of an animated picture (find.gif) stepped on a timer of the GUI
// thread; each step calls the redraw function with the new frame's index. Pause and Resume
// follow the run; Stop ends the stepping for good. The timer is made at the first start:
// the manager may be built before the toolkit runs, and a timer needs the running toolkit.
#include <wx/image.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ImageManager {
 public:
  ImageManager() = default;
  ~ImageManager();
  ImageManager(const ImageManager&) = delete;
  ImageManager& operator=(const ImageManager&) = delete;

  // Loads every frame of the GIF at `path` and starts stepping; FALSE (nothing shown) when it
  // cannot be read.
  bool Load(const std::string& path, std::function<void(int frame)> redraw);
  void Pause();
  void Resume();
  void Stop();

  const std::vector<wxImage>& Frames() const { return m_frames; }
  int CurrentFrame() const { return m_current; }
  static constexpr int kTickMs = 70;

 private:
  void Step();

  std::unique_ptr<wxTimer> m_timer;  // null until the first start
  std::vector<wxImage> m_frames;
  std::function<void(int)> m_redraw;
  int m_current = 0;
  bool m_stopped = false;
};
