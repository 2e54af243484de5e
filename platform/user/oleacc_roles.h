#pragma once
// The accessible roles and child id our accessibility answers use (oleacc.h).
#define CHILDID_SELF 0
#define ROLE_SYSTEM_MENUBAR 0x2
#define ROLE_SYSTEM_WINDOW 0x9
#define ROLE_SYSTEM_MENUPOPUP 0xB
#define ROLE_SYSTEM_MENUITEM 0xC
#define ROLE_SYSTEM_CLIENT 0xA
#define ROLE_SYSTEM_PAGETAB 0x25
#define ROLE_SYSTEM_PUSHBUTTON 0x2B
#define ROLE_SYSTEM_PAGETABLIST 0x3C
