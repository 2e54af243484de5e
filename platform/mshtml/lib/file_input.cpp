// A file input's chosen files, set the one way a page cannot set them itself: the
// DevTools file-input command on the element.
#include <sys/stat.h>

#include <json/value.h>

#include "platform/base/wide.h"
#include "platform/mshtml/lib/mshtml_log.h"
#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/mshtml.h"

HRESULT VlSetFileInputFiles(IHTMLElement* input, const std::vector<std::wstring>& paths) {
  vl_mshtml::CProxy* proxy = input ? vl_mshtml::ProxyOf(input) : nullptr;
  if (!proxy || proxy->Kind() != vl_mshtml::ProxyKind::kElement) return E_INVALIDARG;
  Json::Value files(Json::arrayValue);
  for (const std::wstring& path : paths) {
    const std::string file = WideToUtf8(path);
    struct stat info {};
    if (file.empty() || file[0] != '/' || stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
      MSHTML_LOG("VlSetFileInputFiles: no such file: " + file);
      return E_INVALIDARG;
    }
    files.append(file);
  }
  vl_mshtml::RemoteRef ref;
  HRESULT hr = proxy->Resolve(&ref);
  if (FAILED(hr)) return hr;
  Json::Value params, result;
  params["files"] = files;
  params["objectId"] = ref.objectId;
  std::string error;
  hr = ref.page->Call("DOM.setFileInputFiles", params, &result, &error);
  if (FAILED(hr)) MSHTML_LOG("VlSetFileInputFiles: " + error);
  return hr;
}
