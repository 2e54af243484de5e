#pragma once
// The identification templates of the 15 kinds Varnok describes, read from
// ObjectIdentification.xml beside the library when an object is created.
#include <array>
#include <string>

enum VarnokKind {
  K_BROWSER,
  K_PAGE,
  K_FRAME,
  K_IMAGE,
  K_LINK,
  K_VIEWLINK,
  K_WEBAREA,
  K_WEBBUTTON,
  K_WEBCHECKBOX,
  K_WEBEDIT,
  K_WEBELEMENT,
  K_WEBFILE,
  K_WEBLIST,
  K_WEBRADIO,
  K_WEBTABLE,
  K_KIND_COUNT
};

using IdentificationTexts = std::array<std::wstring, K_KIND_COUNT>;

// The kind's name as ObjectIdentification.xml spells it ("WebEdit").
const wchar_t* KindName(VarnokKind kind);
// Reads every kind's `Object` element from `path`; a missing or damaged file, or a missing
// kind, is logged and leaves that kind's text (only) empty.
IdentificationTexts LoadObjectIdentification(const std::string& path);
