// Captures of stand-in pages (headless: print pictures are the tabs' screenshots), and
// the capture files' names and limits.
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <set>

#include "client/common/text/base64.h"
#include "client/web/webcommon/webcapture.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/mshtml/tests/mshtml_fixture.h"

namespace {

bool Near(ARGB c, int r, int g, int b) {
  return std::abs(ArgbR(c) - r) < 60 && std::abs(ArgbG(c) - g) < 60 && std::abs(ArgbB(c) - b) < 60;
}

bool FileExists(const std::wstring& path) { return access(WideToUtf8(path).c_str(), F_OK) == 0; }

std::string PngBase64(int width, int height) {
  std::vector<BYTE> png;
  EncodePng(CPixelBitmap(width, height, MakeArgb(255, 0, 128, 0)), &png);
  return CBase64::Encode(png.data(), int(png.size()));
}

}  // namespace

TEST(WebCapture, NamesAreUniqueAcrossProcessesAndReserved) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    pid_t child = fork();
    if (child == 0) {
      for (int i = 0; i < 50; ++i) {
        std::wstring name, path;
        if (!CWebCapture::ReserveCaptureFile(L"Bg", &name, &path)) _exit(1);
        std::string line = WideToUtf8(name) + "\n";
        if (write(fds[1], line.data(), line.size()) < 0) _exit(1);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  close(fds[1]);
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
  }
  std::string all;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) all.append(buffer, size_t(n));
  close(fds[0]);
  std::set<std::string> names;
  std::regex pattern(R"(Bg\d{8}-\d{9}-\d{5}\.jpg)");
  for (size_t start = 0, end; (end = all.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string name = all.substr(start, end - start);
    EXPECT_TRUE(std::regex_match(name, pattern)) << name;
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    EXPECT_TRUE(FileExists(CWebCapture::CacheFolder() + L"/" + Utf8ToWide(name)));
    unlink(WideToUtf8(CWebCapture::CacheFolder() + L"/" + Utf8ToWide(name)).c_str());
  }
  EXPECT_EQ(names.size(), 100u);
}

TEST(WebCapture, ScreenshotsAreCheckedBeforeDecoding) {
  CWebCapture capture;
  const RECT rect{2, 2, 8, 8};
  std::wstring path;
  // A header up to the first comma is skipped.
  ASSERT_TRUE(capture.SaveBase64BgImage("data:image/png;base64," + PngBase64(20, 20), rect, &path));
  CPixelBitmap saved;
  ASSERT_TRUE(LoadImageFile(WideToUtf8(path), &saved));
  EXPECT_EQ(saved.Width(), 20);
  EXPECT_TRUE(Near(saved.GetPixel(2, 5), 255, 0, 0));
  unlink(WideToUtf8(path).c_str());

  // No picture, a picture too large a side (its header says so), a text too long:
  // refused, and no file is left behind or handed out.
  std::vector<BYTE> png;
  EncodePng(CPixelBitmap(4, 4), &png);
  png[16] = 0, png[17] = 0, png[18] = 0x4F, png[19] = 0x00;  // width 20224
  std::string wide = CBase64::Encode(png.data(), int(png.size()));
  for (const std::string& bad :
       {std::string("bm90IGEgcGljdHVyZQ=="), wide, std::string(kMaxScreenshotBase64 + 1, 'A')}) {
    std::wstring none;
    EXPECT_FALSE(capture.SaveBase64BgImage(bad, rect, &none));
    EXPECT_TRUE(none.empty());
  }
}

TEST(WebCapture, StaticImageFramesTheElement) {
  MshtmlTestRuntime();
  CFixtureSite site;
  site.Page("pic.html",
            "<html><body style='margin:0;background:#fff'>"
            "<div id='box' style='position:absolute;left:50px;top:40px;width:100px;height:60px;background:#00f'></div>"
            "</body></html>");
  CLauncherProcess launcher({"-nohome", site.Url("pic.html")});
  auto tabs = launcher.WaitForTabs(1);
  ASSERT_FALSE(tabs.empty());
  DWORD_PTR token = 0;
  SendMessageTimeout(tabs[0].server, RegisterWindowMessage(L"WM_HTML_GETOBJECT"), 0, 0, SMTO_BLOCK, 5000, &token);
  CComPtr<IHTMLDocument3> document;
  ObjectFromLresult(LRESULT(token), IID_OF(IHTMLDocument3), 0, reinterpret_cast<void**>(&document));
  ASSERT_TRUE(document);
  CComPtr<IHTMLElement> box;
  document->getElementById(CComBSTR(L"box"), &box);
  ASSERT_TRUE(box);

  CWebCapture capture;
  std::wstring objectName, bgName;
  ASSERT_TRUE(capture.GetStaticImage(box, &objectName, &bgName));
  CPixelBitmap object, bg;
  ASSERT_TRUE(LoadImageFile(WideToUtf8(CWebCapture::CacheFolder() + L"/" + objectName), &object));
  ASSERT_TRUE(LoadImageFile(WideToUtf8(CWebCapture::CacheFolder() + L"/" + bgName), &bg));
  EXPECT_EQ(object.Width(), 100);
  EXPECT_EQ(object.Height(), 60);
  EXPECT_TRUE(Near(object.GetPixel(50, 30), 0, 0, 255));
  EXPECT_TRUE(Near(bg.GetPixel(50, 70), 255, 0, 0));      // the frame's left edge
  EXPECT_TRUE(Near(bg.GetPixel(100, 70), 0, 0, 255));     // inside: the element
  EXPECT_TRUE(Near(bg.GetPixel(10, 10), 255, 255, 255));  // outside: the page
  unlink(WideToUtf8(CWebCapture::CacheFolder() + L"/" + objectName).c_str());
  unlink(WideToUtf8(CWebCapture::CacheFolder() + L"/" + bgName).c_str());

  // The recorder's form: the framed page as a bitmap the caller owns, then stored.
  const RECT rect{50, 40, 150, 100};
  std::unique_ptr<CPixelBitmap> framed;
  capture.GetBgBitmap(tabs[0].server, rect, &framed);
  ASSERT_TRUE(framed);
  EXPECT_TRUE(Near(framed->GetPixel(50, 70), 255, 0, 0));
  EXPECT_TRUE(Near(framed->GetPixel(100, 70), 0, 0, 255));
  std::wstring stored;
  ASSERT_TRUE(capture.SaveBitmapToCache(*framed, &stored));
  EXPECT_EQ(stored.rfind(L"Bg", 0), 0u);
  CPixelBitmap reread;
  ASSERT_TRUE(LoadImageFile(WideToUtf8(CWebCapture::CacheFolder() + L"/" + stored), &reread));
  EXPECT_EQ(reread.Width(), framed->Width());
  EXPECT_TRUE(Near(reread.GetPixel(50, 70), 255, 0, 0));
  unlink(WideToUtf8(CWebCapture::CacheFolder() + L"/" + stored).c_str());

  // The same by window and by element, as files.
  std::wstring byWindow, byElement;
  capture.GetBGImage(tabs[0].server, rect, &byWindow);
  capture.SaveElementBgImage(box, &byElement);
  ASSERT_FALSE(byWindow.empty());
  ASSERT_FALSE(byElement.empty());
  for (const std::wstring& path : {CWebCapture::CacheFolder() + L"/" + byWindow, byElement}) {
    CPixelBitmap file;
    ASSERT_TRUE(LoadImageFile(WideToUtf8(path), &file));
    EXPECT_TRUE(Near(file.GetPixel(50, 70), 255, 0, 0));
    EXPECT_TRUE(Near(file.GetPixel(100, 70), 0, 0, 255));
    unlink(WideToUtf8(path).c_str());
  }

  // No window, no picture: nothing handed out.
  std::unique_ptr<CPixelBitmap> none = std::make_unique<CPixelBitmap>();
  capture.GetBgBitmap(nullptr, rect, &none);
  EXPECT_FALSE(none);
  std::wstring noName;
  capture.GetBGImage(nullptr, rect, &noName);
  EXPECT_TRUE(noName.empty());
  EXPECT_FALSE(capture.SaveBitmapToCache(CPixelBitmap(), &noName));
  EXPECT_TRUE(noName.empty());
}

TEST(WebCapture, PairAndDynamicImages) {
  MshtmlTestRuntime();
  CFixtureSite site;
  site.Page("pair.html",
            "<html><body style='margin:0;background:#fff'>"
            "<div id='one' style='position:absolute;left:50px;top:40px;width:100px;height:60px;background:#00f'></div>"
            "<div id='two' style='position:absolute;left:300px;top:200px;width:40px;height:30px;background:#0f0'></div>"
            "</body></html>");
  CLauncherProcess launcher({"-nohome", site.Url("pair.html")});
  auto tabs = launcher.WaitForTabs(1);
  ASSERT_FALSE(tabs.empty());
  CComPtr<IHTMLDocument3> document = DocumentOfContentWindow<IHTMLDocument3>(tabs[0].server);
  ASSERT_TRUE(document);
  CComPtr<IHTMLElement> one = ElementById(document, L"one"), two = ElementById(document, L"two");
  ASSERT_TRUE(one && two);
  auto path_of = [](const std::wstring& name) { return CWebCapture::CacheFolder() + L"/" + name; };

  // One rectangle holds both elements, far apart as they are.
  CWebCapture capture;
  std::wstring objectName, bgName;
  capture.GetPairStaticImage(one, two, &objectName, &bgName);
  CPixelBitmap object, bg;
  ASSERT_TRUE(LoadImageFile(WideToUtf8(path_of(objectName)), &object));
  ASSERT_TRUE(LoadImageFile(WideToUtf8(path_of(bgName)), &bg));
  EXPECT_EQ(object.Width(), 290);
  EXPECT_EQ(object.Height(), 190);
  EXPECT_TRUE(Near(object.GetPixel(10, 10), 0, 0, 255));
  EXPECT_TRUE(Near(object.GetPixel(275, 180), 0, 255, 0));
  EXPECT_TRUE(Near(object.GetPixel(150, 100), 255, 255, 255));
  EXPECT_TRUE(Near(bg.GetPixel(50, 150), 255, 0, 0));  // the frame's left edge
  for (const std::wstring& name : {objectName, bgName}) unlink(WideToUtf8(path_of(name)).c_str());

  // The caller's rectangle; a name only for a file that was written (a headless tab has
  // no picture on the screen).
  std::wstring dynamicObject, dynamicBg;
  capture.GetDynamicImage(two, &dynamicObject, &dynamicBg, RECT{300, 200, 340, 230});
  ASSERT_FALSE(dynamicBg.empty());
  EXPECT_TRUE(FileExists(path_of(dynamicBg)));
  EXPECT_TRUE(dynamicObject.empty() || FileExists(path_of(dynamicObject)));
  for (const std::wstring& name : {dynamicObject, dynamicBg})
    if (!name.empty()) unlink(WideToUtf8(path_of(name)).c_str());

  // Without an element nothing is written and no name handed out.
  std::wstring none1, none2;
  capture.GetDynamicImage(nullptr, &none1, &none2, RECT{0, 0, 5, 5});
  capture.GetPairStaticImage(one, nullptr, &none1, &none2);
  EXPECT_TRUE(none1.empty() && none2.empty());
}
