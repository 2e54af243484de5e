// The broker's requests: one table from a request code to its handler. Updates are
// carried out as they come; questions first drop the clients whose process is gone,
// so that their windows are not in the answer.
#include <unistd.h>

#include "platform/base/hresult.h"
#include "platform/base/systime.h"
#include "platform/user/winsysd/broker.h"

using namespace vl_wire;

const CBroker::OpTable& CBroker::Ops() {
  static const OpTable table = [] {
    OpTable t{};
    t[kHello] = {&CBroker::OnHello, OpKind::kUpdate};
    t[kAllocHandles] = {&CBroker::OnAllocHandles, OpKind::kUpdate};
    t[kPut] = {&CBroker::OnPut, OpKind::kUpdate};
    t[kDelete] = {&CBroker::OnDelete, OpKind::kUpdate};
    t[kZOrder] = {&CBroker::OnZOrder, OpKind::kUpdate};
    t[kSetForeground] = {&CBroker::OnSetForeground, OpKind::kUpdate};
    t[kSync] = {&CBroker::OnSync, OpKind::kQuestion};
    t[kGetForeground] = {&CBroker::OnGetForeground, OpKind::kQuestion};
    t[kInfo] = {&CBroker::OnInfo, OpKind::kQuestion};
    t[kFind] = {&CBroker::OnFind, OpKind::kQuestion};
    t[kList] = {&CBroker::OnList, OpKind::kQuestion};
    t[kGetWindow] = {&CBroker::OnGetWindow, OpKind::kQuestion};
    t[kFromPoint] = {&CBroker::OnFromPoint, OpKind::kQuestion};
    t[kRegisterMessage] = {&CBroker::OnRegisterMessage, OpKind::kQuestion};
    return t;
  }();
  return table;
}

bool CBroker::Handle(Client* c, const std::string& body) {
  Reader r(body);
  uint16_t code = r.U16();
  if (!c->greeted && code != kHello) {
    Refuse(c, ERROR_INVALID_DATA, "the first request must be a greeting");
    return false;
  }
  const Op* op = code < Ops().size() ? &Ops()[code] : nullptr;
  if (!op || !op->handler) {
    Refuse(c, ERROR_INVALID_DATA, "unknown request " + std::to_string(code));
    return false;
  }
  if (op->kind == OpKind::kQuestion) DropHungUp(c);
  return (this->*op->handler)(c, r);
}

bool CBroker::Malformed(Client* c) {
  Refuse(c, ERROR_INVALID_DATA, "malformed request");
  return false;
}

bool CBroker::ReplyHwnd(Client* c, uint32_t hwnd) {
  Writer w(kHwnd);
  w.U32(hwnd);
  Reply(c, w.Finish());
  return true;
}

// ---- updates ---------------------------------------------------------------------

bool CBroker::OnHello(Client* c, Reader& r) {
  uint32_t pid = r.U32();
  uint32_t version = r.U32();
  if (!r.AtEnd()) return Malformed(c);
  if (PeerPid(c->fd) != static_cast<long>(pid)) {
    Refuse(c, ERROR_ACCESS_DENIED, "the greeting names another process");
    return false;
  }
  if (version != kProtocolVersion) {
    Refuse(c, ERROR_NOT_SUPPORTED, "protocol version mismatch");
    return false;
  }
  c->pid = pid;
  c->greeted = true;
  Writer w(kOk);
  w.U32(static_cast<uint32_t>(getpid()));
  Reply(c, w.Finish());
  return true;
}

bool CBroker::OnAllocHandles(Client* c, Reader& r) {
  uint32_t count = r.U32();
  if (!r.AtEnd() || count == 0 || count > kMaxHandleAlloc) return Malformed(c);
  uint32_t granted = 0;
  DWORD error = 0;
  uint32_t first = handles_.Alloc(c->pid, count, GetTickCount64(), &granted, &error);
  // A grant a later broker must know of is recorded before it is given.
  if (first && handles_.Changed() && !SaveState()) {
    handles_.CancelAlloc(first);
    first = 0;
    error = ERROR_NOT_ENOUGH_MEMORY;
  }
  Writer w(kHandles);
  if (first)
    w.U32(first).U32(granted);
  else
    w.U32(error).U32(0);
  Reply(c, w.Finish());
  return true;
}

bool CBroker::OnPut(Client* c, Reader& r) {
  WinRecord rec;
  if (!ReadRecord(r, &rec) || !r.AtEnd()) return Malformed(c);
  Put(c, std::move(rec));
  return true;
}

bool CBroker::OnDelete(Client* c, Reader& r) {
  uint32_t h = r.U32();
  if (!r.AtEnd()) return Malformed(c);
  auto it = wins_.find(h);
  if (it != wins_.end() && it->second.owner == c) Remove(h);
  return true;
}

bool CBroker::OnZOrder(Client* c, Reader& r) {
  uint32_t h = r.U32(), after = r.U32();
  if (!r.AtEnd()) return Malformed(c);
  auto it = wins_.find(h);
  if (it != wins_.end() && it->second.owner == c) ZOrder(h, after);
  return true;
}

bool CBroker::OnSetForeground(Client* c, Reader& r) {
  uint32_t h = r.U32();
  if (!r.AtEnd()) return Malformed(c);
  if (h == 0 || wins_.count(h)) foreground_ = h;
  return true;
}

// ---- questions -------------------------------------------------------------------

bool CBroker::OnSync(Client* c, Reader& r) {
  if (!r.AtEnd()) return Malformed(c);
  Writer w(kOk);
  w.U32(static_cast<uint32_t>(getpid()));
  Reply(c, w.Finish());
  return true;
}

bool CBroker::OnGetForeground(Client* c, Reader& r) {
  if (!r.AtEnd()) return Malformed(c);
  return ReplyHwnd(c, foreground_);
}

bool CBroker::OnInfo(Client* c, Reader& r) {
  uint32_t h = r.U32();
  if (!r.AtEnd()) return Malformed(c);
  Writer w(kInfoReply);
  auto it = wins_.find(h);
  if (it == wins_.end()) {
    w.U8(0);
  } else {
    int32_t screen[4];
    ScreenRect(it->second.rec, screen);
    w.U8(1);
    WriteRecord(w, it->second.rec);
    w.I32(screen[0]).I32(screen[1]).I32(screen[2]).I32(screen[3]);
    w.U8(EffectivelyVisible(it->second.rec) ? 1 : 0);
  }
  Reply(c, w.Finish());
  return true;
}

bool CBroker::OnFind(Client* c, Reader& r) {
  uint32_t parent = r.U32(), after = r.U32();
  bool hasClass = r.U8() != 0;
  std::string cls(r.Str(kMaxClassChars * 4));
  bool hasTitle = r.U8() != 0;
  std::string title(r.Str(kMaxTextBytes));
  if (!r.AtEnd()) return Malformed(c);
  return ReplyHwnd(c, Find(parent, after, hasClass ? &cls : nullptr, hasTitle ? &title : nullptr));
}

bool CBroker::OnList(Client* c, Reader& r) {
  uint8_t mode = r.U8();
  uint32_t arg = r.U32();
  if (!r.AtEnd() || mode > kListThread) return Malformed(c);
  std::vector<uint32_t> list;
  if (mode == kListChildren) {
    if (arg == 0) {
      list = top_;
    } else if (auto it = wins_.find(arg); it != wins_.end()) {
      list = it->second.children;
    }
  } else if (mode == kListDescendants) {
    Descendants(arg, &list);
  } else {
    for (uint32_t h : top_) {
      const Win* w = WinOf(h);
      if (w && w->rec.tid == arg) list.push_back(h);
    }
  }
  Writer w(kListReply);
  w.U32(static_cast<uint32_t>(list.size()));
  for (uint32_t h : list) w.U32(h);
  Reply(c, w.Finish());
  return true;
}

bool CBroker::OnGetWindow(Client* c, Reader& r) {
  uint32_t h = r.U32(), cmd = r.U32();
  if (!r.AtEnd()) return Malformed(c);
  return ReplyHwnd(c, GetWindow(h, cmd));
}

bool CBroker::OnFromPoint(Client* c, Reader& r) {
  int32_t x = r.I32(), y = r.I32();
  if (!r.AtEnd()) return Malformed(c);
  return ReplyHwnd(c, FromPoint(x, y));
}

bool CBroker::OnRegisterMessage(Client* c, Reader& r) {
  std::string name(r.Str(1024));
  if (!r.AtEnd() || name.empty()) return Malformed(c);
  uint32_t number = RegisterMessage(name);
  if (number == 0) {
    Refuse(c, ERROR_NOT_ENOUGH_MEMORY, "registered message numbers exhausted");
    return false;
  }
  Writer w(kMessage);
  w.U32(number);
  Reply(c, w.Finish());
  return true;
}
