#pragma once
// The accessible roles and child id our accessibility answers use (oleacc.h).
#define CHILDID_SELF 0
#define ROLE_SYSTEM_MENUBAR 0x2
#define ROLE_SYSTEM_WINDOW 0x9
#define ROLE_SYSTEM_MENUPOPUP 0xB
#define ROLE_SYSTEM_MENUITEM 0xC
