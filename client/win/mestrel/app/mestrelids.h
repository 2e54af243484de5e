#pragma once
// The identities of the desktop package: its type library, application and classes.
#include "platform/base/guid.h"

inline constexpr GUID LIBID_MestrelLib = MakeGuid("{64ED7C71-9BB6-43EE-8ABB-41335A8C5B8E}");
inline constexpr GUID APPID_Mestrel = MakeGuid("{6C69F856-7283-47BF-9D4A-EB1636DE68F7}");

inline constexpr CLSID CLSID_MestrelCom = MakeGuid("{9F632536-2A4E-45C7-8FD4-DB40B56E841C}");
inline constexpr CLSID CLSID_DialogEx = MakeGuid("{AE1EF07F-7E56-4D30-BE92-EF1FFF3AF00D}");
inline constexpr CLSID CLSID_StaticEx = MakeGuid("{E93217FA-8734-42DC-98C9-F0AA5D5448F3}");
inline constexpr CLSID CLSID_WinButtonEx = MakeGuid("{42766643-E80D-4C4C-BA5C-01604DF41147}");
inline constexpr CLSID CLSID_WinCalendarEx = MakeGuid("{3B0C3778-E4E4-4A6E-8723-9F10FF5B958B}");
inline constexpr CLSID CLSID_WinEditorEx = MakeGuid("{962AE3A1-2EE8-45BA-B622-D17EE10C71DE}");
inline constexpr CLSID CLSID_WinCheckBoxEx = MakeGuid("{4B201032-7D11-43C2-9D1B-BB948CFAFB85}");
inline constexpr CLSID CLSID_WinComboBoxExEx = MakeGuid("{1B0EF9A1-1A23-4B07-B844-668FFB5D6C3A}");
inline constexpr CLSID CLSID_WindowEx = MakeGuid("{E8D0E918-6A58-43BC-A979-AE02A3547E89}");
inline constexpr CLSID CLSID_WinRadioButtonEx = MakeGuid("{79B35B03-F376-4D77-B631-63D95209FA6E}");
inline constexpr CLSID CLSID_WinEditEx = MakeGuid("{82568366-6B54-4DA4-9023-D1F2B6B4C336}");
