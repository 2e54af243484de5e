#include "client/web/lumbrel/listctrl/imagemanager.h"

ImageManager::~ImageManager() { Pause(); }

bool ImageManager::Load(const std::string& path, std::function<void(int)> redraw) {
  const wxString file = wxString::FromUTF8(path);
  int count = wxImage::GetImageCount(file, wxBITMAP_TYPE_GIF);
  m_frames.clear();
  for (int i = 0; i < count; ++i) {
    wxImage frame;
    if (frame.LoadFile(file, wxBITMAP_TYPE_GIF, i)) m_frames.push_back(frame);
  }
  if (m_frames.empty()) return false;
  m_redraw = std::move(redraw);
  m_current = 0;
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
    m_timer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
  }
  m_timer->Start(kTickMs);
}

void ImageManager::Stop() {
  m_stopped = true;
  Pause();
}

void ImageManager::Step() {
  m_current = (m_current + 1) % static_cast<int>(m_frames.size());
  if (m_redraw) m_redraw(m_current);
}
