#include "client/web/ferrund/diagnosis/diagnosisxml.h"

#include <set>

#include "client/common/log/log.h"
#include "client/common/text/pythonliteral.h"
#include "client/web/ferrund/data/passwordfield.h"
#include "platform/xml/xml_dom.h"
#include "platform/xml/xml_text.h"

namespace {

std::wstring Attribute(const XmlNode& node, const wchar_t* name) {
  std::wstring value;
  node.GetAttribute(name, &value);
  return value;
}

XmlNode FirstObjectOfClass(const XmlNode& root, const std::wstring& className) {
  return root.SelectSingleNode(L"//Object[@class=" + XPathStringLiteral(className) + L"]");
}

// The Properties child, made when missing; null when it cannot be made.
XmlNode PropertiesOf(XmlNode& object) {
  XmlNode properties = object.FirstChildElement(L"Properties");
  if (properties.IsNull()) properties = object.AppendElement(L"Properties");
  return properties;
}

void AddItem(XmlNode& properties, const std::wstring& name, const std::wstring& value, const wchar_t* match = nullptr,
             int pattern = -1) {
  XmlNode item = properties.AppendElement(L"item");
  if (item.IsNull()) return;
  item.SetAttribute(L"name", L"", name);
  item.SetAttribute(L"value", L"", value);
  if (match) item.SetAttribute(L"match", L"", match);
  if (pattern >= 0) item.SetAttribute(L"pattern", L"", std::to_wstring(pattern));
}

// The choice's items; the names it set are returned.
std::set<std::wstring> AddChoiceItems(XmlNode& properties, const IdentChoice& choice) {
  std::set<std::wstring> names;
  if (choice.type == IDENT_XPATH) {
    AddItem(properties, L"xpath", choice.xpath);
    names.insert(L"xpath");
    return names;
  }
  for (const PropertyRecord& record : choice.properties) {
    AddItem(properties, record.name, record.value, L"1", record.match);
    names.insert(record.name);
  }
  AddItem(properties, L"index", choice.index);
  names.insert(L"index");
  return names;
}

}  // namespace

std::wstring GetSingleObjectXml(const std::wstring& objectXml, const std::wstring& className) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(objectXml, &document))) return std::wstring();
  XmlNode object = FirstObjectOfClass(document.AsNode(), className);
  if (object.IsNull()) {
    VL_LOG_ERROR(L"SelectSingleNode Faild.");
    return std::wstring();
  }
  if (className == L"Frame") {
    XmlNode nested = object.FirstChildElement(L"Object");
    if (!nested.IsNull()) object.RemoveChild(nested);
  }
  return object.Xml();
}

BOOL ReadObjectIdentity(const std::wstring& objectXml, std::wstring* className, std::wstring* name) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(objectXml, &document))) return FALSE;
  XmlNode root = document.DocumentElement();
  if (root.IsNull() || root.NodeName() != L"Object") return FALSE;
  *className = Attribute(root, L"class");
  if (name) *name = Attribute(root, L"name");
  return !className->empty();
}

std::wstring BuildVerifyXml(const std::wstring& singleObjectXml, const IdentChoice& choice) {
  XmlDocument document;
  if (singleObjectXml.empty() || FAILED(XmlDocument::LoadXml(singleObjectXml, &document))) return std::wstring();
  XmlNode root = document.DocumentElement();
  if (root.IsNull()) {
    VL_LOG_ERROR(L"SelectSingleNode Failed.");
    return std::wstring();
  }
  XmlNode properties = PropertiesOf(root);
  if (properties.IsNull() || FAILED(properties.RemoveChildren())) {
    VL_LOG_ERROR(L"Get Properties Node Failed.");
    return std::wstring();
  }
  AddChoiceItems(properties, choice);
  return root.Xml();
}

std::wstring UpdateStepXml(const std::wstring& stepXml, const std::wstring& className, const std::wstring& objectName,
                           const IdentChoice& choice, const std::wstring& objImage, const std::wstring& bgImage) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(stepXml, &document))) return std::wstring();
  // With nested frames the first Object of the class may be an outer one: the name decides.
  XmlNode object = document.AsNode().SelectSingleNode(L"//Object[@class=" + XPathStringLiteral(className) +
                                                      L" and @name=" + XPathStringLiteral(objectName) + L"]");
  if (object.IsNull()) object = FirstObjectOfClass(document.AsNode(), className);
  if (object.IsNull()) {
    VL_LOG_ERROR(L"SelectSingleNode Failed.");
    return std::wstring();
  }
  object.SetAttribute(L"ObjImage", L"", objImage);
  object.SetAttribute(L"BgImage", L"", bgImage);
  object.SetAttribute(L"identtype", L"", choice.type == IDENT_XPATH ? L"0" : L"1");
  XmlNode properties = PropertiesOf(object);
  if (properties.IsNull()) {
    VL_LOG_ERROR(L"Get Properties Node Failed.");
    return std::wstring();
  }
  std::vector<XmlNode> previous;
  for (XmlNode item = properties.FirstChild(); !item.IsNull(); item = item.NextSibling()) previous.push_back(item);
  for (XmlNode& item : previous) properties.RemoveChild(item);
  const std::set<std::wstring> set = AddChoiceItems(properties, choice);
  // What the new identification does not set (the html tag, the event to wait for, the
  // text ...) is still read by the actions: it stays, out of identification.
  for (XmlNode& item : previous) {
    if (item.NodeName() != L"item" || set.count(Attribute(item, L"name"))) continue;
    item.SetAttribute(L"match", L"", L"0");
    properties.AppendChild(item);
  }
  return document.Xml();
}

std::wstring GetScript(const std::wstring& stepXml) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(stepXml, &document))) return std::wstring();
  XmlNodeList objects = document.AsNode().SelectNodes(L"//Object");
  std::wstring script;
  for (long i = 0; i < objects.Length(); ++i) {
    const std::wstring className = Attribute(objects.Item(i), L"class");
    if (!IsPythonIdentifier(className)) {
      VL_LOG_ERROR(L"the step holds an object whose class is no identifier.");
      return std::wstring();
    }
    script += className + L"(" + PythonStringLiteral(Attribute(objects.Item(i), L"name")) + L").";
  }
  return script;
}

std::wstring CandidateXml(const std::vector<PropertyRecord>& records) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(L"<Object/>", &document))) {
    VL_LOG_ERROR(L"LoadXml Failed.");
    return std::wstring();
  }
  XmlNode root = document.DocumentElement();
  for (const PropertyRecord& record : records) AddItem(root, record.name, record.value);
  return root.Xml();
}

std::wstring LocalPictureName(const std::wstring& location) {
  const size_t slash = location.rfind(L'/');
  const std::wstring name = slash == std::wstring::npos ? location : location.substr(slash + 1);
  if (name.empty() || name == L"." || name == L"..") return std::wstring();
  for (wchar_t c : name)
    if (c < 0x20 || c == 0x7F || c == L'\\') return std::wstring();
  return name;
}

std::wstring MaskPasswordValues(const std::wstring& xml) {
  XmlDocument document;
  if (FAILED(XmlDocument::LoadXml(xml, &document))) return xml;
  XmlNodeList objects = PasswordFieldObjects(document.AsNode());
  for (long i = 0; i < objects.Length(); ++i) {
    XmlNodeList values = objects.Item(i).SelectNodes(L"Properties/item[@name='value' or @name='defaultvalue']");
    for (long j = 0; j < values.Length(); ++j) values.Item(j).SetAttribute(L"value", L"", kMaskedPassword);
  }
  return document.Xml();
}
