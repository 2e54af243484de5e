// Uploads in the clients' multipart form and downloads of what was stored.
#include <filesystem>

#include "platform/base/request_signature.h"
#include "service/protocol/json_text.h"
#include "service/tests/service_fixture.h"

namespace {

const std::string kFileBoundary = "---------------------------7b4a6d158c9";

// The body exactly as the clients' HTTP client frames one file.
std::string MultipartBody(const std::string& file_name, const std::string& content) {
  return "--" + kFileBoundary + "\r\nContent-Disposition: form-data; name=\"upfile\"; filename=\"" + file_name +
         "\"\r\nContent-Type: multipart/form-data\r\n\r\n" + content + "\r\n--" + kFileBoundary +
         "\r\nContent-Disposition: form-data; name=\"upload\"\r\n\r\nhello\r\n--" + kFileBoundary + "--\r\n";
}

}  // namespace

class FileTest : public CServiceFixture {
 protected:
  Json::Value Upload(const std::string& file_name, const std::string& content) {
    // An upload's signature covers the file's bytes.
    SHttpReply reply = Client().Post("/upload", MultipartBody(file_name, content),
                                     "multipart/form-data; boundary=" + kFileBoundary, {}, Sha256Hex(content));
    EXPECT_EQ(reply.status, 200);
    Json::Value parsed;
    EXPECT_TRUE(ParseJson(reply.body, &parsed)) << reply.body;
    return parsed;
  }
  std::string PathOf(const std::string& reference) { return reference.substr(Settings().base_url.size()); }
};

TEST_F(FileTest, UploadsComeBackByteForByte) {
  std::string binary;
  for (int round = 0; round < 300; ++round)
    for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  binary += "\r\n--" + kFileBoundary.substr(0, 10);  // a boundary-like tail inside the data
  const std::pair<std::string, std::string> files[] = {{"a.png", "xyz"}, {"empty.jpg", ""}, {"Bg2024.jpg", binary}};
  for (const auto& file : files) {
    Json::Value reply = Upload(file.first, file.second);
    ASSERT_EQ(reply["code"].asInt(), 0) << reply;
    std::string reference = reply["file"].asString();
    ASSERT_EQ(reference.rfind(Settings().base_url + "/files/", 0), 0u) << reference;
    EXPECT_EQ(reference.substr(reference.size() - file.first.size()), file.first);
    SHttpReply download = Client().Get(PathOf(reference));
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, file.second) << file.first;
  }
}

TEST_F(FileTest, ClientFileNamesNeverNameAPath) {
  Json::Value reply = Upload("..\\..\\..\\outside.txt", "data");
  ASSERT_EQ(reply["code"].asInt(), 0);
  std::string reference = reply["file"].asString();
  std::string stored = reference.substr(reference.rfind('/') + 1);
  EXPECT_TRUE(std::filesystem::exists(Settings().files_dir + "/" + stored)) << stored;
  EXPECT_EQ(stored.find(".."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Settings().files_dir + "/../outside.txt"));

  // Only names the service made are served.
  for (const char* path : {"/files/outside.txt", "/files/..%2Fservice.db", "/files/.upload-x", "/files/"})
    EXPECT_EQ(Client().Get(path).status, 404) << path;
}

TEST_F(FileTest, UploadsWithoutTheFileFieldAreRefused) {
  std::string no_file = "--" + kFileBoundary +
                        "\r\nContent-Disposition: form-data; name=\"upload\"\r\n\r\nhello\r\n--" + kFileBoundary +
                        "--\r\n";
  SHttpReply reply = Client().Post("/upload", no_file, "multipart/form-data; boundary=" + kFileBoundary);
  Json::Value parsed;
  ASSERT_TRUE(ParseJson(reply.body, &parsed));
  EXPECT_NE(parsed["code"].asInt(), 0);
  reply = Client().Post("/upload", "plain", "text/plain");
  ASSERT_TRUE(ParseJson(reply.body, &parsed));
  EXPECT_NE(parsed["code"].asInt(), 0);
  // Nothing half-written is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(Settings().files_dir))
    ADD_FAILURE() << "left over: " << entry.path();
}
