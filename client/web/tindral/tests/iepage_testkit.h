#pragma once
// Real presses on a page of the headed Internet Explorer stand-in, for the recording tests:
// the centre of an element in its page, a press placed once the page has seen the pointer
// there, and the press count a fixture element keeps in its data-clicks attribute.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/web/calvor/testkit/headedchrome.h"
#include "client/web/calvor/testkit/testkit.h"
#include "client/web/webcommon/webcommon.h"
#include "platform/base/wide.h"
#include "platform/mshtml/testing/stand_in_access.h"

namespace iepage_testkit {

using calvor_testkit::Pump;

inline std::wstring Attribute(IHTMLElement* element, const wchar_t* name) {
  CComVariant value;
  if (!element || FAILED(element->getAttribute(CComBSTR(name), 0, &value)) || value.vt != VT_BSTR || !value.bstrVal)
    return L"";
  return value.bstrVal;
}

// The first tab's content window and document once it shows `title` at its full width (a
// launcher's first frame may still be small): 30 s at most for each.
inline ::testing::AssertionResult AttachToFirstTab(const std::wstring& title, HWND* content,
                                                   CComPtr<IHTMLDocument2>& document, const Pump& pump) {
  auto within = [&](const std::function<bool()>& done) {
    for (int waited = 0; waited < 30000; waited += 50) {
      if (done()) return true;
      pump(50);
    }
    return done();
  };
  if (!within([&] { return (*content = FirstContentWindow()) != nullptr; }))
    return ::testing::AssertionFailure() << "no content window";
  document = DocumentOfContentWindow<IHTMLDocument2>(*content);
  if (!document) return ::testing::AssertionFailure() << "no document";
  if (!within([&] {
        CComBSTR shown;
        RECT rect{};
        GetWindowRect(*content, &rect);
        return SUCCEEDED(document->get_title(&shown)) && shown && std::wstring(shown) == title &&
               rect.right - rect.left > 400;
      }))
    return ::testing::AssertionFailure() << "the tab never showed " << WideToUtf8(title) << " at full width";
  return ::testing::AssertionSuccess();
}

// The centre of the element of that id, in the page.
inline POINT PageCentre(IHTMLDocument2* document, const wchar_t* id) {
  CComPtr<IHTMLElement> element = ElementById(document, id);
  EXPECT_TRUE(element) << WideToUtf8(id);
  LONG x = 0, y = 0, width = 16, height = 16;
  if (element) CWebCommon().GetElePosInWholeWebClient(element, &x, &y, WholePosition::kClient);
  CComQIPtr<IHTMLElement2> element2(element);
  CComPtr<IHTMLRect> rect;
  if (element2 && SUCCEEDED(element2->getBoundingClientRect(&rect)) && rect) {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    rect->get_left(&left), rect->get_top(&top), rect->get_right(&right), rect->get_bottom(&bottom);
    width = right - left, height = bottom - top;
  }
  return POINT{x + width / 2, y + height / 2};
}

// Where the fixture page last saw the pointer ("x,y" on its root's data-at).
inline std::wstring PointerSeenAt(IHTMLDocument2* document) {
  CComQIPtr<IHTMLDocument3> document3(document);
  CComPtr<IHTMLElement> root;
  if (!document3 || FAILED(document3->get_documentElement(&root))) return L"";
  return Attribute(root, L"data-at");
}

// Presses at a point of the page once the page saw the pointer there: a renderer drops
// input it gets before its first frame, and a busy machine may bring the move late.
inline void PressInPage(HWND content, IHTMLDocument2* document, POINT at, const Pump& pump) {
  const std::wstring wanted = std::to_wstring(at.x) + L"," + std::to_wstring(at.y);
  bool seen = false;
  for (int attempt = 0; attempt < 10 && !seen; ++attempt) {
    RECT window{};
    GetWindowRect(content, &window);
    calvor_testkit::MovePointerTo(window.left + at.x + 1, window.top + at.y + 1);
    pump(20);
    calvor_testkit::MovePointerTo(window.left + at.x, window.top + at.y);
    for (int waited = 0; waited < 1000 && !seen; waited += 20) {
      seen = PointerSeenAt(document) == wanted;
      if (!seen) pump(20);
    }
  }
  ASSERT_TRUE(seen) << "the page saw the pointer at " << WideToUtf8(PointerSeenAt(document)) << ", not "
                    << WideToUtf8(wanted);
  RECT window{};
  GetWindowRect(content, &window);
  calvor_testkit::PressAt(window.left + at.x, window.top + at.y, pump);
}

// The element's press count.
inline std::wstring Clicks(IHTMLDocument2* document, const wchar_t* id) {
  CComPtr<IHTMLElement> element = ElementById(document, id);
  return Attribute(element, L"data-clicks");
}

}  // namespace iepage_testkit
