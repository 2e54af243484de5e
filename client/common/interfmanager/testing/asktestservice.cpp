#include "client/common/interfmanager/testing/asktestservice.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <memory>

#include "client/common/interfmanager/interfmanager.h"
#include "platform/base/json_text.h"
#include "platform/base/wide.h"

namespace service_testing {

Json::Value Parse(const std::string& text) {
  Json::Value value;
  EXPECT_TRUE(ParseJson(text, &value)) << text;
  return value;
}

Json::Value Ask(const std::string& code, const Json::Value& body) {
  Json::Value request;
  request["head"]["application"] = code;
  request["body"] = body;
  std::wstring reply;
  EXPECT_TRUE(CInterfManager::GetInstance()->PostData(Utf8ToWide(request.toStyledString()), reply)) << code;
  Json::Value answer = Parse(WideToUtf8(reply));
  EXPECT_EQ(0, answer["head"]["code"].asInt()) << code << " " << WideToUtf8(reply);
  return answer["body"];
}

}  // namespace service_testing
