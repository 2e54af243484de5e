#include "platform/com/connpoint.h"

#include <algorithm>

STDMETHODIMP CConnectionPoint::QueryInterface(REFIID iid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
    *ppv = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP CConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = iid_;
  return S_OK;
}

STDMETHODIMP CConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (!out) return E_POINTER;
  *out = container_;
  container_->AddRef();
  return S_OK;
}

STDMETHODIMP CConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  *cookie = 0;
  CComPtr<IUnknown> typed;
  if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&typed.p))) || !typed) {
    typed = nullptr;
    if (kind_ != Kind::kDispinterface ||
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&typed.p))) || !typed)
      return CONNECT_E_CANNOTCONNECT;
  }
  size_t connections = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    *cookie = nextCookie_++;
    sinks_.emplace_back(*cookie, typed);
    connections = sinks_.size();
  }
  Changed(connections);
  return S_OK;
}

void CConnectionPoint::UnadviseAll() {
  std::vector<std::pair<DWORD, CComPtr<IUnknown>>> released;  // released outside the lock
  {
    std::lock_guard<std::mutex> lock(mutex_);
    released.swap(sinks_);
  }
  if (!released.empty()) Changed(0);
}

STDMETHODIMP CConnectionPoint::Unadvise(DWORD cookie) {
  CComPtr<IUnknown> released;  // released outside the lock: a sink may call back
  size_t connections = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const auto& s) { return s.first == cookie; });
    if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
    released = std::move(it->second);
    sinks_.erase(it);
    connections = sinks_.size();
  }
  Changed(connections);
  return S_OK;
}

STDMETHODIMP CConnectionPoint::EnumConnections(IEnumConnections** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

std::vector<CComPtr<IUnknown>> CConnectionPoint::Sinks() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<CComPtr<IUnknown>> out;
  for (const auto& s : sinks_) out.push_back(s.second);
  return out;
}

HRESULT FindConnectionPointIn(std::initializer_list<CConnectionPoint*> points, REFIID iid, IConnectionPoint** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  for (CConnectionPoint* point : points) {
    if (point->Iid() == iid) {
      *out = point;
      point->AddRef();
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

HRESULT FireInvoke(const CConnectionPoint& point, DISPID id, const VARIANT* args, UINT count) {
  std::vector<VARIANT> reversed(args, args + count);
  std::reverse(reversed.begin(), reversed.end());
  HRESULT first = S_OK;
  for (const auto& sink : point.Sinks()) {
    CComQIPtr<IDispatch> dispatch(sink.p);
    if (!dispatch) continue;
    DISPPARAMS params{reversed.data(), nullptr, count, 0};
    HRESULT hr =
        dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    if (FAILED(hr) && SUCCEEDED(first)) first = hr;
  }
  return first;
}

namespace {

HRESULT PointOf(IUnknown* source, REFIID iid, IConnectionPoint** point) {
  if (!source) return E_INVALIDARG;
  CComPtr<IConnectionPointContainer> container;
  HRESULT hr = source->QueryInterface(IID_OF(IConnectionPointContainer), reinterpret_cast<void**>(&container));
  if (FAILED(hr)) return hr;
  return container->FindConnectionPoint(iid, point);
}

}  // namespace

HRESULT AtlAdvise(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  CComPtr<IConnectionPoint> point;
  HRESULT hr = PointOf(source, iid, &point);
  return FAILED(hr) ? hr : point->Advise(sink, cookie);
}

HRESULT AtlUnadvise(IUnknown* source, REFIID iid, DWORD cookie) {
  CComPtr<IConnectionPoint> point;
  HRESULT hr = PointOf(source, iid, &point);
  return FAILED(hr) ? hr : point->Unadvise(cookie);
}
