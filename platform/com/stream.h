#pragma once
// Movable global memory blocks and a growable stream over one: how a picture made in
// memory is handed to a caller that reads it as bytes.
//
//   HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
//   CComPtr<IStream> stream;
//   CreateStreamOnHGlobal(block, FALSE, &stream);   // the stream grows the block
//   stream->Write(bytes, size, nullptr);
//   ...  GlobalLock(block) / GlobalSize(block) read it; release the stream, then GlobalFree.
//
// A block may be resized (by its stream too) only while it is not locked.
#include <cstddef>

#include "platform/com/unknown.h"

struct VlGlobalBlock;
typedef VlGlobalBlock* HGLOBAL;

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040

// A new block of `bytes` (0 allowed); null when memory is short.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// Resizes an unlocked block (new bytes zeroed with GMEM_ZEROINIT); null, block unchanged,
// when it is locked or memory is short.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
// The block's bytes, valid until the matching GlobalUnlock; null for a null block.
void* GlobalLock(HGLOBAL block);
// TRUE while other locks remain.
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null when freed.
HGLOBAL GlobalFree(HGLOBAL block);

#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

#define STG_E_INVALIDFUNCTION VlHr(0x80030001u)
#define STG_E_MEDIUMFULL VlHr(0x80030070u)
#define STG_E_ACCESSDENIED VlHr(0x80030005u)

struct ISequentialStream : IUnknown {
  // Up to `count` bytes from the current position; S_OK also when fewer were left.
  STDMETHOD(Read)(void* data, ULONG count, ULONG* read) = 0;
  STDMETHOD(Write)(const void* data, ULONG count, ULONG* written) = 0;
};
VL_DEFINE_IID(ISequentialStream, "{0C733A30-2A1C-11CE-ADE5-00AA0044773D}")

struct IStream : ISequentialStream {
  STDMETHOD(Seek)(LONGLONG move, DWORD origin, ULONGLONG* position) = 0;
  STDMETHOD(SetSize)(ULONGLONG size) = 0;
  // The stream's size in bytes (what the system's Stat reports as cbSize).
  STDMETHOD(GetSize)(ULONGLONG* size) = 0;
};
VL_DEFINE_IID(IStream, "{0000000C-0000-0000-C000-000000000046}")

// A stream over `block` (null: a new empty movable block), its size the block's and its
// position 0. With `deleteOnRelease` the last release frees the block.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** stream);
// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for other streams.
HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block);
