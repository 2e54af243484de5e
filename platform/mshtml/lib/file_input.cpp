// A file input's chosen files, set and read the one way a page cannot: the DevTools
// file-input commands on the element.
#include <sys/stat.h>

#include <json/value.h>

#include "platform/base/wide.h"
#include "platform/mshtml/lib/mshtml_log.h"
#include "platform/mshtml/lib/proxy_base.h"
#include "platform/mshtml/lib/remote_object.h"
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

HRESULT VlGetFileInputPaths(IHTMLElement* input, std::vector<std::wstring>* paths) {
  vl_mshtml::CProxy* proxy = input ? vl_mshtml::ProxyOf(input) : nullptr;
  if (!paths || !proxy || proxy->Kind() != vl_mshtml::ProxyKind::kElement) return E_INVALIDARG;
  paths->clear();
  vl_mshtml::RemoteRef ref;
  HRESULT hr = proxy->Resolve(&ref);
  if (FAILED(hr)) return hr;
  Json::Value count;
  hr = vl_mshtml::CallFunctionOn(ref, "function(){return this.files instanceof FileList?this.files.length:-1}",
                                 Json::Value(), &count, true);
  if (FAILED(hr)) return hr;
  if (count["value"].asInt() < 0) return E_INVALIDARG;
  for (int i = 0; i < count["value"].asInt(); ++i) {
    Json::Value args(Json::arrayValue), file, params, info;
    args.append(vl_mshtml::ValueArgument(i));
    if (FAILED(hr = vl_mshtml::CallFunctionOn(ref, "function(i){return this.files[i]}", args, &file))) return hr;
    params["objectId"] = file["objectId"].asString();
    std::string error;
    if (FAILED(hr = ref.page->Call("DOM.getFileInfo", params, &info, &error))) {
      MSHTML_LOG("VlGetFileInputPaths: " + error);
      return hr;
    }
    paths->push_back(Utf8ToWide(info["path"].asString()));
  }
  return S_OK;
}
