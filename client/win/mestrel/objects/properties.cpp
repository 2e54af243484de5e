#include "client/win/mestrel/objects/properties.h"

#include "client/common/text/hashmap.h"
#include "client/win/mestrel/data/propertylist.h"
#include "client/win/mestrel/report/errorcodes.h"
#include "client/win/mestrel/report/resultcom.h"

HRESULT CVlPropertyContainer::Fill(const std::wstring& propertyListText) {
  CHashMap properties;
  PropertyListFromText(propertyListText, &properties);
  for (const CHashMap::Entry& entry : properties.GetEntries()) {
    CComPtr<IVlProperty> property;
    if (FAILED(CreateComObject<CVlProperty>(&property))) return ReportComError(VLE_NO_OBJECT);
    static_cast<CVlProperty*>(property.p)->SetPair(entry.key, entry.value);
    m_items.emplace_back(property.p);
  }
  return S_OK;
}
