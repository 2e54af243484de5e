#include "client/web/ferrund/app/packagestart.h"

#include "client/common/comerror/comerror.h"

HRESULT CPackageStart::Ensure(std::wstring* failure) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_state == State::NotStarted) {
    if (m_init(&m_failure)) {
      m_state = State::Running;
    } else {
      m_exit();
      m_state = State::Failed;
    }
  } else if (m_state == State::Stopped) {
    m_failure = L"the package has been shut down.";
  }
  if (m_state == State::Running) return S_OK;
  *failure = m_failure;
  return E_FAIL;
}

void CPackageStart::Shutdown() {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_state == State::Running) m_exit();
  if (m_state != State::Failed) m_state = State::Stopped;
}

HRESULT CPackageStart::GetClassObject(const wchar_t* source, const CoClassEntry* entries, size_t count, REFCLSID clsid,
                                      REFIID iid, void** ppv) {
  std::wstring failure;
  if (FAILED(Ensure(&failure))) {
    if (ppv) *ppv = nullptr;
    return SetComError(E_FAIL, source, failure);
  }
  return ServerGetClassObject(entries, count, clsid, iid, ppv);
}
