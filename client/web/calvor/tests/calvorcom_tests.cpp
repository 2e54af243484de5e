// Calvor.so as its callers load it, without a browser: the loader, the descriptions the
// bridge makes without asking the extension, and its answers when no extension is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <vector>

#include "client/web/calvor/testkit/testkit.h"
#include "client/web/webcommon/chrome/bridgeport.h"
#include "client/web/webcommon/chrome/bridgeprotocol.h"
#include "client/web/webcommon/chrome/calvormanager.h"
#include "client/web/webcommon/chrome/icalvorcom.h"
#include "platform/com/smartptr.h"
#include "platform/xml/xml_dom.h"

namespace {

namespace fs = std::filesystem;

const char kStagedBridge[] = VL_STAGE_DIR "/Calvor.so";

std::wstring Attr(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

XmlNode Root(const CComBSTR& xml) {
  XmlDocument document;
  EXPECT_EQ(XmlDocument::LoadXml(xml.View(), &document), S_OK) << xml.ToUtf8();
  return document.DocumentElement();
}

std::wstring ItemValue(const XmlNode& root, const std::wstring& name) {
  return Attr(root.SelectSingleNode(L"Properties/item[@name='" + name + L"']"), L"value");
}

bool IsGuidText(const std::wstring& text) {
  static const std::wregex kGuid(L"\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  return std::regex_match(text, kGuid);
}

// A copy of the bridge and its libraries in a folder of its own, with the
// identification file that a test writes there, or the installed one with the dialog
// pictures and an empty cache folder (kInstalled).
class PrivateBridge {
 public:
  static constexpr const char* kInstalled = "";

  explicit PrivateBridge(const char* identification) {
    char folder[] = "/tmp/vl-calvor-XXXXXX";
    m_folder = ::mkdtemp(folder);
    for (const auto& entry : fs::directory_iterator(VL_STAGE_DIR))
      if (entry.path().extension() == ".so") fs::copy_file(entry.path(), m_folder / entry.path().filename());
    fs::create_directory(m_folder / "log");
    if (identification == kInstalled) {
      fs::copy_file(fs::path(VL_STAGE_DIR) / "ObjectIdentification.xml", m_folder / "ObjectIdentification.xml");
      fs::copy(fs::path(VL_STAGE_DIR) / "image", m_folder / "image");
      fs::create_directory(m_folder / "cache");
    } else if (identification) {
      std::ofstream(m_folder / "ObjectIdentification.xml") << identification;
    }
    m_loader = std::make_unique<CCalvorManager>((m_folder / "Calvor.so").string());
  }
  ~PrivateBridge() {
    m_loader.reset();
    fs::remove_all(m_folder);
  }
  ICalvorCom* bridge() const { return m_loader->GetBridgeObject(); }
  std::string Log() const { return calvor_testkit::ReadFolderFiles(m_folder / "log"); }
  const fs::path& folder() const { return m_folder; }

 private:
  fs::path m_folder;
  std::unique_ptr<CCalvorManager> m_loader;
};

class CalvorComTest : public ::testing::Test {
 protected:
  CalvorComTest() : m_loader(kStagedBridge) {}
  ICalvorCom* bridge() { return m_loader.GetBridgeObject(); }
  CCalvorManager m_loader;
};

TEST(CalvorManager, MissingOrForeignLibraryLeavesNoBridge) {
  calvor_testkit::LogCapture log;
  CCalvorManager missing(VL_STAGE_DIR "/NoSuchBridge.so");
  EXPECT_EQ(missing.GetBridgeObject(), nullptr);
  EXPECT_NE(log.Text().find("NoSuchBridge.so"), std::string::npos);

  CCalvorManager foreign(VL_STAGE_DIR "/libvl_base.so");  // a library without the export
  EXPECT_EQ(foreign.GetBridgeObject(), nullptr);
  EXPECT_NE(log.Text().find("DllGetClassObject"), std::string::npos);
}

size_t ThreadCount() {
  return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

// The server serves while a loader whose bridge started it lives; when the last such loader
// goes, its thread ends and the port is free for the next program.
TEST(CalvorManager, TheServerStopsWhenTheLastLoaderThatStartedItGoes) {
  std::string why;
  ASSERT_FALSE(BridgePortTaken(kBridgePort, &why)) << why;
  // Holds the library loaded, and never starts the server.
  CCalvorManager bystander(kStagedBridge);
  auto first = std::make_unique<CCalvorManager>(kStagedBridge);
  auto second = std::make_unique<CCalvorManager>(kStagedBridge);
  ASSERT_NE(first->GetBridgeObject(), nullptr);
  const size_t threads = ThreadCount();
  ASSERT_EQ(first->GetBridgeObject()->StartServer(kBridgePort), S_OK);
  ASSERT_EQ(second->GetBridgeObject()->StartServer(kBridgePort), S_OK);
  EXPECT_TRUE(BridgePortTaken(kBridgePort, &why));
  EXPECT_GT(ThreadCount(), threads);

  first.reset();
  EXPECT_TRUE(BridgePortTaken(kBridgePort, &why)) << "the second loader still serves";
  second.reset();
  EXPECT_FALSE(BridgePortTaken(kBridgePort, &why)) << why;
  EXPECT_EQ(ThreadCount(), threads);

  // A loader that never started the server leaves another's serving alone.
  auto serving = std::make_unique<CCalvorManager>(kStagedBridge);
  ASSERT_EQ(serving->GetBridgeObject()->StartServer(kBridgePort), S_OK);
  std::make_unique<CCalvorManager>(kStagedBridge).reset();
  EXPECT_TRUE(BridgePortTaken(kBridgePort, &why));
  serving.reset();
  EXPECT_FALSE(BridgePortTaken(kBridgePort, &why)) << why;
  EXPECT_NE(bystander.GetBridgeObject(), nullptr);
}

TEST_F(CalvorComTest, BrowserAndPageDescriptionsNeedNoExtension) {
  ASSERT_NE(bridge(), nullptr);
  struct Case {
    HRESULT (ICalvorCom::*describe)(BSTR, BSTR*);
    const wchar_t* class_name;
  } cases[] = {{&ICalvorCom::GetBrowserXml, L"Browser"}, {&ICalvorCom::GetPageXml, L"Page"}};
  for (const Case& c : cases) {
    CComBSTR first, second;
    ASSERT_EQ((bridge()->*c.describe)(nullptr, &first), S_OK);
    ASSERT_EQ((bridge()->*c.describe)(CComBSTR(L"\"//a\""), &second), S_OK);
    XmlNode root = Root(first);
    EXPECT_EQ(root.NodeName(), L"Object");
    EXPECT_EQ(Attr(root, L"class"), c.class_name);
    EXPECT_EQ(Attr(root, L"ObjImage"), L"");
    EXPECT_TRUE(IsGuidText(Attr(root, L"name"))) << Attr(root, L"name").size();
    EXPECT_NE(Attr(root, L"name"), Attr(Root(second), L"name"));
    XmlNodeList items = root.SelectNodes(L"Properties/item");
    ASSERT_GT(items.Length(), 0);
    for (long i = 0; i < items.Length(); ++i) EXPECT_EQ(Attr(items.Item(i), L"value"), L"");
  }
}

TEST(CalvorDialog, DescriptionCarriesTheAnswerAndItsPicture) {
  PrivateBridge calvor(PrivateBridge::kInstalled);
  ASSERT_NE(calvor.bridge(), nullptr);
  const fs::path cached = calvor.folder() / "cache" / "false.png";
  CComBSTR xml;
  ASSERT_EQ(calvor.bridge()->GetWebDialogXml(CComBSTR(L"确定删除\"全部\"？"), CComBSTR(L"false"), &xml), S_OK);
  XmlNode root = Root(xml);
  EXPECT_EQ(Attr(root, L"class"), L"WebDialog");
  EXPECT_EQ(Attr(root, L"ObjImage"), L"false.png");
  EXPECT_TRUE(IsGuidText(Attr(root, L"name")));
  EXPECT_EQ(ItemValue(root, L"promptText"), L"确定删除\"全部\"？");
  EXPECT_EQ(ItemValue(root, L"accept"), L"false");
  ASSERT_TRUE(fs::exists(cached));
  EXPECT_EQ(fs::file_size(cached), fs::file_size(calvor.folder() / "image" / "false.png"));
  EXPECT_FALSE(fs::exists(calvor.folder() / "cache" / "true.png"));

  // Without a picture of that name the description is made all the same.
  CComBSTR empty;
  ASSERT_EQ(calvor.bridge()->GetWebDialogXml(CComBSTR(L"x"), CComBSTR(L""), &empty), S_OK);
  EXPECT_EQ(Attr(Root(empty), L"ObjImage"), L".png");
}

TEST_F(CalvorComTest, WithoutExtensionEveryQuestionFails) {
  VARIANT_BOOL connected = VARIANT_TRUE;
  EXPECT_EQ(bridge()->IsConnected(&connected), S_OK);
  EXPECT_EQ(connected, VARIANT_FALSE);

  CComBSTR reply;
  EXPECT_EQ(bridge()->SendJson(CComBSTR(L"{\"call\":\"GetCurrentTabInfo\",\"args\":{}}"), &reply), E_FAIL);
  EXPECT_TRUE(reply.m_str != nullptr && reply.Length() == 0);
  CComBSTR untouched;
  EXPECT_EQ(bridge()->SendJson(nullptr, &untouched), E_FAIL);
  EXPECT_TRUE(!untouched);

  CComBSTR xml;
  CComBSTR layers(L"\"//input[@id='name']\"");
  EXPECT_EQ(bridge()->GetElementXml(nullptr, CComBSTR(L"text"), layers, &xml), E_FAIL);
  EXPECT_EQ(bridge()->GetElementXml(CComBSTR(L"input"), CComBSTR(L"text"), nullptr, &xml), E_FAIL);
  EXPECT_EQ(bridge()->GetElementXml(CComBSTR(L"input"), CComBSTR(L"text"), layers, &xml), E_FAIL);
  EXPECT_TRUE(!xml);
}

// Each name reaches its own member, whatever number the table gives it.
TEST_F(CalvorComTest, MembersCanAlsoBeCalledByName) {
  auto invoke = [this](const wchar_t* member, std::vector<CComVariant> args, CComVariant* result) {
    LPOLESTR name = const_cast<LPOLESTR>(member);
    DISPID id = 0;
    HRESULT hr = bridge()->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    std::reverse(args.begin(), args.end());  // the last argument comes first
    DISPPARAMS params = {args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    return bridge()->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result, nullptr, nullptr);
  };
  CComVariant connected;
  ASSERT_EQ(invoke(L"isconnected", {}, &connected), S_OK);
  EXPECT_EQ(connected.vt, VT_BOOL);
  EXPECT_EQ(connected.boolVal, VARIANT_FALSE);
  for (const wchar_t* class_name : {L"Browser", L"Page"}) {
    CComVariant xml;
    ASSERT_EQ(invoke((std::wstring(L"Get") + class_name + L"Xml").c_str(), {CComVariant(L"")}, &xml), S_OK);
    ASSERT_EQ(xml.vt, VT_BSTR);
    EXPECT_EQ(Attr(Root(CComBSTR(xml.bstrVal)), L"class"), class_name);
  }
  CComVariant none;
  EXPECT_EQ(invoke(L"NoSuchMember", {}, &none), DISP_E_UNKNOWNNAME);
}

TEST(CalvorIdentification, MissingTemplatesFailTheirDescriptions) {
  ::setenv("VANTREL_LOG_LEVEL", "ERROR", 1);
  {
    PrivateBridge without_file(nullptr);
    ASSERT_NE(without_file.bridge(), nullptr);  // creation succeeds all the same
    CComBSTR xml;
    EXPECT_EQ(without_file.bridge()->GetBrowserXml(nullptr, &xml), E_FAIL);
    EXPECT_NE(without_file.Log().find("ObjectIdentification.xml Faile Not Exist."), std::string::npos);
  }
  {
    // An entry that is missing leaves it and every later type without a template.
    PrivateBridge without_web_area(
        "<root><user><Env>"
        "<Object name='Browser'><Properties><item name='title' value='kept'/></Properties></Object>"
        "<Object name='Page'><Properties/></Object><Object name='Frame'><Properties/></Object>"
        "<Object name='Image'><Properties/></Object><Object name='Link'><Properties/></Object>"
        "<Object name='ViewLink'><Properties/></Object>"
        "<Object name='WebDialog'><Properties><item name='accept'/></Properties></Object>"
        "</Env></user></root>");
    CComBSTR browser, dialog;
    EXPECT_EQ(without_web_area.bridge()->GetBrowserXml(nullptr, &browser), S_OK);
    EXPECT_EQ(ItemValue(Root(browser), L"title"), L"");
    EXPECT_EQ(without_web_area.bridge()->GetWebDialogXml(CComBSTR(L"m"), CComBSTR(L"true"), &dialog), E_FAIL);
    EXPECT_NE(without_web_area.Log().find("Action With ObjectIdentification.xml Faield."), std::string::npos);
  }
  ::unsetenv("VANTREL_LOG_LEVEL");
}

}  // namespace
