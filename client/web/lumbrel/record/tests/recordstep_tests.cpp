#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/web/lumbrel/record/recordmanager.h"
#include "client/web/lumbrel/record/recordstep.h"
#include "platform/base/module.h"
#include "platform/base/wide.h"
#include "platform/imaging/codec.h"

namespace fs = std::filesystem;

namespace {

TEST(RecordStep, StepTextsSplitAtTheFirstOpeningBracket) {
  const struct {
    const wchar_t* text;
    const wchar_t* method;
    const wchar_t* params;
  } cases[] = {{L"Set(abc)", L"Set", L"abc"},
               {L"SimuClick()", L"SimuClick", L""},
               {L"Set(a(b)c)", L"Set", L"a(b)c"},
               {L"Set(x|y)", L"Set", L"x|y"},
               {L"NoBrackets", L"", L""},
               {L"Open(", L"", L""},
               {L"", L"", L""}};
  for (const auto& c : cases) {
    std::wstring method = L"old", params = L"old";
    SplitStepText(c.text, method, params);
    EXPECT_EQ(method, c.method) << WideToUtf8(c.text);
    EXPECT_EQ(params, c.params) << WideToUtf8(c.text);
  }
}

class RecordedStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_cache = fs::temp_directory_path() / ("recordstep-" + std::to_string(getpid()));
    fs::create_directories(m_cache);
    CPixelBitmap picture(4, 3, MakeArgb(0, 0, 0, 0));  // transparent: the thumbnail shows white
    picture.SetPixel(1, 1, MakeArgb(255, 200, 0, 0));
    ASSERT_TRUE(SaveImageFile(picture, (m_cache / "obj.png").string(), "image/png"));
  }
  void TearDown() override { fs::remove_all(m_cache); }
  fs::path m_cache;
};

TEST_F(RecordedStepTest, TheInnermostObjectAndTheWholeChainMakeTheRecord) {
  const std::wstring xml =
      L"<root><Object class=\"Browser\" name=\"b\" BgImage=\"x.png\"><Object class=\"Page\" name=\"p\">"
      L"<Object class=\"WebEdit\" name=\"e\" text=\"t &amp; &quot;q&quot;\" BgImage=\"bg.jpg\" ObjImage=\"obj.png\"/>"
      L"</Object></Object></root>";
  StepData step;
  ASSERT_EQ(ReadRecordedStep(xml, L"Set(abc)", m_cache.string(), step), RecordedStep::kRead);
  EXPECT_EQ(step.objectPath, L"Browser(\"b\").Page(\"p\").WebEdit(\"e\").");
  EXPECT_EQ(step.className, L"WebEdit");
  EXPECT_EQ(step.name, L"e");
  EXPECT_EQ(step.text, L"t & \"q\"");
  EXPECT_EQ(step.methodName, L"Set");
  EXPECT_EQ(step.displayName, L"Js输入");
  EXPECT_EQ(step.params, L"abc");
  EXPECT_EQ(step.bgImage, Utf8ToWide((m_cache / "bg.jpg").string()));
  EXPECT_EQ(step.image, Utf8ToWide((m_cache / "obj.png").string()));
  EXPECT_EQ(step.objectXml, xml);
  EXPECT_TRUE(step.stepId.empty());
  EXPECT_TRUE(step.moduleId.empty());
  ASSERT_EQ(step.thumbnail.Width(), 4);
  EXPECT_EQ(step.thumbnail.GetPixel(0, 0), MakeArgb(255, 255, 255, 255));
  EXPECT_EQ(step.thumbnail.GetPixel(1, 1), MakeArgb(255, 200, 0, 0));
}

TEST_F(RecordedStepTest, UnusableInputGivesNoRowOrNoPicture) {
  StepData step;
  EXPECT_EQ(ReadRecordedStep(L"<root><Object", L"Set(a)", m_cache.string(), step), RecordedStep::kNotXml);
  EXPECT_EQ(ReadRecordedStep(L"<root/>", L"Set(a)", m_cache.string(), step), RecordedStep::kNoObject);

  // A step text without brackets still makes a row, with no method.
  ASSERT_EQ(ReadRecordedStep(L"<Object class=\"Link\" name=\"n\"/>", L"Click", m_cache.string(), step),
            RecordedStep::kRead);
  EXPECT_EQ(step.methodName, L"");
  EXPECT_EQ(step.displayName, L"");
  EXPECT_EQ(step.params, L"");

  // Picture names reach only the cache folder's own files.
  for (const wchar_t* name : {L"../obj.png", L"/etc/passwd", L"sub/obj.png", L"..", L"", L"a\\b.png"}) {
    const std::wstring xml =
        L"<Object class=\"Link\" ObjImage=\"" + std::wstring(name) + L"\" BgImage=\"" + name + L"\"/>";
    ASSERT_EQ(ReadRecordedStep(xml, L"SimuClick()", m_cache.string(), step), RecordedStep::kRead);
    EXPECT_EQ(step.image, L"") << WideToUtf8(name);
    EXPECT_EQ(step.bgImage, L"") << WideToUtf8(name);
    EXPECT_TRUE(step.thumbnail.IsEmpty());
  }
  // A plain name of a file that is not there: the path, no picture.
  ASSERT_EQ(ReadRecordedStep(L"<Object class=\"Link\" ObjImage=\"gone.png\"/>", L"SimuClick()", m_cache.string(), step),
            RecordedStep::kRead);
  EXPECT_EQ(step.image, Utf8ToWide((m_cache / "gone.png").string()));
  EXPECT_TRUE(step.thumbnail.IsEmpty());
}

TEST(RecordManager, WithoutTheRecorderNothingStartsAndTheOtherCommandsDoNothing) {
  if (fs::exists(ThisModuleFolder() + "/Tindral.so")) GTEST_SKIP() << "a recorder lies beside this program";
  CRecordManager manager;
  EXPECT_TRUE(manager.PauseRecord());
  EXPECT_TRUE(manager.ResumeRecord());
  EXPECT_TRUE(manager.StopRecord());
  EXPECT_EQ(manager.Init(), E_FAIL);
  EXPECT_FALSE(manager.StartTindral());
  EXPECT_EQ(manager.RecorderWindow(), nullptr);
  manager.ReleaseRecorder();
}

}  // namespace
