#include "platform/com/stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/com/object.h"

struct VlGlobalBlock {
  BYTE* data = nullptr;
  size_t size = 0;
  int locks = 0;
};

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
  auto* block = new (std::nothrow) VlGlobalBlock;
  if (!block) return nullptr;
  if (bytes) {
    block->data = static_cast<BYTE*>((flags & GMEM_ZEROINIT) ? calloc(bytes, 1) : malloc(bytes));
    if (!block->data) {
      delete block;
      return nullptr;
    }
  }
  block->size = bytes;
  return block;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags) {
  if (!block || block->locks > 0) return nullptr;
  if (bytes == 0) {
    free(block->data);
    block->data = nullptr;
  } else {
    auto* data = static_cast<BYTE*>(realloc(block->data, bytes));
    if (!data) return nullptr;
    if ((flags & GMEM_ZEROINIT) && bytes > block->size) memset(data + block->size, 0, bytes - block->size);
    block->data = data;
  }
  block->size = bytes;
  return block;
}

void* GlobalLock(HGLOBAL block) {
  if (!block) return nullptr;
  ++block->locks;
  // A lock of an empty block still gives a pointer, as callers test it for null.
  static BYTE empty;
  return block->data ? block->data : &empty;
}

BOOL GlobalUnlock(HGLOBAL block) {
  if (!block || block->locks == 0) return FALSE;
  return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL block) { return block ? block->size : 0; }

HGLOBAL GlobalFree(HGLOBAL block) {
  if (block) free(block->data);
  delete block;
  return nullptr;
}

namespace {

// The stream: one position over the block, which always has the stream's size. Not
// thread-safe, as a stream is used by one thread at a time.
class CHGlobalStream : public CComObjectRoot, public IStream {
 public:
  using Interfaces = InterfaceList<IStream, ISequentialStream>;

  void Attach(HGLOBAL block, bool own) {
    block_ = block;
    own_ = own;
  }
  HGLOBAL Block() const { return block_; }
  void FinalRelease() {
    if (own_) GlobalFree(block_);
  }

  STDMETHODIMP Read(void* data, ULONG count, ULONG* read) override {
    if (!data && count) return E_POINTER;
    const size_t size = block_->size;
    const size_t n = position_ >= size ? 0 : std::min<size_t>(count, size - size_t(position_));
    if (n) memcpy(data, block_->data + position_, n);
    position_ += n;
    if (read) *read = ULONG(n);
    return S_OK;
  }

  STDMETHODIMP Write(const void* data, ULONG count, ULONG* written) override {
    if (written) *written = 0;
    if (!data && count) return E_POINTER;
    const ULONGLONG end = position_ + count;
    if (end > block_->size && FAILED(SetSize(end))) return STG_E_MEDIUMFULL;
    if (count) memcpy(block_->data + position_, data, count);
    position_ = end;
    if (written) *written = count;
    return S_OK;
  }

  STDMETHODIMP Seek(LONGLONG move, DWORD origin, ULONGLONG* position) override {
    LONGLONG base = 0;
    switch (origin) {
      case STREAM_SEEK_SET: base = 0; break;
      case STREAM_SEEK_CUR: base = LONGLONG(position_); break;
      case STREAM_SEEK_END: base = LONGLONG(block_->size); break;
      default: return STG_E_INVALIDFUNCTION;
    }
    if ((move < 0 && base + move < 0) || (move > 0 && base > std::numeric_limits<LONGLONG>::max() - move))
      return STG_E_INVALIDFUNCTION;
    position_ = ULONGLONG(base + move);
    if (position) *position = position_;
    return S_OK;
  }

  STDMETHODIMP SetSize(ULONGLONG size) override {
    if (size > std::numeric_limits<size_t>::max() / 2) return STG_E_MEDIUMFULL;
    if (size == block_->size) return S_OK;
    if (!GlobalReAlloc(block_, size_t(size), GMEM_ZEROINIT)) return block_->locks ? STG_E_ACCESSDENIED : E_OUTOFMEMORY;
    return S_OK;
  }

  STDMETHODIMP GetSize(ULONGLONG* size) override {
    if (!size) return E_POINTER;
    *size = block_->size;
    return S_OK;
  }

 private:
  HGLOBAL block_ = nullptr;
  bool own_ = false;
  ULONGLONG position_ = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream) {
  if (!stream) return E_POINTER;
  *stream = nullptr;
  const bool made = !block;
  if (made && !(block = GlobalAlloc(GMEM_MOVEABLE, 0))) return E_OUTOFMEMORY;
  CComObject<CHGlobalStream>* object = nullptr;
  HRESULT hr = CComObject<CHGlobalStream>::CreateInstance(&object);
  if (FAILED(hr)) {
    if (made) GlobalFree(block);
    return hr;
  }
  object->Attach(block, deleteOnRelease != FALSE);
  object->AddRef();
  *stream = object;
  return S_OK;
}

HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (!block) return E_INVALIDARG;
  *block = nullptr;
  auto* ours = dynamic_cast<CHGlobalStream*>(stream);
  if (!ours) return E_INVALIDARG;
  *block = ours->Block();
  return S_OK;
}
