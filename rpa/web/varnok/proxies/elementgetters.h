#pragma once
// The attribute getters of an element, one per name of the element attribute table.
#include <functional>
#include <map>
#include <string>

#include "rpa/web/varnok/proxies/elementreader.h"

// What every getter needs of one element, read once per call: its tag and input type.
struct ElementFacts {
  explicit ElementFacts(IHTMLElement* element);
  IHTMLElement* element;
  std::wstring tag;   // lower case
  std::wstring type;  // an input's type, lower case; empty for other elements

  bool IsInput() const { return tag == L"input"; }
  bool IsTextInput() const;
  bool IsTextArea() const { return tag == L"textarea"; }
  bool IsSelect() const { return tag == L"select"; }
  bool IsImage() const { return tag == L"img"; }
  bool IsImageInput() const { return IsInput() && type == L"image"; }
  bool IsFrame() const { return tag == L"iframe" || tag == L"frame"; }
  // A script property of the element as text.
  std::wstring Property(const wchar_t* name) const;
};

// Lower-case attribute name -> getter.
std::map<std::wstring, std::function<std::wstring(const ElementFacts&)>> ElementGetterTable();
