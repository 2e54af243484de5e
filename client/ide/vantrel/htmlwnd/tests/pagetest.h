#pragma once
// What the HTML window tests share: a private display with real pointer and keyboard input
// (XTest), waiting for a page, reading it back, and clicking and typing into its elements.
#include <functional>
#include <string>

#include <wx/toplevel.h>

#include "client/ide/vantrel/htmlwnd/htmlayoutwnd.h"

// Once per program: a private Xvfb, the application, WebKit without compositing, the English
// language library. False when any of them is missing.
bool PageTestSetUp();
// Runs `body` once a top-level window is shown, polling on a timer: the web view's own nested
// loops (a synchronous script while it is made) keep running meanwhile. A null body cancels.
void WhenPageShown(std::function<void(wxTopLevelWindow*)> body);
// Pumps events until the page reported itself loaded (false after 20 s).
bool WaitForPage(CHtmlayoutWnd& page);
// Pumps events until `condition` holds (false after `ms`).
bool PumpUntil(const std::function<bool()>& condition, int ms = 10000);
// The result of a script expression on the page, as text ("" when it fails).
std::string PageEval(CHtmlayoutWnd& page, const std::string& expression);
// The first element whose attribute equals `key`, as a script expression.
std::string Element(const std::string& attribute, const std::string& key);
// Clicks the centre of the element (or the point `dy` pixels below its top) with the pointer.
bool ClickElement(CHtmlayoutWnd& page, const std::string& attribute, const std::string& key);
// Clicks the element and types the text with the keyboard (ASCII).
bool TypeInto(CHtmlayoutWnd& page, const std::string& id, const std::string& text);
// Clicks at a point of the page's client area.
void ClickAt(CHtmlayoutWnd& page, int x, int y);
