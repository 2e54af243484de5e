#pragma once
// Pictures, menus and accelerators of a language library as wxWidgets objects.
#include <wx/accel.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/menu.h>

#include "platform/ui/restypes.h"

// A picture resource by id: bitmap, PNG, GIF, icon or cursor (first found in that order).
// An invalid image (and the missing lookup logged) when the library has none of them.
wxImage LoadResourceImage(HINSTANCE resources, UINT id);
// A picture filed under a name ("IDB_BITMAP_HANDPOINTER").
wxImage LoadResourceImage(HINSTANCE resources, const char* name);
// Every image of an icon group, for a window's icons in all sizes; empty when missing.
wxIconBundle LoadResourceIcons(HINSTANCE resources, UINT id);
// A wx image from the bytes of a picture file (BMP, PNG, JPEG, GIF, ICO).
wxImage ImageFromBytes(const void* data, size_t size);

// A menu bar of the menu's top-level pop-ups, and one pop-up (the n-th) as a context menu.
wxMenuBar* BuildMenuBar(const MenuTemplate& menu);
wxMenu* BuildPopupMenu(const MenuTemplate& menu, size_t index);
// A menu item for any command id from 0 to 65535 (the toolkit's own check stops at 32767).
wxMenuItem* NewMenuItem(wxMenu* menu, int id, const wxString& text);
// The toolkit's key code (wxKeyCode) of a virtual key an accelerator table can hold (letters,
// digits, F1 to F24 and the named keys), and the virtual key of a key code; 0 for any other.
int WxKeyOf(WORD vk);
WORD VirtualKeyOf(int wxKey);
// The table with the first binding of each key combination.
wxAcceleratorTable BuildAcceleratorTable(const AcceleratorTemplate& table);
