#include "platform/user/oleacc.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/dispimpl.h"
#include "platform/com/object.h"
#include "platform/user/acctree.h"
#include "platform/user/commctrl.h"

VL_BEGIN_DISP_MAP(IAccessible)
VL_DISP_PROPGET(L"accParent", -5000, &IAccessible::get_accParent, L"parent")
VL_DISP_PROPGET(L"accChildCount", -5001, &IAccessible::get_accChildCount, L"count")
VL_DISP_PROPGET(L"accChild", -5002, &IAccessible::get_accChild, L"child", L"object")
VL_DISP_PROPGET(L"accName", -5003, &IAccessible::get_accName, L"[optional] child", L"name")
VL_DISP_PROPGET(L"accDescription", -5005, &IAccessible::get_accDescription, L"[optional] child", L"description")
VL_DISP_PROPGET(L"accRole", -5006, &IAccessible::get_accRole, L"[optional] child", L"role")
VL_DISP_METHOD(L"accDoDefaultAction", -5018, &IAccessible::accDoDefaultAction, L"[optional] child")
VL_END_DISP_MAP()

namespace {

constexpr UINT kAskMs = 2000;
constexpr int kMaxDepth = 64;

// The objects a window's program told, with the window that acts for them.
struct Tree {
  HWND window = nullptr;
  std::vector<VlAccNode> nodes;
};

// One object of a tree.
class CAccessibleNode : public CComObjectRoot, public CDispatchImpl<IAccessible> {
 public:
  using Interfaces = InterfaceList<IAccessible>;
  void Set(std::shared_ptr<const Tree> tree, LONG index) {
    tree_ = std::move(tree);
    index_ = index;
  }
  STDMETHODIMP get_accParent(IDispatch** parent) override {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    const LONG up = Node().parent;
    return up < 0 ? S_FALSE : MakeDispatch(tree_, up, parent);
  }
  STDMETHODIMP get_accChildCount(LONG* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<LONG>(Children().size());
    return S_OK;
  }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (child.vt != VT_I4) return E_INVALIDARG;
    const std::vector<LONG> children = Children();
    if (child.lVal < 1 || static_cast<size_t>(child.lVal) > children.size()) return S_FALSE;
    return MakeDispatch(tree_, children[child.lVal - 1], object);
  }
  STDMETHODIMP get_accName(VARIANT, BSTR* name) override {
    if (!name) return E_POINTER;
    *name = SysAllocStringView(Node().name);
    return S_OK;
  }
  STDMETHODIMP get_accDescription(VARIANT, BSTR* description) override {
    if (!description) return E_POINTER;
    *description = nullptr;
    if (Node().description.empty()) return S_FALSE;
    *description = SysAllocStringView(Node().description);
    return S_OK;
  }
  STDMETHODIMP get_accRole(VARIANT, VARIANT* role) override {
    if (!role) return E_POINTER;
    VariantInit(role);
    role->vt = VT_I4;
    role->lVal = Node().role;
    return S_OK;
  }
  STDMETHODIMP accDoDefaultAction(VARIANT) override {
    if (!Node().key || !tree_->window) return DISP_E_MEMBERNOTFOUND;
    DWORD_PTR done = 0;
    if (!SendMessageTimeout(tree_->window, VLM_ACCDODEFAULT, static_cast<WPARAM>(Node().key), 0, SMTO_ABORTIFHUNG,
                            kAskMs, &done) ||
        !done)
      return E_FAIL;
    return S_OK;
  }

  static HRESULT Make(std::shared_ptr<const Tree> tree, LONG index, IAccessible** out) {
    CComObject<CAccessibleNode>* node = nullptr;
    HRESULT hr = CComObject<CAccessibleNode>::CreateInstance(&node);
    if (FAILED(hr)) return hr;
    node->Set(std::move(tree), index);
    return node->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(out));
  }

 private:
  static HRESULT MakeDispatch(std::shared_ptr<const Tree> tree, LONG index, IDispatch** out) {
    IAccessible* object = nullptr;
    HRESULT hr = Make(std::move(tree), index, &object);
    *out = object;
    return hr;
  }
  const VlAccNode& Node() const { return tree_->nodes[index_]; }
  std::vector<LONG> Children() const {
    std::vector<LONG> children;
    for (size_t i = index_ + 1; i < tree_->nodes.size(); ++i)
      if (tree_->nodes[i].parent == index_) children.push_back(static_cast<LONG>(i));
    return children;
  }

  std::shared_ptr<const Tree> tree_;
  LONG index_ = 0;
};

std::wstring TextOf(HWND h) {
  wchar_t text[256] = {};
  GetWindowText(h, text, 256);
  return text;
}

// Lines "<role>\t<name>" from the object at the point up to its root: each the parent of
// the one before.
void AppendChain(const std::wstring& text, std::vector<VlAccNode>* nodes) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::wstring line = text.substr(start, end - start);
    size_t tab = line.find(L'\t');
    if (tab != std::wstring::npos)
      nodes->push_back(
          VlAccNode{-1, static_cast<LONG>(std::wcstol(line.c_str(), nullptr, 10)), 0, line.substr(tab + 1), {}});
    start = end + 1;
  }
}

// A chain is a tree read backwards: the object at the point first, its parent next.
void LinkChain(std::vector<VlAccNode>* nodes) {
  for (size_t i = 0; i < nodes->size(); ++i) (*nodes)[i].parent = i + 1 < nodes->size() ? static_cast<LONG>(i + 1) : -1;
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
  WPARAM packed =
      static_cast<WPARAM>(static_cast<uint32_t>(pt.x)) | (static_cast<WPARAM>(static_cast<uint32_t>(pt.y)) << 32);
  auto tree = std::make_shared<Tree>();
  if (SendMessageTimeout(h, VLM_ACCCHAIN, packed, reinterpret_cast<LPARAM>(&answer), SMTO_ABORTIFHUNG, kAskMs,
                         &lines) &&
      lines > 0)
    AppendChain(answer, &tree->nodes);
  if (tree->nodes.empty()) {
    HWND w = h;
    for (int depth = 0; w && depth < kMaxDepth; ++depth, w = GetParent(w))
      tree->nodes.push_back(VlAccNode{-1, ROLE_SYSTEM_WINDOW, 0, TextOf(w), {}});
  }
  if (tree->nodes.empty()) return E_FAIL;
  LinkChain(&tree->nodes);
  HRESULT hr = CAccessibleNode::Make(tree, 0, object);
  if (SUCCEEDED(hr)) {
    child->vt = VT_I4;
    child->lVal = CHILDID_SELF;
  }
  return hr;
}

HRESULT AccessibleObjectFromWindow(HWND hwnd, LONG objectId, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (objectId != OBJID_CLIENT) return E_INVALIDARG;
  if (!hwnd || !IsWindow(hwnd)) return E_FAIL;
  auto tree = std::make_shared<Tree>();
  tree->window = hwnd;
  std::wstring answer;
  DWORD_PTR count = 0;
  if (SendMessageTimeout(hwnd, VLM_ACCTREE, 0, reinterpret_cast<LPARAM>(&answer), SMTO_ABORTIFHUNG, kAskMs, &count) &&
      count > 0)
    tree->nodes = VlParseAccTree(answer);
  if (tree->nodes.empty()) tree->nodes.push_back(VlAccNode{-1, ROLE_SYSTEM_CLIENT, 0, TextOf(hwnd), {}});
  CComPtr<IAccessible> root;
  HRESULT hr = CAccessibleNode::Make(tree, 0, &root);
  if (FAILED(hr)) return hr;
  return root->QueryInterface(riid, object);
}

HRESULT AccessibleChildren(IAccessible* container, LONG start, LONG count, VARIANT* children, LONG* obtained) {
  if (!container || !children || !obtained) return E_POINTER;
  *obtained = 0;
  if (start < 0 || count < 0) return E_INVALIDARG;
  for (LONG i = 0; i < count; ++i) {
    VARIANT which;
    VariantInit(&which);
    which.vt = VT_I4;
    which.lVal = start + i + 1;
    IDispatch* child = nullptr;
    if (container->get_accChild(which, &child) != S_OK || !child) break;
    VariantInit(&children[i]);
    children[i].vt = VT_DISPATCH;
    children[i].pdispVal = child;
    ++*obtained;
  }
  return *obtained == count ? S_OK : S_FALSE;
}
