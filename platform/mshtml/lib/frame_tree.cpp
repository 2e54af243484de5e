#include "platform/mshtml/lib/frame_tree.h"

namespace vl_mshtml {

namespace {

const Json::Value* FindNode(const Json::Value& node, const std::string& frameId) {
  if (node["frame"]["id"].asString() == frameId) return &node;
  for (const Json::Value& child : node["childFrames"]) {
    if (const Json::Value* found = FindNode(child, frameId)) return found;
  }
  return nullptr;
}

}  // namespace

std::string ParentFrameOf(const Json::Value& tree, const std::string& frameId) {
  const Json::Value* node = FindNode(tree, frameId);
  return node ? (*node)["frame"]["parentId"].asString() : std::string();
}

std::vector<ChildFrame> ChildFramesOf(const Json::Value& tree, const std::string& frameId) {
  std::vector<ChildFrame> children;
  if (const Json::Value* node = FindNode(tree, frameId)) {
    for (const Json::Value& child : (*node)["childFrames"]) {
      children.push_back(ChildFrame{child["frame"]["id"].asString(), child["frame"]["name"].asString()});
    }
  }
  return children;
}

}  // namespace vl_mshtml
