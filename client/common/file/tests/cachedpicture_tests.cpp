// Step pictures from the cache: an address from outside names only a plain file in the cache
// folder, is fetched over http or https only, and a cached picture is not fetched again.
#include <gtest/gtest.h>

#include "client/common/file/cachedpicture.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "platform/base/wide.h"

namespace {

TEST(CachedPicture, OnlyAPlainLastSegmentNamesTheFile) {
  struct {
    const wchar_t* location;
    const wchar_t* name;
  } cases[] = {{L"http://h/files/a%20b.png", L"a%20b.png"},
               {L"C:\\pics\\obj 1.jpg", L"obj 1.jpg"},
               {L"x.png", L"x.png"},
               {L"http://h/..", L""},
               {L"http://h/.", L""},
               {L"http://h/dir/", L""},
               {L"a\\..", L""},
               {L"http://h/bad\nname", L""}};
  for (const auto& c : cases) EXPECT_EQ(c.name, CachedPictureName(c.location)) << WideToUtf8(c.location);
}

TEST(CachedPicture, DownloadsOnceAndOnlyOverTheWeb) {
  ClearProxyEnvironment();
  CRawHttpServer server([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, "PNGDATA"); });
  const std::wstring folder = Utf8ToWide(MakeTempFolder()) + L"/cache";
  const std::wstring base = L"http://127.0.0.1:" + std::to_wstring(server.Port());
  const std::wstring path = FetchCachedPicture(base + L"/files/obj.png", folder);
  EXPECT_EQ(folder + L"/obj.png", path);
  EXPECT_EQ("PNGDATA", ReadWholeFile(WideToUtf8(path)));
  EXPECT_EQ(path, FetchCachedPicture(base + L"/other/obj.png", folder));  // cached: no second fetch
  EXPECT_EQ(1u, server.Requests().size());

  EXPECT_EQ(L"", FetchCachedPicture(base + L"/files/..", folder));
  EXPECT_EQ(L"", FetchCachedPicture(L"file:///etc/passwd", folder));
  EXPECT_EQ(L"", FetchCachedPicture(L"/etc/hostname", folder));
  EXPECT_EQ(1u, server.Requests().size());
}

}  // namespace
