#include "platform/user/common/protocol.h"

#include <cwctype>

#include "platform/base/wide.h"

namespace vl_wire {

void WriteRecord(Writer& w, const WinRecord& r) {
  w.U32(r.hwnd).U32(r.parent).U32(r.owner).U32(r.pid).U32(r.tid).U32(r.reportPid);
  w.U32(r.style).U32(r.exStyle).I64(r.id);
  w.I32(r.left).I32(r.top).I32(r.right).I32(r.bottom);
  w.U32(r.flags).U32(r.showCmd);
  w.I32(r.normalLeft).I32(r.normalTop).I32(r.normalRight).I32(r.normalBottom);
  w.Str(r.className).Str(r.text);
  w.U32(static_cast<uint32_t>(r.props.size()));
  for (const auto& p : r.props) w.Str(p.first).I64(p.second);
}

bool ReadRecord(Reader& r, WinRecord* out) {
  WinRecord& x = *out;
  x.hwnd = r.U32();
  x.parent = r.U32();
  x.owner = r.U32();
  x.pid = r.U32();
  x.tid = r.U32();
  x.reportPid = r.U32();
  x.style = r.U32();
  x.exStyle = r.U32();
  x.id = r.I64();
  x.left = r.I32();
  x.top = r.I32();
  x.right = r.I32();
  x.bottom = r.I32();
  x.flags = r.U32();
  x.showCmd = r.U32();
  x.normalLeft = r.I32();
  x.normalTop = r.I32();
  x.normalRight = r.I32();
  x.normalBottom = r.I32();
  x.className = std::string(r.Str(kMaxClassChars * 4));
  x.text = std::string(r.Str(kMaxTextBytes));
  uint32_t n = r.U32();
  if (!r.Ok() || n > 4096) return false;
  x.props.clear();
  for (uint32_t i = 0; i < n && r.Ok(); ++i) {
    std::string name(r.Str(1024));
    int64_t value = r.I64();
    x.props.emplace_back(std::move(name), value);
  }
  return r.Ok() && x.hwnd != 0;
}

std::string FoldCase(const std::string& utf8) {
  std::wstring w = Utf8ToWide(utf8);
  for (auto& c : w) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return WideToUtf8(w);
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::wstring wa = Utf8ToWide(a), wb = Utf8ToWide(b);
  if (wa.size() != wb.size()) return false;
  for (size_t i = 0; i < wa.size(); ++i)
    if (std::towlower(static_cast<wint_t>(wa[i])) != std::towlower(static_cast<wint_t>(wb[i]))) return false;
  return true;
}

}  // namespace vl_wire
