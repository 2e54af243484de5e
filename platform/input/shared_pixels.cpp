#include "platform/input/shared_pixels.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <map>
#include <mutex>

#include "platform/input/xdisplay.h"

namespace vl_input {
namespace {

// A segment attached on both sides, kept with its connection between pictures: a new one's
// pages would be faulted in again on both sides for every picture (a whole screen is 5 MB).
struct Segment {
  XShmSegmentInfo info{0, -1, nullptr, False};
  size_t size = 0;
};

// Never destroyed: a connection may be closed while the process exits and its statics go.
std::mutex& g_lock = *new std::mutex;
std::map<Display*, Segment>& g_segments = *new std::map<Display*, Segment>;

void Release(Display* display, Segment* segment, bool lost) {
  if (!segment->info.shmaddr) return;
  if (!lost) Checked(display, [&] { XShmDetach(display, &segment->info); });
  shmdt(segment->info.shmaddr);
  *segment = Segment();
}

// Attaches a new segment of `size` bytes; FALSE when this server cannot share it.
BOOL Attach(Display* display, size_t size, Segment* segment) {
  Segment made;
  made.info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (made.info.shmid < 0) return FALSE;
  void* at = shmat(made.info.shmid, nullptr, 0);
  BOOL attached = FALSE;
  if (at != reinterpret_cast<void*>(-1)) {
    made.info.shmaddr = static_cast<char*>(at);
    made.size = size;
    // A server on another machine or of another user cannot attach it.
    attached = Checked(display, [&] { XShmAttach(display, &made.info); });
  }
  // Removed once both sides let go, even if this process ends first.
  shmctl(made.info.shmid, IPC_RMID, nullptr);
  if (!attached) {
    if (made.info.shmaddr) shmdt(made.info.shmaddr);
    return FALSE;
  }
  *segment = made;
  return TRUE;
}

// The connection's segment, of at least `size` bytes; null when none can be had.
Segment* SegmentFor(Display* display, size_t size) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto it = g_segments.find(display);
  if (it == g_segments.end()) {
    if (!XShmQueryExtension(display)) return nullptr;
    if (!OnConnectionClose(display, [display](bool lost) {
          std::lock_guard<std::mutex> hold(g_lock);
          auto kept = g_segments.find(display);
          if (kept == g_segments.end()) return;
          Release(display, &kept->second, lost);
          g_segments.erase(kept);
        }))
      return nullptr;
    it = g_segments.emplace(display, Segment()).first;
  }
  Segment& segment = it->second;
  if (segment.size >= size) return &segment;
  Release(display, &segment, false);
  return Attach(display, size, &segment) ? &segment : nullptr;
}

}  // namespace

BOOL ReadSharedPixels(Display* display, Window window, Visual* visual, int depth, int x, int y, int width, int height,
                      const std::function<void(XImage*)>& use) {
  XShmSegmentInfo sizing{};
  XImage* image =
      XShmCreateImage(display, visual, unsigned(depth), ZPixmap, nullptr, &sizing, unsigned(width), unsigned(height));
  if (!image) return FALSE;
  const size_t size = size_t(image->bytes_per_line) * size_t(height);
  XDestroyImage(image);
  Segment* segment = SegmentFor(display, size);
  if (!segment) return FALSE;
  image = XShmCreateImage(display, visual, unsigned(depth), ZPixmap, segment->info.shmaddr, &segment->info,
                          unsigned(width), unsigned(height));
  if (!image) return FALSE;
  Bool read = False;
  const BOOL ok = Checked(display, [&] { read = XShmGetImage(display, window, image, x, y, AllPlanes); }) && read;
  if (ok) use(image);
  image->data = nullptr;
  XDestroyImage(image);
  return ok;
}

}  // namespace vl_input
