// The step requests against the local service: recorded steps with their pictures, the
// getters and updates, and every failure counted as one (refusal, silence, unreadable reply).
#include <gtest/gtest.h>
#include <json/value.h>
#include <sys/stat.h>

#include "client/common/file/cachedpicture.h"
#include "client/common/interfmanager/interfmanager.h"
#include "client/common/interfmanager/serverjson.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/rawhttpserver.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/ide/vantrel/action/steprecord.h"
#include "client/ide/vantrel/action/steprequests.h"
#include "client/ide/vantrel/codeedit/stepclipboard.h"
#include "platform/base/wide.h"
#include "platform/imaging/bitmap.h"
#include "platform/imaging/codec.h"
#include "platform/ui/msgbox.h"

namespace {

// A program folder whose cache/ holds a red and a blue picture.
std::string ProgramFolderWithPictures() {
  std::string folder = MakeTempFolder();
  mkdir((folder + "/cache").c_str(), 0755);
  SaveImageFile(CPixelBitmap(8, 6, MakeArgb(255, 255, 0, 0)), folder + "/cache/bg.png", "image/png");
  SaveImageFile(CPixelBitmap(4, 3, MakeArgb(255, 0, 0, 255)), folder + "/cache/obj.png", "image/png");
  return folder;
}

// A new module of the demo project.
std::wstring NewModule() {
  CJsonObjectText body;
  body.Add("project_id", "1").Add("parent_id", "0").Add("name", "steps").Add("type", "0").Add("position", "9");
  std::wstring reply;
  EXPECT_TRUE(CInterfManager::GetInstance()->PostData(MakeServerRequest("ADD_MODULE", body), reply));
  CServerReply parsed;
  EXPECT_TRUE(parsed.Judge(reply)) << WideToUtf8(reply);
  return JsonValueText(parsed.GetBody()["id"]);
}

StepData RecordedStep(const std::string& folder, const std::wstring& name) {
  StepData step;
  step.name = name;
  step.className = L"WebEdit";
  step.methodName = L"Set";
  step.displayName = L"输入";
  step.params = L"C:\\tmp\r\nnext";
  step.bgImage = Utf8ToWide(folder + "/cache/bg.png");
  step.image = Utf8ToWide(folder + "/cache/obj.png");
  step.objectPath = L"Browser(\"b\").Page(\"p\").WebEdit(\"" + name + L"\").";
  step.objectXml = L"<Root version=\"6.0\"><Object class=\"WebEdit\" name=\"q\"/></Root>";
  return step;
}

class StepRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
    SetMessageBoxAnswerer([this](const MessageBoxRequest& box) {
      m_boxes.push_back(box.text);
      return IDOK;
    });
    m_folder = ProgramFolderWithPictures();
  }
  void TearDown() override { SetMessageBoxAnswerer(nullptr); }

  CLocalService m_service{true};
  std::string m_folder;
  std::vector<std::wstring> m_boxes;
};

TEST_F(StepRequests, RecordedStepsKeepTheirTextsAndUploadTheirPictures) {
  CStepRequests requests(NewModule(), m_folder);
  StepData first = RecordedStep(m_folder, L"say \"hi\"\\");
  StepData second = RecordedStep(m_folder, L"two");
  std::wstring firstId = requests.AddStep(&first);
  std::wstring secondId = requests.AddStep(&second);
  ASSERT_FALSE(firstId.empty());
  ASSERT_FALSE(secondId.empty());
  EXPECT_EQ(0, first.image.find(L"http://")) << WideToUtf8(first.image);  // the record keeps the reference

  std::vector<StepData> steps;
  ASSERT_TRUE(requests.GetModuleSteps(&steps));
  ASSERT_EQ(2u, steps.size());
  EXPECT_EQ(firstId, steps[0].stepId);
  EXPECT_EQ(L"say \"hi\"\\", steps[0].name);
  EXPECT_EQ(L"C:\\tmpnext", steps[0].params);  // line breaks dropped, backslash kept
  EXPECT_EQ(L"输入", steps[0].displayName);
  EXPECT_EQ(first.image, steps[0].image);
  EXPECT_EQ(requests.GetModuleId(), steps[0].moduleId);

  // The picture comes back from its reference into another program's cache, pixel for pixel.
  std::string other = MakeTempFolder();
  std::string fetched = FetchStepPicture(other, steps[0].image);
  ASSERT_FALSE(fetched.empty());
  CPixelBitmap thumbnail;
  ASSERT_TRUE(MakeStepThumbnail(fetched, &thumbnail));
  EXPECT_EQ(4, thumbnail.Width());
  EXPECT_EQ(MakeArgb(255, 0, 0, 255), thumbnail.GetPixel(2, 1));

  std::wstring script, xml;
  ASSERT_TRUE(requests.GetStepScript(firstId, &script));
  EXPECT_EQ(first.objectPath, script);
  ASSERT_TRUE(requests.GetStepXML(firstId, &xml));
  EXPECT_EQ(first.objectXml, xml);
  ASSERT_TRUE(requests.UpdateStepScript(firstId, L"print('a b/c')\n"));
  ASSERT_TRUE(requests.GetStepScript(firstId, &script));
  EXPECT_EQ(L"print('a b/c')\n", script);

  ASSERT_TRUE(requests.RenumberSteps({secondId, firstId}));
  ASSERT_TRUE(requests.UpdateStepMethodZh(secondId, L"模拟点击"));
  ASSERT_TRUE(requests.UpdateStepMethodEn(secondId, L"SimuClick"));
  ASSERT_TRUE(requests.GetModuleSteps(&steps));
  ASSERT_EQ(2u, steps.size());
  EXPECT_EQ(secondId, steps[0].stepId);
  EXPECT_EQ(L"SimuClick", steps[0].methodName);

  StepClipboard::Instance()->AddStep(steps[1]);
  ASSERT_TRUE(requests.DeleteStep(firstId));
  EXPECT_TRUE(StepClipboard::Instance()->IsEmpty());
  ASSERT_TRUE(requests.GetModuleSteps(&steps));
  EXPECT_EQ(1u, steps.size());
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(StepRequests, RefusalsAreFailuresAndARefusedStepIsShownOnce) {
  CStepRequests missing(L"999999", m_folder);
  StepData step = RecordedStep(m_folder, L"x");
  EXPECT_EQ(L"", missing.AddStep(&step));
  EXPECT_EQ(1u, m_boxes.size());
  std::vector<StepData> steps;
  EXPECT_FALSE(missing.GetModuleSteps(&steps));
  std::wstring text = L"kept";
  EXPECT_FALSE(missing.GetStepScript(L"999999", &text));
  EXPECT_EQ(L"kept", text);
  EXPECT_FALSE(missing.DeleteStep(L"999999"));
  EXPECT_FALSE(missing.RenumberSteps({L"999998", L"999999"}));
}

TEST_F(StepRequests, SilenceAndUnreadableRepliesAreFailures) {
  CRawHttpServer garbage([](const SRecordedRequest&) { return CRawHttpServer::Reply(200, ""); });
  WriteTestConfig("http://127.0.0.1:" + std::to_string(garbage.Port()));
  CStepRequests requests(L"1", m_folder);
  std::vector<StepData> steps;
  std::wstring text;
  StepData step = RecordedStep(m_folder, L"x");
  EXPECT_FALSE(requests.GetModuleSteps(&steps));
  EXPECT_FALSE(requests.GetStepScript(L"1", &text));
  EXPECT_FALSE(requests.UpdateStepScript(L"1", L"x"));
  EXPECT_FALSE(requests.DeleteStep(L"1"));
  EXPECT_FALSE(requests.UpdateStepPosition(L"1", 0));
  EXPECT_EQ(L"", requests.AddStep(&step));
  EXPECT_EQ(L"", step.image);  // the upload's reply was no reference
}

TEST_F(StepRequests, OnlyPicturesOfTheCacheFolderAreUploaded) {
  CStepRequests requests(L"1", m_folder);
  std::string outside = MakeTempFolder() + "/secret.png";
  SaveImageFile(CPixelBitmap(2, 2), outside, "image/png");
  EXPECT_EQ(L"", requests.UploadImage(Utf8ToWide(outside)));
  EXPECT_EQ(L"", requests.UploadImage(Utf8ToWide(m_folder + "/cache/../cache/obj.png")));
  EXPECT_EQ(L"", requests.UploadImage(Utf8ToWide(m_folder + "/cache/missing.png")));
  EXPECT_NE(L"", requests.UploadImage(Utf8ToWide(m_folder + "/cache/obj.png")));
}

TEST(StepRecord, PictureNamesArePlainFileNames) {
  struct Case {
    const wchar_t* reference;
    const wchar_t* name;
  } cases[] = {
      {L"http://h/files/a.png", L"a.png"},
      {L"C:\\p\\cache\\b.jpg", L"b.jpg"},
      {L"c:\\x/y\\z.png", L"z.png"},
      {L"plain.png", L"plain.png"},
      {L"http://h/files/..", L""},
      {L"http://h/", L""},
      {L"", L""},
      {L"a/b\n.png", L""},
      {L"x\\../../etc/passwd", L"passwd"},  // both separators count: no way out of the cache
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, CachedPictureName(c.reference)) << WideToUtf8(c.reference);
  EXPECT_EQ("/p/cache/a.png", StepCachePath("/p", L"http://h/a.png"));
  EXPECT_EQ("", FetchStepPicture("/nonexistent", L"file:///etc/passwd"));
}

TEST(StepRecord, ObjectXmlGivesTheInnermostObjectAndThePath) {
  StepObjectFields fields;
  ASSERT_TRUE(
      ReadStepObjectXml(L"<Root version=\"6.0\"><Object class=\"Browser\" name=\"b\"><Object class=\"Page\" name=\"p\">"
                        L"<Object class=\"WebEdit\" name=\"user\" text=\"t\" BgImage=\"bg.png\" "
                        L"ObjImage=\"o.png\"/></Object></Object></Root>",
                        &fields));
  EXPECT_EQ(L"Browser(\"b\").Page(\"p\").WebEdit(\"user\").", fields.objectPath);
  EXPECT_EQ(L"WebEdit", fields.className);
  EXPECT_EQ(L"o.png", fields.objImage);
  EXPECT_FALSE(ReadStepObjectXml(L"<Root/>", &fields));
  EXPECT_FALSE(ReadStepObjectXml(L"not xml", &fields));
}

TEST(StepRecord, ThumbnailOfAnUnreadableFileIsEmpty) {
  CPixelBitmap thumbnail(3, 3);
  EXPECT_FALSE(MakeStepThumbnail("/nonexistent.png", &thumbnail));
  EXPECT_TRUE(thumbnail.IsEmpty());
}

}  // namespace
