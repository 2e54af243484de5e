#include "platform/user/lib/marshal_controls.h"

#include <algorithm>
#include <cwchar>

#include "platform/base/wide.h"
#include "platform/user/acctree.h"
#include "platform/user/common/wire.h"

namespace vl_user {

namespace {

using vl_wire::Reader;
using vl_wire::Writer;

constexpr size_t kHeader = 6;  // a Writer's length and type, which these bodies do without
constexpr size_t kMaxIndexes = vl_wire::kMaxTextBytes / sizeof(int);

std::string Body(Writer& w) { return w.Finish().substr(kHeader); }

// The receiver's text room: what the sender can take, within the layer's text limit.
size_t Room(int capacity) {
  if (capacity <= 0) return 0;
  return std::min(static_cast<size_t>(capacity), static_cast<size_t>(vl_wire::kMaxTextBytes));
}

LPWSTR TextRoom(CarriedData& c, int capacity) {
  size_t n = Room(capacity);
  if (!n) return nullptr;
  c.out.assign(n, L'\0');
  return c.out.data();
}

std::string WrittenText(const CarriedData& c) {
  if (c.out.empty()) return {};
  return WideToUtf8(std::wstring_view(c.out.data(), wcsnlen(c.out.data(), c.out.size())));
}

// Copies `text` into the caller's buffer of `capacity` characters; the characters copied.
int CopyInto(LPWSTR buffer, int capacity, std::string_view utf8) {
  if (!buffer || capacity <= 0) return 0;
  std::wstring text = Utf8ToWide(utf8);
  size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::wmemcpy(buffer, text.data(), n);
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

}  // namespace

bool IsControlMessage(UINT msg) {
  switch (msg) {
    case LB_GETSELITEMS:
    case LVM_GETITEMTEXTW:
    case TVM_GETITEMW:
    case TCM_GETITEMW:
    case DTM_GETSYSTEMTIME:
    case VLM_GETITEMTEXT:
    case VLM_ACCCHAIN:
    case VLM_ACCTREE: return true;
    default: return false;
  }
}

std::string EncodeControlRequest(UINT msg, WPARAM, LPARAM lParam) {
  Writer w(0);
  switch (msg) {
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      w.I32(item->iSubItem).I32(item->pszText ? item->cchTextMax : 0);
      break;
    }
    case TVM_GETITEMW: {
      auto* item = reinterpret_cast<const TVITEMW*>(lParam);
      w.U32(item->mask).U64(reinterpret_cast<uintptr_t>(item->hItem)).U32(item->stateMask);
      w.I32(item->pszText ? item->cchTextMax : 0);
      break;
    }
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<const TCITEMW*>(lParam);
      w.U32(item->mask).I32(item->pszText ? item->cchTextMax : 0);
      break;
    }
    default:  // the rest carry nothing but wParam
      break;
  }
  return Body(w);
}

bool DecodeControlRequest(CarriedData& c, WPARAM* wParam, LPARAM* lParam) {
  Reader r(c.bytes);
  ControlItem& it = c.item;
  switch (c.msg) {
    case LB_GETSELITEMS:
      it.indexes.assign(std::min(static_cast<size_t>(*wParam), kMaxIndexes), -1);
      *wParam = it.indexes.size();
      *lParam = reinterpret_cast<LPARAM>(it.indexes.data());
      return true;
    case LVM_GETITEMTEXTW:
      it.lv.mask = LVIF_TEXT;
      it.lv.iItem = static_cast<int>(*wParam);
      it.lv.iSubItem = r.I32();
      it.lv.cchTextMax = static_cast<int>(Room(r.I32()));
      it.lv.pszText = TextRoom(c, it.lv.cchTextMax);
      *lParam = reinterpret_cast<LPARAM>(&it.lv);
      return r.AtEnd();
    case TVM_GETITEMW:
      it.tv.mask = r.U32();
      it.tv.hItem = reinterpret_cast<HTREEITEM>(static_cast<uintptr_t>(r.U64()));
      it.tv.stateMask = r.U32();
      it.tv.cchTextMax = static_cast<int>(Room(r.I32()));
      it.tv.pszText = TextRoom(c, it.tv.cchTextMax);
      *lParam = reinterpret_cast<LPARAM>(&it.tv);
      return r.AtEnd();
    case TCM_GETITEMW:
      it.tc.mask = r.U32();
      it.tc.cchTextMax = static_cast<int>(Room(r.I32()));
      it.tc.pszText = TextRoom(c, it.tc.cchTextMax);
      *lParam = reinterpret_cast<LPARAM>(&it.tc);
      return r.AtEnd();
    case DTM_GETSYSTEMTIME: *lParam = reinterpret_cast<LPARAM>(&it.time); return true;
    case VLM_GETITEMTEXT:
    case VLM_ACCCHAIN:
    case VLM_ACCTREE: *lParam = reinterpret_cast<LPARAM>(&it.whole); return true;
    default: return false;
  }
}

std::string EncodeControlAnswer(const CarriedData& c, LRESULT result) {
  Writer w(0);
  const ControlItem& it = c.item;
  switch (c.msg) {
    case LB_GETSELITEMS: {
      size_t n = result > 0 ? std::min(static_cast<size_t>(result), it.indexes.size()) : 0;
      w.U32(static_cast<uint32_t>(n));
      for (size_t i = 0; i < n; ++i) w.I32(it.indexes[i]);
      break;
    }
    case LVM_GETITEMTEXTW:
    case TCM_GETITEMW: w.Str(WrittenText(c)); break;
    case TVM_GETITEMW: w.U32(it.tv.state).I32(it.tv.cChildren).Str(WrittenText(c)); break;
    case DTM_GETSYSTEMTIME:
      w.U16(it.time.wYear).U16(it.time.wMonth).U16(it.time.wDayOfWeek).U16(it.time.wDay);
      w.U16(it.time.wHour).U16(it.time.wMinute).U16(it.time.wSecond).U16(it.time.wMilliseconds);
      break;
    case VLM_GETITEMTEXT:
    case VLM_ACCCHAIN:
    case VLM_ACCTREE: w.Str(WideToUtf8(it.whole)); break;
    default: break;
  }
  return Body(w);
}

LRESULT DeliverControlAnswer(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT result, const std::string& answer) {
  Reader r(answer);
  switch (msg) {
    case LB_GETSELITEMS: {
      auto* out = reinterpret_cast<int*>(lParam);
      uint32_t n = r.U32();
      if (!r.Ok()) return LB_ERR;
      for (uint32_t i = 0; i < n && i < wParam; ++i) out[i] = r.I32();
      return r.Ok() ? result : LB_ERR;
    }
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      std::string_view text = r.Str();
      return r.Ok() ? CopyInto(item->pszText, item->cchTextMax, text) : 0;
    }
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lParam);
      std::string_view text = r.Str();
      if (!r.Ok()) return FALSE;
      CopyInto(item->pszText, item->cchTextMax, text);
      return result;
    }
    case TVM_GETITEMW: {
      auto* item = reinterpret_cast<TVITEMW*>(lParam);
      UINT state = r.U32();
      int children = r.I32();
      std::string_view text = r.Str();
      if (!r.Ok()) return FALSE;
      if (item->mask & TVIF_STATE) item->state = state & item->stateMask;
      if (item->mask & TVIF_CHILDREN) item->cChildren = children;
      if (item->mask & TVIF_TEXT) CopyInto(item->pszText, item->cchTextMax, text);
      return result;
    }
    case DTM_GETSYSTEMTIME: {
      SYSTEMTIME t;
      t.wYear = r.U16();
      t.wMonth = r.U16();
      t.wDayOfWeek = r.U16();
      t.wDay = r.U16();
      t.wHour = r.U16();
      t.wMinute = r.U16();
      t.wSecond = r.U16();
      t.wMilliseconds = r.U16();
      if (!r.Ok()) return GDT_ERROR;
      if (result == GDT_VALID) *reinterpret_cast<SYSTEMTIME*>(lParam) = t;
      return result;
    }
    case VLM_GETITEMTEXT:
    case VLM_ACCCHAIN:
    case VLM_ACCTREE: {
      std::string_view text = r.Str();
      if (!r.Ok()) return LB_ERR;
      *reinterpret_cast<std::wstring*>(lParam) = result < 0 ? std::wstring() : Utf8ToWide(text);
      return result;
    }
    default: return result;
  }
}

}  // namespace vl_user
