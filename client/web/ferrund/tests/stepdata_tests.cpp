// The action layer's step data against the local service: an object description with its
// two pictures written back and read again, a failed upload keeping the stored picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/common/config/runconfig.h"
#include "client/common/interfmanager/testing/localservice.h"
#include "client/common/interfmanager/testing/testenv.h"
#include "client/web/ferrund/action/actioncommon.h"
#include "client/web/ferrund/action/steppicture.h"
#include "platform/base/wide.h"

namespace {

class StepDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    WriteTestConfig(m_service.BaseUrl());
    CRunConfig::FreeInstance();
  }
  void TearDown() override {
    DeleteStepPicture(m_image);
    DeleteStepPicture(m_bgImage);
    CRunConfig::FreeInstance();
  }
  std::wstring Picture(ARGB colour) {
    std::wstring path;
    EXPECT_TRUE(SaveStepPicture(CPixelBitmap(8, 8, colour), &path));
    return path;
  }

  CTestLog m_log;
  CLocalService m_service{true};
  std::wstring m_image, m_bgImage;
};

TEST_F(StepDataTest, DescriptionAndPicturesRoundTripAndAFailedUploadKeepsTheOldPicture) {
  const std::wstring xml =
      L"<Root><Object class=\"WebEdit\" name='say \"hi\" 中文'><item value=\"a|b\\c %41+\"/></Object></Root>";
  m_image = Picture(MakeArgb(255, 255, 0, 0));
  m_bgImage = Picture(MakeArgb(255, 0, 0, 255));
  ASSERT_TRUE(CActionCommon::UpdateObjectXml(L"2", xml, L"Browser(\"Demo\").Page(\"Login\")", m_image, m_bgImage));

  std::wstring stored, image, bgImage;
  ASSERT_TRUE(CActionCommon::GetStepXML(L"2", stored));
  EXPECT_EQ(stored, xml);
  ASSERT_TRUE(CActionCommon::GetStepImage(L"2", image));
  ASSERT_TRUE(CActionCommon::GetStepBgImage(L"2", bgImage));
  EXPECT_FALSE(image.empty());
  EXPECT_FALSE(bgImage.empty());
  EXPECT_NE(image, bgImage);

  // The element picture is gone: its member goes empty and the service keeps the old one.
  ASSERT_TRUE(CActionCommon::UpdateObjectXml(L"2", L"<Root/>", L"", L"/nonexistent/shot.jpg", m_bgImage));
  std::wstring keptImage, newBgImage;
  ASSERT_TRUE(CActionCommon::GetStepImage(L"2", keptImage));
  ASSERT_TRUE(CActionCommon::GetStepBgImage(L"2", newBgImage));
  EXPECT_EQ(keptImage, image);
  EXPECT_NE(newBgImage, bgImage);
  EXPECT_TRUE(CActionCommon::GetStepXML(L"2", stored));
  EXPECT_EQ(stored, L"<Root/>");

  EXPECT_FALSE(CActionCommon::UpdateObjectXml(L"999999", xml, L"", L"", L""));  // no such step
}

TEST_F(StepDataTest, StepPicturesArePrivateAndUniquelyNamed) {
  m_image = Picture(MakeArgb(255, 0, 255, 0));
  m_bgImage = Picture(MakeArgb(255, 0, 255, 0));
  EXPECT_NE(m_image, m_bgImage);
  for (const std::wstring& path : {m_image, m_bgImage}) {
    auto perms = std::filesystem::status(WideToUtf8(path)).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(path.substr(path.size() - 4), L".jpg");
  }
}

}  // namespace
