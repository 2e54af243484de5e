// Pure pieces: the URL codec, file names, number texts, signatures and the key file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/base/url_codec.h"
#include "service/accounts/client_key.h"
#include "service/files/file_store.h"
#include "service/protocol/json_text.h"
#include "service/protocol/service_error.h"
#include "service/tests/service_fixture.h"

TEST(UrlCodec, EncodesAsTheClientsDoAndDecodesBack) {
  const std::pair<std::string, std::string> cases[] = {
      {"a b/c", "a+b%2Fc"},
      {"a b-c/d", "a+b-c%2Fd"},
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"x&y=\"z\"", "x%26y%3D%22z%22"},
      {"\xE4\xB8\xAD", "%E4%B8%AD"},  // one UTF-8 character, each byte escaped
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlEncode(c.first), c.second) << c.first;
    EXPECT_EQ(UrlDecode(c.second), c.first) << c.second;
  }
  EXPECT_EQ(UrlDecode("a%2fd%4a%4A"), "a/dJJ");
  EXPECT_EQ(UrlDecode("a%2Bb+c"), "a+b c");
  // A "%" without two hexadecimal digits stays as it is and reading stops at the end.
  EXPECT_EQ(UrlDecode("100%"), "100%");
  EXPECT_EQ(UrlDecode("%4"), "%4");
  EXPECT_EQ(UrlDecode("%zz1"), "%zz1");
}

TEST(FileNames, NoPathOfAClientReachesTheFileSystem) {
  const std::pair<std::string, std::string> cases[] = {
      {"a.png", "a.png"},
      {"C:\\Users\\x\\cache\\Bg20240101.jpg", "Bg20240101.jpg"},
      {"../../etc/passwd", "passwd"},
      {"..", "file"},
      {"", "file"},
      {".hidden", "hidden"},
      {"a b&c.png", "a_b_c.png"},
      {"\xE5\x9B\xBE.png", "___.png"},
      {std::string(300, 'x') + ".jpeg", std::string(95, 'x') + ".jpeg"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.first), c.second) << c.first;
}

TEST(NumberTexts, PositionsHaveNoTrailingZeros) {
  EXPECT_EQ(PositionText(2.5), "2.5");
  EXPECT_EQ(PositionText(3.0), "3");
  EXPECT_EQ(PositionText(0.0), "0");
  EXPECT_EQ(PositionText(-1.25), "-1.25");
  EXPECT_EQ(PositionText(1.0 / 3), "0.333333");
}

TEST(Signatures, Md5MatchesTheReferenceSuite) {
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(Signatures, SignTextSortsTheKeysAndKeepsValuesAsSent) {
  Json::Value request;
  ASSERT_TRUE(ParseJson(
      R"({"mobile":"13800000000","vcode":"1&2=3","from":"vl_client","timestamp":1700000000123,"requestid":"{G}","sign":"x"})",
      &request));
  EXPECT_EQ(SignatureText(request, "ABCDEFG-0123456789abcdefghijABCDEFGHIJKL"),
            "from=vl_client&mobile=13800000000&requestid={G}&timestamp=1700000000123&vcode=1&2=3&"
            "ABCDEFG-0123456789abcdefghijABCDEFGHIJKL");
  // The signature covers the UTF-8 bytes of the values.
  request["project_name"] = "\xE9\xA1\xB9\xE7\x9B\xAE";
  EXPECT_EQ(Sign(request, "K"), "c8f21e7cfad99b202636f0064a934360");
  EXPECT_NE(SignatureText(request, "K").find("project_name=\xE9\xA1\xB9\xE7\x9B\xAE&"), std::string::npos);
}

TEST(ClientKey, IsMadeOnceWithOwnerOnlyAccess) {
  CTempFolder folder;
  std::string path = folder.Path() + "/client.key";
  bool created = false;
  std::string key = LoadOrCreateClientKey(path, &created);
  EXPECT_TRUE(created);
  EXPECT_TRUE(IsWellFormedClientKey(key)) << key;
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(LoadOrCreateClientKey(path, &created), key);
  EXPECT_FALSE(created);
  EXPECT_NE(GenerateClientKey(), key);

  std::ofstream(path) << "not a key\n";
  EXPECT_THROW(LoadOrCreateClientKey(path), CServiceError);
  for (const char* bad : {"ABCDEF-0123456789abcdefghijABCDEFGHIJKLM", "ABCDEFGH0123456789abcdefghijABCDEFGHIJKL",
                          "abcdefg-0123456789abcdefghijABCDEFGHIJKL", "ABCDEFG-0123456789abcdefghijABCDEFGHIJK!"})
    EXPECT_FALSE(IsWellFormedClientKey(bad)) << bad;
}
