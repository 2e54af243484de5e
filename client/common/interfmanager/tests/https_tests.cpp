// https through CHttpClient: the service's certificate is verified, so a server whose
// certificate no authority vouches for is refused before any request is sent. (The library's
// pkg-config flags switch on its TLS server.)
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "client/common/interfmanager/httpclient.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "platform/base/wide.h"

namespace {

TEST(Https, UnverifiableCertificateIsRefused) {
  ClearProxyEnvironment();
  CTestLog log;
  const std::string folder = MakeTempFolder();
  const std::string cert = folder + "/cert.pem", key = folder + "/key.pem";
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key +
                           "' -out '" + cert + "' 2>/dev/null";
  ASSERT_EQ(0, std::system(make.c_str()));

  httplib::SSLServer server(cert.c_str(), key.c_str());
  int requests = 0;
  server.Post("/interf", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content("{}", "application/json");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });

  CHttpClient client;
  std::wstring reply = L"before";
  EXPECT_FALSE(client.GetResponse(L"https://127.0.0.1:" + std::to_wstring(port) + L"/interf", L"{}", reply));
  EXPECT_EQ(L"before", reply);
  EXPECT_EQ(0, requests);
  EXPECT_EQ(1, log.Count("Error:60 ("));  // the peer's certificate could not be verified

  server.stop();
  serving.join();
  std::filesystem::remove_all(folder);
}

}  // namespace
