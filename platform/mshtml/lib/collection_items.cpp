#include "platform/mshtml/collection_items.h"

#include "platform/com/safearray.h"

HRESULT ReadCollectionItems(IHTMLElementCollection* collection, std::vector<CComPtr<IDispatch>>* items) {
  if (!collection || !items) return E_POINTER;
  std::vector<CComPtr<IDispatch>> read;
  CComQIPtr<IVlCollectionItems> all(collection);
  CComVariant array;
  if (all && SUCCEEDED(all->ReadItems(&array)) && array.vt == (VT_ARRAY | VT_DISPATCH)) {
    LONG high = -1;
    SafeArrayGetUBound(array.parray, 1, &high);
    for (LONG i = 0; i <= high; ++i) {
      CComPtr<IDispatch> item;
      SafeArrayGetElement(array.parray, &i, &item.p);
      read.push_back(item);
    }
  } else {
    LONG length = 0;
    HRESULT hr = collection->get_length(&length);
    if (FAILED(hr)) return hr;
    for (LONG i = 0; i < length; ++i) {
      CComPtr<IDispatch> item;
      collection->item(CComVariant(i), CComVariant(i), &item);
      read.push_back(item);
    }
  }
  items->insert(items->end(), read.begin(), read.end());
  return S_OK;
}
