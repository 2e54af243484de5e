// The object library's lookups over a running library that holds one chain per step.
#include <gtest/gtest.h>

#include "client/web/ferrund/data/objectlib.h"

namespace {

// Each Object carries `at`, its place, so a test can tell equal-looking copies apart.
const wchar_t kRunning[] =
    LR"(<Root version="6.0">
  <Object class="Browser" name="Demo" at="1"/>
  <Object class="Browser" name="Demo" at="2">
    <Object class="Page" name="Login" at="2.1"><Object class="WebEdit" name="user" at="2.1.1"/></Object>
  </Object>
  <Object class="Browser" name="Demo" at="3">
    <Object class="Page" name="Login" at="3.1"><Object class="WebEdit" name="user" at="3.1.1"/></Object>
    <Object class="Page" name="Login" at="3.2"><Object class="WebEdit" name="pass" at="3.2.1"/></Object>
  </Object>
  <Object class="Browser" name="Demo" at="4">
    <Object class="Page" name="Notes" at="4.1">
      <Object class="Frame" name="content" at="4.1.1"><Object class="WebEdit" name="note" at="4.1.1.1"/></Object>
    </Object>
  </Object>
</Root>)";

std::wstring At(const XmlNode& node) {
  std::wstring at = L"none";
  if (!node.IsNull()) node.GetAttribute(L"at", &at);
  return at;
}

TEST(ObjectLib, ChildLookupFindsTheFirstChainThatHoldsTheWholePath) {
  XmlDocument library;
  ASSERT_EQ(XmlDocument::LoadXml(kRunning, &library), S_OK);
  const CObjectIndex index(library);
  auto at = [&](int entry) { return At(entry == CObjectIndex::kNone ? XmlNode() : index.Node(entry)); };
  const int browser = index.FindChild(0, L"Browser", L"Demo");
  EXPECT_EQ(at(browser), L"1");  // top-level objects: the first of that class and name

  const int login = index.FindChild(browser, L"Page", L"Login");
  EXPECT_EQ(at(login), L"2.1");
  EXPECT_EQ(at(index.FindChild(login, L"WebEdit", L"user")), L"2.1.1");  // its own child first
  EXPECT_EQ(at(index.FindChild(login, L"WebEdit", L"pass")), L"3.2.1");  // a later page, then its sibling
  const int frame = index.FindChild(index.FindChild(browser, L"Page", L"Notes"), L"Frame", L"content");
  EXPECT_EQ(at(index.FindChild(frame, L"WebEdit", L"note")), L"4.1.1.1");

  struct Case {
    const wchar_t* className;
    const wchar_t* name;
  } absent[] = {{L"Page", L"login"}, {L"WebEdit", L"user"}, {L"Frame", L"content"}, {L"Page", L""}};
  for (const Case& c : absent) EXPECT_EQ(at(index.FindChild(browser, c.className, c.name)), L"none") << c.name;
  EXPECT_EQ(at(index.FindChild(login, L"WebEdit", L"note")), L"none");  // only beneath Demo > Login
  EXPECT_EQ(at(index.FindChild(CObjectIndex::kNone, L"Page", L"Login")), L"none");

  // A description standing alone (rewritten for identification by text) has no library around it.
  XmlDocument alone;
  ASSERT_EQ(XmlDocument::LoadXml(LR"(<Object class="Page" name="Login"/>)", &alone), S_OK);
  EXPECT_EQ(CObjectIndex(alone).FindChild(0, L"WebEdit", L"user"), CObjectIndex::kNone);
}

}  // namespace
