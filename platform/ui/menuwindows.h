#pragma once
// Open menus of a wx program in the window table: each open pop-up is a "#32768" window
// over the menu's place on the screen, owned by the window the menu belongs to, and it
// answers accessibility's question (VLM_ACCCHAIN): the item under the pointer, its
// pop-up, the item that opened it ... up to the menu bar ("应用程序") or the context
// menu's root ("上下文").
class wxMenuEvent;

// Menu opened, closed or highlighted (wxEVT_MENU_OPEN, _CLOSE, _HIGHLIGHT).
void UiOnMenuEvent(wxMenuEvent& event);
