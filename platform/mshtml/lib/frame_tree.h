#pragma once
// Reading Page.getFrameTree: a frame's parent and its child frames in document order.
#include <string>
#include <vector>

#include <json/value.h>

namespace vl_mshtml {

struct ChildFrame {
  std::string id;
  std::string name;
};

// Empty for the top frame or a frame not in the tree.
std::string ParentFrameOf(const Json::Value& tree, const std::string& frameId);
std::vector<ChildFrame> ChildFramesOf(const Json::Value& tree, const std::string& frameId);

}  // namespace vl_mshtml
