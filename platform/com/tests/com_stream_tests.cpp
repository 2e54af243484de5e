// Global memory blocks and the stream over one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/com.h"

namespace {

std::string ReadAll(IStream* stream) {
  std::string text(64, '\0');
  ULONG read = 0;
  EXPECT_EQ(stream->Read(text.data(), ULONG(text.size()), &read), S_OK);
  text.resize(read);
  return text;
}

TEST(GlobalStream, WritesGrowTheBlockTheCallerReads) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_TRUE(block);
  {
    CComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("hello world", 11, &written), S_OK);
    EXPECT_EQ(written, 11u);
    EXPECT_EQ(GlobalSize(block), 11u);

    // Overwrite in the middle, then read from the start and from the end.
    ULONGLONG position = 0;
    ASSERT_EQ(stream->Seek(6, STREAM_SEEK_SET, &position), S_OK);
    stream->Write("WORLD", 5, nullptr);
    stream->Seek(0, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(ReadAll(stream), "hello WORLD");
    EXPECT_EQ(ReadAll(stream), "");
    EXPECT_NE(stream->Seek(-12, STREAM_SEEK_END, nullptr), S_OK);
    EXPECT_EQ(stream->Seek(5, 7, nullptr), STG_E_INVALIDFUNCTION);

    // Writing past the end fills the gap with zeros.
    stream->Seek(13, STREAM_SEEK_SET, nullptr);
    stream->Write("!", 1, nullptr);
    ULONGLONG size = 0;
    stream->GetSize(&size);
    EXPECT_EQ(size, 14u);

    HGLOBAL under = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &under), S_OK);
    EXPECT_EQ(under, block);

    // A locked block is not moved: the stream cannot grow it meanwhile.
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(bytes, 14), std::string("hello WORLD\0\0!", 14));
    EXPECT_NE(stream->Write("more", 4, nullptr), S_OK);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(stream->Write("more", 4, nullptr), S_OK);
  }
  // The stream did not own the block: it is still there.
  EXPECT_EQ(GlobalSize(block), 18u);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalStream, OwnBlockAndForeignStreams) {
  CComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  HGLOBAL block = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
  EXPECT_TRUE(block);
  EXPECT_EQ(GlobalSize(block), 0u);
  CComPtr<ISequentialStream> sequential;
  EXPECT_EQ(stream->QueryInterface(IID_OF(ISequentialStream), reinterpret_cast<void**>(&sequential)), S_OK);

  EXPECT_EQ(GetHGlobalFromStream(nullptr, &block), E_INVALIDARG);
  EXPECT_EQ(block, nullptr);
  HGLOBAL zeroed = GlobalAlloc(GMEM_ZEROINIT, 4);
  EXPECT_EQ(std::memcmp(GlobalLock(zeroed), "\0\0\0\0", 4), 0);
  GlobalUnlock(zeroed);
  GlobalFree(zeroed);
}

}  // namespace
