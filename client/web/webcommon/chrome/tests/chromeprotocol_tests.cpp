#include <gtest/gtest.h>

#include "client/web/calvor/testkit/testkit.h"
#include "client/web/webcommon/chrome/chromeprotocol.h"

TEST(ChromeProtocol, FormatLayers) {
  std::wstring text;
  FormatLayers({L"//iframe[2]", L"//a[text()=\"Go\"]"}, text);
  EXPECT_EQ(text, L"\"//iframe[2]\",\"//a[text()='Go']\"");

  std::wstring single;
  FormatLayers({L"/html[1]/body[1]"}, single);
  EXPECT_EQ(single, L"\"/html[1]/body[1]\"");

  std::wstring empty;
  FormatLayers({}, empty);
  EXPECT_EQ(empty, L"");

  // A backslash or control character is escaped as JSON wants it.
  std::wstring escaped;
  FormatLayers({L"//p[.='a\\b\nc']"}, escaped);
  EXPECT_EQ(escaped, L"\"//p[.='a\\\\b\\nc']\"");
}

TEST(ChromeProtocol, FormatParentLayers) {
  std::wstring parent = L"unchanged";
  FormatParentLayers({L"//iframe[1]", L"//iframe[2]", L"//input[1]"}, parent);
  EXPECT_EQ(parent, L"\"//iframe[1]\",\"//iframe[2]\"");

  calvor_testkit::LogCapture log;
  std::wstring kept = L"unchanged";
  FormatParentLayers({L"//input[1]"}, kept);
  EXPECT_EQ(kept, L"unchanged");
  EXPECT_NE(log.Text().find("there are only one node element in the array."), std::string::npos);
}

TEST(ChromeProtocol, JsonStringEscapesWhatJsonNeeds) {
  EXPECT_EQ(JsonString(L"say \"hi\" \\ \n\t\x01 中文"), L"\"say \\\"hi\\\" \\\\ \\n\\t\\u0001 中文\"");
}

TEST(ChromeProtocol, LayersFromOutsideAreRewrittenOrRefused) {
  std::wstring normalized;
  ASSERT_TRUE(NormalizeLayersText(L"\"//iframe[1]\", \"//a[@title=\\\"x\\\"]\"", &normalized));
  EXPECT_EQ(normalized, L"\"//iframe[1]\",\"//a[@title=\\\"x\\\"]\"");
  ASSERT_TRUE(NormalizeLayersText(L"", &normalized));
  EXPECT_EQ(normalized, L"");

  // Texts that would close the array and add members of their own are refused.
  for (const wchar_t* bad : {L"\"//a\"]},\"call\":\"CloseTab\",\"x\":[\"", L"1,2", L"\"//a\",{}", L"\"unterminated"}) {
    std::wstring out = L"kept";
    EXPECT_FALSE(NormalizeLayersText(bad, &out)) << bad;
    EXPECT_EQ(out, L"kept");
  }
  LayerPath layers;
  ASSERT_TRUE(ParseLayersText(L"\"//iframe[1]\",\"//b\"", &layers));
  EXPECT_EQ(layers, (LayerPath{L"//iframe[1]", L"//b"}));
}

TEST(ChromeProtocol, TypedTextsAreMaskedInLogs) {
  struct Case {
    const char* text;
    const char* secret;  // must not appear in the log form
    const char* kept;    // must still appear
  } cases[] = {
      {R"({"call":"SetText","args":{"layers":["//input"],"text":"hunter2"}})", "hunter2", "//input"},
      {R"({"call":"HandleJavaScriptDialog","args":{"accept": true,"promptText": "pin 4711"}})", "4711", "accept"},
      {R"({"tag":3,"code":0,"message":"","resp":{"value":"s3cret","html tag":"input"}})", "s3cret", "html tag"},
      {R"({"event":"JavascriptDialogClosed","resp":{"params":{"info":{"message":"Name?"},"result":{"result":true,"userInput":"Zhang"}}}})",
       "Zhang", "Name?"},
  };
  for (const Case& c : cases) {
    std::string logged = RedactForLog(c.text);
    EXPECT_EQ(logged.find(c.secret), std::string::npos) << logged;
    EXPECT_NE(logged.find(c.kept), std::string::npos) << logged;
  }
  // Other commands and texts that are not JSON are logged as they stand.
  const char* select = R"({"call":"Select","args":{"layers":["//select"],"text":"北京"}})";
  EXPECT_EQ(RedactForLog(select), select);
  EXPECT_EQ(RedactForLog("not json \"text\""), "not json \"text\"");
}
