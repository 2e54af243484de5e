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
inline constexpr CLSID CLSID_WinListEx = MakeGuid("{5DB90540-025F-4394-AF41-2D990C26B730}");
inline constexpr CLSID CLSID_WinListViewEx = MakeGuid("{92974E92-46D2-480D-97A3-199F7A641D6D}");
inline constexpr CLSID CLSID_WinMenuEx = MakeGuid("{DEAD708C-45CD-4835-A483-5748F567E1AC}");
inline constexpr CLSID CLSID_OsprelEx = MakeGuid("{F788C20B-0D3E-4006-A2F3-3A5075C2B783}");
inline constexpr CLSID CLSID_WinScrollBarEx = MakeGuid("{3D004DCD-C75C-4D9C-A6CA-B38A5C3E743D}");
inline constexpr CLSID CLSID_WinSpinEx = MakeGuid("{43D4C03A-4B04-44F2-88FD-951F154751FA}");
inline constexpr CLSID CLSID_WinStatusBarEx = MakeGuid("{ED1EE2C7-B6DE-4676-B5A4-A76B468D4229}");
inline constexpr CLSID CLSID_WinTabEx = MakeGuid("{29F90D59-FCFC-4C85-BFEC-23EC98571A61}");
inline constexpr CLSID CLSID_WinToolbarEx = MakeGuid("{6AAD2B61-C2E2-4CE4-A317-DE6D8DA812C0}");
inline constexpr CLSID CLSID_WinTreeViewExEx = MakeGuid("{5C4FEB4A-EF7A-41E1-ACBD-B2AD4A4BA028}");
inline constexpr CLSID CLSID_SystemUtilEx = MakeGuid("{D5EC8E29-36D1-4DB0-8E15-05D9FF2CA56A}");
inline constexpr CLSID CLSID_WinProperty = MakeGuid("{AF442CEC-4017-4859-96EB-58B6E6CA35DF}");
inline constexpr CLSID CLSID_PropertyContainer = MakeGuid("{6F6B83C1-847E-4165-8D08-7F7D6B927E3C}");
inline constexpr CLSID CLSID_OsprelContainer = MakeGuid("{A8EBAA4E-4AB4-4F7A-9DE5-7954DA862AD8}");
inline constexpr CLSID CLSID_VlPropertyContainer = MakeGuid("{10D1C62D-AF17-44C7-8869-27BC0645B98B}");
inline constexpr CLSID CLSID_VlProperty = MakeGuid("{EF8F06DB-5C74-4E30-B0AF-209098277D2C}");
