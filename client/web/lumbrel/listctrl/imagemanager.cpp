#include "client/web/lumbrel/listctrl/imagemanager.h"

#include <wx/gifdecod.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "client/web/lumbrel/listctrl/gifframes.h"

ImageManager::~ImageManager() { Pause(); }

int ImageManager::TicksFor(long delayMs) { return std::max(1L, (delayMs + kTickMs - 1) / kTickMs); }

bool ImageManager::Load(const std::string& path, std::function<void(int)> redraw) {
  m_frames.clear();
  m_delays.clear();
  std::ifstream file(path, std::ios::binary);
  const std::string bytes =
      GifCompleteFrames(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
  if (!bytes.empty()) {
    wxLogNull quiet;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxGIFDecoder decoder;
    decoder.LoadGIF(in);
    for (unsigned i = 0; i < decoder.GetFrameCount(); ++i) {
      wxImage frame;
      if (!decoder.ConvertToImage(i, &frame) || !frame.IsOk()) break;
      m_frames.push_back(frame);
      m_delays.push_back(decoder.GetDelay(i));
    }
  }
  if (m_frames.empty()) return false;
  m_paced = std::any_of(m_delays.begin(), m_delays.end(), [](long d) { return d >= 0; });
  m_redraw = std::move(redraw);
  m_current = 0;
  m_ticksOnFrame = 0;
  m_stopped = false;
  Resume();
  return true;
}

void ImageManager::Pause() {
  if (m_timer) m_timer->Stop();
}

void ImageManager::Resume() {
  if (m_stopped || m_frames.size() < 2) return;
  if (!m_timer) {
    m_timer = std::make_unique<wxTimer>();
    m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
      if (m_stopped) return;
      ++m_ticks;
      ScheduleTick();
      Step();
    });
  }
  m_firstTick = std::chrono::steady_clock::now();
  m_ticks = 0;
  ScheduleTick();
}

// Each tick is due at its own multiple of the period from the start: a late tick does not
// delay the ones after it.
void ImageManager::ScheduleTick() {
  const auto due = m_firstTick + std::chrono::milliseconds(kTickMs) * (m_ticks + 1);
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
  m_timer->StartOnce(std::max(1, static_cast<int>(wait.count())));
}

void ImageManager::Stop() {
  m_stopped = true;
  Pause();
}

void ImageManager::Step() {
  if (m_paced && ++m_ticksOnFrame >= TicksFor(m_delays[m_current])) {
    m_current = (m_current + 1) % static_cast<int>(m_frames.size());
    m_ticksOnFrame = 0;
  }
  if (m_redraw) m_redraw(m_current);
}
