#pragma once
// ImageManager: the frames of an animated picture (find.gif) stepped on a 70-ms timer of the
// GUI thread at the pace of the picture's own frame delays: a frame stays for the first tick
// at or past its delay (10, 20, 30 hundredths of a second: 140, 210, 350 ms; 0: one tick).
// Every tick calls the redraw function with the current frame's index, changed or not. A
// picture with one frame or without any delay shows its first frame. Pause and Resume
// follow the run; Stop ends the stepping for good. The timer is made at the first start:
// the manager may be built before the toolkit runs, and a timer needs the running toolkit.
#include <wx/image.h>
#include <wx/timer.h>

#include <chrono>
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
  // Each frame's delay in milliseconds; -1 for a frame without one.
  const std::vector<long>& Delays() const { return m_delays; }
  int CurrentFrame() const { return m_current; }
  static constexpr int kTickMs = 70;
  // How many ticks a frame of that delay stays (at least one).
  static int TicksFor(long delayMs);

 private:
  void Step();
  void ScheduleTick();

  std::unique_ptr<wxTimer> m_timer;  // null until the first start
  std::vector<wxImage> m_frames;
  std::vector<long> m_delays;
  std::function<void(int)> m_redraw;
  int m_current = 0;
  int m_ticksOnFrame = 0;  // ticks the current frame has stayed
  bool m_paced = false;    // some frame has a delay
  std::chrono::steady_clock::time_point m_firstTick;
  long m_ticks = 0;
  bool m_stopped = false;
};
