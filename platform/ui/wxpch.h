// Precompiled header of the targets that include wxWidgets.
#pragma once
#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>
#include <wx/wx.h>
