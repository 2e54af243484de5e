#include <gtest/gtest.h>

#include "client/common/stepaction/stepdatacodec.h"

namespace {

TEST(StepDataCodec, EveryFieldAndTheThumbnailComeBack) {
  StepData step;
  step.objectType = 3;
  step.stepId = L"";
  step.name = L"名字 <&'\">";
  step.className = L"WebEdit";
  step.text = L"a\tb\nc";
  step.methodName = L"Set";
  step.displayName = L"Js输入";
  step.params = L"x|y";
  step.bgImage = L"/i/cache/bg.jpg";
  step.image = L"/i/cache/obj.jpg";
  step.objectPath = L"Browser(\"b\").Page(\"p\").";
  step.objectXml = L"<Object class=\"WebEdit\"/>";
  step.moduleId = L"m";
  step.thumbnail = CPixelBitmap(3, 2, MakeArgb(255, 10, 200, 30));
  step.thumbnail.SetPixel(2, 1, MakeArgb(255, 1, 2, 3));

  std::unique_ptr<StepData> back = DecodeStepData(EncodeStepData(step));
  ASSERT_NE(back, nullptr);
  for (auto field : {&StepData::stepId, &StepData::name, &StepData::className, &StepData::text, &StepData::methodName,
                     &StepData::displayName, &StepData::params, &StepData::bgImage, &StepData::image,
                     &StepData::objectPath, &StepData::objectXml, &StepData::moduleId})
    EXPECT_EQ((*back).*field, step.*field);
  EXPECT_EQ(back->objectType, 3);
  ASSERT_EQ(back->thumbnail.Width(), 3);
  ASSERT_EQ(back->thumbnail.Height(), 2);
  EXPECT_EQ(back->thumbnail.GetPixel(0, 0), step.thumbnail.GetPixel(0, 0));
  EXPECT_EQ(back->thumbnail.GetPixel(2, 1), step.thumbnail.GetPixel(2, 1));

  StepData bare;
  back = DecodeStepData(EncodeStepData(bare));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->thumbnail.IsEmpty());
}

TEST(StepDataCodec, BytesThatAreNotAWholeRecordGiveNone) {
  StepData step;
  step.name = L"n";
  const std::string bytes = EncodeStepData(step);
  for (size_t cut : {size_t(0), size_t(3), bytes.size() - 1}) EXPECT_EQ(DecodeStepData(bytes.substr(0, cut)), nullptr);
  EXPECT_EQ(DecodeStepData(bytes + "x"), nullptr);
}

}  // namespace
