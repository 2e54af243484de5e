#pragma once
// The folder of the module (program or shared library) that holds some code.
// Data files are found beside the module, never from the current directory.
#include <string>

// The module file that holds `address`; empty when it is not in a loaded module.
std::string ModulePathOf(const void* address);
// Its folder, without a trailing slash.
std::string ModuleFolderOf(const void* address);

namespace vl_detail {
// One anchor per translation unit, so the address always lies in the module
// this code was linked into.
static const char module_anchor = 0;
}  // namespace vl_detail

static inline std::string ThisModulePath() { return ModulePathOf(&vl_detail::module_anchor); }
static inline std::string ThisModuleFolder() { return ModuleFolderOf(&vl_detail::module_anchor); }

// True once the process has begun to exit (its exit handlers run), false while modules are
// merely being unloaded. Code that runs when a module goes can tell the two apart with it.
bool VlProcessIsExiting();
