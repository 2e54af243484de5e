#pragma once
// Connection points: an object's outgoing interfaces, to which sinks attach with Advise.
//
//   class CSource : public CComObjectRoot, public IConnectionPointContainer, ... {
//     CConnectionPoint events_{this, IID_IMyEvents};
//     STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** out) override {
//       return FindConnectionPointIn({&events_}, iid, out);
//     }
//     void Fire() { FireInvoke(events_, 1, args, 2); }
//   };
#include <functional>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/smartptr.h"

struct IConnectionPoint;
struct IEnumConnections;
struct IEnumConnectionPoints;

struct IConnectionPointContainer : IUnknown {
  STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** out) = 0;
  STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** out) = 0;
};
VL_DEFINE_IID(IConnectionPointContainer, "{B196B284-BAB4-101A-B69C-00AA00341D07}")

struct IConnectionPoint : IUnknown {
  STDMETHOD(GetConnectionInterface)(IID* iid) = 0;
  STDMETHOD(GetConnectionPointContainer)(IConnectionPointContainer** out) = 0;
  STDMETHOD(Advise)(IUnknown* sink, DWORD* cookie) = 0;
  STDMETHOD(Unadvise)(DWORD cookie) = 0;
  STDMETHOD(EnumConnections)(IEnumConnections** out) = 0;
};
VL_DEFINE_IID(IConnectionPoint, "{B196B286-BAB4-101A-B69C-00AA00341D07}")

// One connection point, a member of its container object: it shares the container's
// reference count. Advise asks the sink for the point's interface (for a dispinterface's
// point, a sink that does not name it is taken by its IDispatch); cookies start at 1 and
// are never reused.
class CConnectionPoint final : public IConnectionPoint {
 public:
  enum class Kind { kInterface, kDispinterface };
  CConnectionPoint(IConnectionPointContainer* container, REFIID iid, Kind kind = Kind::kInterface)
      : container_(container), iid_(iid), kind_(kind) {}
  CConnectionPoint(const CConnectionPoint&) = delete;
  CConnectionPoint& operator=(const CConnectionPoint&) = delete;

  STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return container_->AddRef(); }
  STDMETHODIMP_(ULONG) Release() override { return container_->Release(); }
  STDMETHODIMP GetConnectionInterface(IID* iid) override;
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections** out) override;

  REFIID Iid() const { return iid_; }
  // Called on the calling thread after each change of the connections, with their number
  // now (set before any Advise).
  void SetConnectionHook(std::function<void(size_t connections)> hook) { onChange_ = std::move(hook); }
  // Drops every connection (their source went); later Unadvise calls find none.
  void UnadviseAll();
  // The sinks as they are now (each is the point's interface, as IUnknown).
  std::vector<CComPtr<IUnknown>> Sinks() const;

 private:
  IConnectionPointContainer* container_;
  IID iid_;
  Kind kind_;
  mutable std::mutex mutex_;
  DWORD nextCookie_ = 1;
  std::vector<std::pair<DWORD, CComPtr<IUnknown>>> sinks_;
  std::function<void(size_t)> onChange_;
  void Changed(size_t connections) const {
    if (onChange_) onChange_(connections);
  }
};

// Connects `sink` to the point `iid` of the object `source` (its connection point
// container); `cookie` undoes it with AtlUnadvise.
HRESULT AtlAdvise(IUnknown* source, IUnknown* sink, REFIID iid, DWORD* cookie);
HRESULT AtlUnadvise(IUnknown* source, REFIID iid, DWORD cookie);

// FindConnectionPoint over the points of a container.
HRESULT FindConnectionPointIn(std::initializer_list<CConnectionPoint*> points, REFIID iid, IConnectionPoint** out);
// Calls Invoke(id) on every dispatch sink of `point`, `args` in call order. S_OK, or the
// first failure (every sink is still called).
HRESULT FireInvoke(const CConnectionPoint& point, DISPID id, const VARIANT* args, UINT count);
