#include "platform/input/marks.h"

namespace vl_input {
namespace {

const char kAtomName[] = "_VL_INPUT_EXTRA_INFO";
// An announcement whose event never came is dropped after this long.
constexpr auto kMarkLifetime = std::chrono::seconds(2);

}  // namespace

void AnnounceExtraInfo(Display* display, InputKind kind, int detail, ULONG_PTR extra) {
  Window root = DefaultRootWindow(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = root;
  event.xclient.message_type = XInternAtom(display, kAtomName, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(kind);
  event.xclient.data.l[1] = detail;
  event.xclient.data.l[2] = long(uint32_t(uint64_t(extra)));
  event.xclient.data.l[3] = long(uint32_t(uint64_t(extra) >> 32));
  XSendEvent(display, root, False, kAnnouncementMask, &event);
}

BOOL CExtraInfoMatcher::Note(Display* display, const XClientMessageEvent& message) {
  if (atom_ == None) atom_ = XInternAtom(display, kAtomName, False);
  if (message.message_type != atom_ || message.format != 32) return FALSE;
  uint64_t extra = uint64_t(uint32_t(message.data.l[2])) | (uint64_t(uint32_t(message.data.l[3])) << 32);
  Add(InputKind(message.data.l[0]), int(message.data.l[1]), ULONG_PTR(extra));
  return TRUE;
}

void CExtraInfoMatcher::Add(InputKind kind, int detail, ULONG_PTR extra) {
  auto now = clock_();
  while (!marks_.empty() && now - marks_.front().seen > kMarkLifetime) marks_.pop_front();
  marks_.push_back(Mark{kind, detail, extra, now});
}

ULONG_PTR CExtraInfoMatcher::Take(InputKind kind, int detail) {
  auto now = clock_();
  for (auto it = marks_.begin(); it != marks_.end(); ++it) {
    if (now - it->seen > kMarkLifetime) continue;
    if (it->kind == kind && it->detail == detail) {
      ULONG_PTR extra = it->extra;
      marks_.erase(it);
      return extra;
    }
  }
  return 0;
}

}  // namespace vl_input
