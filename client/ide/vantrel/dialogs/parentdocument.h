#pragma once
// CParentDocument: the document an action document derives from. It keeps one owned object
// (null until set), freed with the document, and stores nothing of its own.
#include <memory>

#include "platform/ui/mdi.h"

class CParentDocument : public CDocument {
 public:
  struct IOwned {
    virtual ~IOwned() = default;
  };
  void SetOwned(std::unique_ptr<IOwned> owned) { m_owned = std::move(owned); }
  IOwned* GetOwned() const { return m_owned.get(); }

 private:
  std::unique_ptr<IOwned> m_owned;
};
