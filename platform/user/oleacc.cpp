#include "platform/user/oleacc.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/com/dispimpl.h"
#include "platform/com/object.h"
#include "platform/user/commctrl.h"
#include "platform/user/winuser.h"

VL_BEGIN_DISP_MAP(IAccessible)
  VL_DISP_PROPGET(L"accParent", -5000, &IAccessible::get_accParent, L"parent")
  VL_DISP_PROPGET(L"accName", -5003, &IAccessible::get_accName, L"[optional] child", L"name")
  VL_DISP_PROPGET(L"accRole", -5006, &IAccessible::get_accRole, L"[optional] child", L"role")
VL_END_DISP_MAP()

namespace {

constexpr UINT kAskMs = 2000;
constexpr int kMaxDepth = 64;

struct Node {
  LONG role;
  std::wstring name;
};
using Chain = std::vector<Node>;

// One object of a chain: its parent is the next one.
class CAccessibleNode : public CComObjectRoot, public CDispatchImpl<IAccessible> {
 public:
  using Interfaces = InterfaceList<IAccessible>;
  void Set(std::shared_ptr<const Chain> chain, size_t index) {
    chain_ = std::move(chain);
    index_ = index;
  }
  STDMETHODIMP get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (index_ + 1 >= chain_->size()) return S_FALSE;
    IAccessible* next = nullptr;
    HRESULT hr = Make(chain_, index_ + 1, &next);
    *parent = next;
    return hr;
  }
  STDMETHODIMP get_accName(VARIANT, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = SysAllocStringView((*chain_)[index_].name);
    return S_OK;
  }
  STDMETHODIMP get_accRole(VARIANT, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = (*chain_)[index_].role;
    return S_OK;
  }
  static HRESULT Make(std::shared_ptr<const Chain> chain, size_t index, IAccessible** out) {
    CComObject<CAccessibleNode>* node = nullptr;
    HRESULT hr = CComObject<CAccessibleNode>::CreateInstance(&node);
    if (FAILED(hr)) return hr;
    node->Set(std::move(chain), index);
    return node->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(out));
  }

 private:
  std::shared_ptr<const Chain> chain_;
  size_t index_ = 0;
};

Chain ParseChain(const std::wstring& text) {
  Chain chain;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    size_t tab = line.find(L'\t');
    if (tab != std::wstring::npos) chain.push_back(Node{static_cast<LONG>(std::wcstol(line.c_str(), nullptr, 10)), line.substr(tab + 1)});
    start = end + 1;
  }
  return chain;
}

std::wstring TextOf(HWND h) {
  wchar_t text[256] = {};
  GetWindowText(h, text, 256);
  return text;
}

}  // namespace

HRESULT AccessibleObjectFromPoint(POINT pt, IAccessible** object, VARIANT* child) {
  if (!object || !child) return E_POINTER;
  *object = nullptr;
  VariantInit(child);
  HWND h = WindowFromPoint(pt);
  if (!h) return E_FAIL;
  // The window's program tells what lies at the point; a window without an answer is
  // told by its text, up through its parents.
  std::wstring answer;
  DWORD_PTR lines = 0;
  WPARAM packed = static_cast<WPARAM>(static_cast<uint32_t>(pt.x)) | (static_cast<WPARAM>(static_cast<uint32_t>(pt.y)) << 32);
  auto chain = std::make_shared<Chain>();
  if (SendMessageTimeout(h, VLM_ACCCHAIN, packed, reinterpret_cast<LPARAM>(&answer), SMTO_ABORTIFHUNG, kAskMs, &lines) &&
      lines > 0)
    *chain = ParseChain(answer);
  if (chain->empty()) {
    HWND w = h;
    for (int depth = 0; w && depth < kMaxDepth; ++depth, w = GetParent(w)) chain->push_back(Node{ROLE_SYSTEM_WINDOW, TextOf(w)});
  }
  if (chain->empty()) return E_FAIL;
  HRESULT hr = CAccessibleNode::Make(chain, 0, object);
  if (SUCCEEDED(hr)) {
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
  }
  return hr;
}
