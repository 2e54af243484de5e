#pragma once
// The root object a script host creates: it loads the object library and hands out the
// top-level test objects. It holds no run context: nobody runs the script but its host.
#include "client/web/ferrund/objects/webrootobject.h"
#include "rpa/web/sorvane/root/isorvane.h"
#include "rpa/web/sorvane/root/sorvaneids.h"

class CSorvaneCom : public CWebRootObject<CSorvaneCom, ISorvaneCom> {
 public:
  static constexpr CoClassInfo kClassInfo = {
      CLSID_SorvaneCom, L"Sorvane.SorvaneCom", 1, L"SorvaneCom Class", L"Apartment", LIBID_FerrundLib, APPID_Sorvane};
  using Interfaces = InterfaceList<ISorvaneCom>;
  static constexpr const wchar_t* kSource = L"SorvaneCom";
};
