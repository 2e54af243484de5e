#include "client/common/stepaction/stepdatacodec.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/wide.h"
#include "platform/imaging/codec.h"
#include "platform/user/recordsend.h"

namespace {

// Each field: its byte count (4 bytes, little-endian as the machine has it), then the bytes.
void Put(std::string& out, const std::string& bytes) {
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  out.append(reinterpret_cast<const char*>(&size), sizeof size);
  out.append(bytes);
}

bool Take(const std::string& in, size_t& at, std::string& bytes) {
  uint32_t size = 0;
  if (in.size() - at < sizeof size) return false;
  std::memcpy(&size, in.data() + at, sizeof size);
  at += sizeof size;
  if (in.size() - at < size) return false;
  bytes.assign(in, at, size);
  at += size;
  return true;
}

// The text fields in wire order.
std::wstring StepData::*const kTexts[] = {&StepData::stepId,     &StepData::name,       &StepData::className,
                                          &StepData::text,       &StepData::methodName, &StepData::displayName,
                                          &StepData::params,     &StepData::bgImage,    &StepData::image,
                                          &StepData::objectPath, &StepData::objectXml,  &StepData::moduleId};

}  // namespace

std::string EncodeStepData(const StepData& step) {
  std::string out;
  Put(out, std::to_string(step.objectType));
  for (auto field : kTexts) Put(out, WideToUtf8(step.*field));
  std::vector<BYTE> png;
  if (!step.thumbnail.IsEmpty()) EncodePng(step.thumbnail, &png);
  Put(out, std::string(png.begin(), png.end()));
  return out;
}

std::unique_ptr<StepData> DecodeStepData(const std::string& bytes) {
  auto step = std::make_unique<StepData>();
  size_t at = 0;
  std::string field;
  if (!Take(bytes, at, field)) return nullptr;
  step->objectType = std::atoi(field.c_str());
  for (auto member : kTexts) {
    if (!Take(bytes, at, field)) return nullptr;
    (*step).*member = Utf8ToWide(field);
  }
  if (!Take(bytes, at, field) || at != bytes.size()) return nullptr;
  if (!field.empty() && !DecodePng(field.data(), field.size(), &step->thumbnail)) return nullptr;
  return step;
}

void RegisterStepDataCodec() {
  RegisterRecordCodec(kStepDataCodec,
                      {[](const void* record) { return EncodeStepData(*static_cast<const StepData*>(record)); },
                       [](const std::string& bytes) -> std::shared_ptr<void> { return DecodeStepData(bytes); }});
}
