#pragma once
// The resources a deliverable's code asks for, checked against every library of the
// deliverable at build time (client/rc/<deliverable>/required.ids). One line each:
//
//   dialog 1003 1024                 a template and the control ids it must carry
//   toolbar 1001 32x32 32772 32783   a toolbar, its button size and exactly these buttons
//   menu 182                         a block of that kind (also accelerators, version)
//   string 321-347                   a string, or every string of a range
//   bitmap 191 992x16                a picture of this size in pixels (also gif, png, icon,
//   gif 1023 80x75 24054             cursor), optionally of this many bytes
//   registry 1007                    a registrar script, the same bytes in every library
//   icon 115 256x256,128x128,32x32   an icon (or cursor) group holding exactly these sizes
//   bitmap IDB_HAND 32x32            a picture filed under a name
#include <string>
#include <vector>

#include "platform/ui/rcscript.h"

struct RequiredLibrary {
  std::string name;  // "LumbrelJp"
  const ResourceScript* script = nullptr;
};

// FALSE with `error` ("line N: ...") when the list itself is malformed. Otherwise TRUE,
// with one line per gap in `gaps` ("LumbrelJp: dialog 1003 lacks control 1024"); no gaps
// leaves it empty.
BOOL CheckRequiredResources(const std::string& requiredText, const std::vector<RequiredLibrary>& libraries,
                            std::string* gaps, std::string* error);

// The ids a deliverable's code names, from its one X-macro header:
//   X(dialog, 108, IDD_ACTION_VIEW)       a numbered resource: kind, id, name
//   N(bitmap, IDB_BITMAP_HANDPOINTER)     a resource filed under its name
// Each must stand in the required list and in every library. FALSE with `error` when the
// header or the list is malformed; otherwise TRUE with one line per gap in `gaps`
// ("VantrelJp: no dialog 108 (IDD_ACTION_VIEW)", "required.ids: no menu 130 (IDR_PARAM)").
BOOL CheckDeclaredResources(const std::string& headerText, const std::string& requiredText,
                            const std::vector<RequiredLibrary>& libraries, std::string* gaps, std::string* error);
