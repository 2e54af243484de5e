#include "client/win/mestrel/data/objectlib.h"

#include "client/common/log/log.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "platform/base/wide.h"

CObjectLibManagerEx* CObjectLibManagerEx::GetInstance() {
  static CObjectLibManagerEx* instance = new CObjectLibManagerEx;
  return instance;
}

HRESULT CObjectLibManagerEx::Open(const std::wstring& path) {
  if (path == m_path && IsLoaded()) return S_OK;
  XmlDocument document;
  HRESULT hr = XmlDocument::Load(WideToUtf8(path), &document);
  if (FAILED(hr) || document.DocumentElement().IsNull()) {
    VL_LOG_ERROR(L"the object library cannot be read: " + path);
    return E_FAIL;
  }
  m_path = path;
  m_document = document;
  return S_OK;
}

HRESULT CObjectLibManagerEx::GetObjectNode(const std::wstring& xpath, XmlNode* node) const {
  if (!IsLoaded()) {
    VL_LOG_ERROR(L"no object library is loaded.");
    return VLE_NOT_IN_LIBRARY;
  }
  HRESULT hr = S_OK;
  XmlNode found = m_document.AsNode().SelectSingleNode(xpath, &hr);
  if (found.IsNull()) return VLE_NOT_IN_LIBRARY;
  *node = found;
  return S_OK;
}

HRESULT CObjectLibManagerEx::Save() const {
  if (!IsLoaded()) return S_OK;
  if (FAILED(m_document.SaveFormatted(WideToUtf8(m_path), "UTF-8"))) {
    VL_LOG_ERROR(L"the object library cannot be written: " + m_path);
    return VLE_RUNTIME;
  }
  return S_OK;
}
