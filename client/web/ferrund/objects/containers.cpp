#include "client/web/ferrund/objects/containers.h"

#include "client/web/ferrund/objects/elements.h"

#define VL_DEFINE_ELEMENT_ACCESSOR(Container, Method, Class, I)                 \
  HRESULT Container::Method(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) {     \
    return CreateChildObject<Class, I>(m_data, name, L"" #Container + 1, pVal); \
  }
#define VL_DEFINE_ELEMENT_ACCESSORS(Container)                                       \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, Link, CLinkVl, ILinkVl)                      \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebArea, CWebAreaVl, IWebAreaVl)             \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebButton, CWebButtonVl, IWebButtonVl)       \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebCheckBox, CWebCheckBoxVl, IWebCheckBoxVl) \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebEdit, CWebEditVl, IWebEditVl)             \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebElement, CWebElementVl, IWebElementVl)    \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebFile, CWebFileVl, IWebFileVl)             \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, Image, CImageVl, IImageVl)                   \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebList, CWebListVl, IWebListVl)             \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebRadio, CWebRadioVl, IWebRadioVl)          \
  VL_DEFINE_ELEMENT_ACCESSOR(Container, WebTable, CWebTableVl, IWebTableVl)

VL_DEFINE_ELEMENT_ACCESSORS(CFrame)
VL_DEFINE_ELEMENT_ACCESSORS(CPage)

HRESULT CPage::Frame(VL_FERRUND_NAME_ARGS_NAMED, IDispatch** pVal) {
  return CreateChildObject<CFrame, IFrame>(m_data, name, L"Page", pVal);
}
