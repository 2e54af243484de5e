#include "platform/ui/resourcewx.h"

#include <climits>

#include <wx/log.h>
#include <wx/mstream.h>

#include <set>

#include "platform/ui/reslib.h"

wxImage ImageFromBytes(const void* data, size_t size) {
  if (!data || !size) return wxImage();
  wxMemoryInputStream in(data, size);
  wxImage image;
  wxLogNull quiet;  // a damaged picture gives an invalid image, not a log window
  image.LoadFile(in, wxBITMAP_TYPE_ANY);
  return image;
}

namespace {

wxImage FindImage(HINSTANCE resources, UINT id, const std::string& idText) {
  static const WORD kinds[] = {RT_BITMAP, RT_PNG, RT_GIF, RT_GROUP_ICON, RT_CURSOR};
  for (WORD kind : kinds) {
    const void* data = nullptr;
    size_t size = 0;
    if (FindResourceData(resources, kind, id, &data, &size)) return ImageFromBytes(data, size);
  }
  LogMissingResource(resources, RT_BITMAP, idText);
  return wxImage();
}

}  // namespace

wxImage LoadResourceImage(HINSTANCE resources, UINT id) { return FindImage(resources, id, std::to_string(id)); }

wxImage LoadResourceImage(HINSTANCE resources, const char* name) {
  return FindImage(resources, ResourceNameId(name), name);
}

wxIconBundle LoadResourceIcons(HINSTANCE resources, UINT id) {
  const void* data = nullptr;
  size_t size = 0;
  if (!FindResourceData(resources, RT_GROUP_ICON, id, &data, &size)) {
    LogMissingResource(resources, RT_GROUP_ICON, std::to_string(id));
    return wxIconBundle();
  }
  wxMemoryInputStream in(data, size);
  wxLogNull quiet;
  return wxIconBundle(in, wxBITMAP_TYPE_ICO);
}

namespace {

void AddItems(wxMenu* menu, const std::vector<MenuItemTemplate>& items) {
  for (const auto& item : items) {
    if (item.separator) {
      menu->AppendSeparator();
    } else if (item.popup) {
      auto* sub = new wxMenu;
      AddItems(sub, item.items);
      menu->AppendSubMenu(sub, wxString(item.text.c_str()));
    } else {
      menu->Append(NewMenuItem(menu, item.id, wxString(item.text.c_str())));
    }
  }
}

}  // namespace

// Command ids run to 65535; the toolkit asserts on ids past 32767 when an item is made, so
// such an item is made with a stand-in id and takes its own before it joins the menu.
wxMenuItem* NewMenuItem(wxMenu* menu, int id, const wxString& text) {
  auto* item = new wxMenuItem(menu, id >= 0 && id < SHRT_MAX ? id : 1, text);
  item->SetId(id);
  return item;
}

wxMenuBar* BuildMenuBar(const MenuTemplate& menu) {
  auto* bar = new wxMenuBar;
  for (const auto& item : menu.items) {
    auto* popup = new wxMenu;
    AddItems(popup, item.items);
    bar->Append(popup, wxString(item.text.c_str()));
  }
  return bar;
}

wxMenu* BuildPopupMenu(const MenuTemplate& menu, size_t index) {
  if (index >= menu.items.size() || !menu.items[index].popup) return nullptr;
  auto* popup = new wxMenu;
  AddItems(popup, menu.items[index].items);
  return popup;
}

namespace {

// The keys an accelerator table can hold besides letters, digits and F1 to F24.
struct SNamedKey {
  WORD vk;
  int wxKey;
};
const SNamedKey kNamedKeys[] = {
    {VK_BACK, WXK_BACK},   {VK_TAB, WXK_TAB},       {VK_RETURN, WXK_RETURN}, {VK_ESCAPE, WXK_ESCAPE},
    {VK_SPACE, WXK_SPACE}, {VK_PRIOR, WXK_PAGEUP},  {VK_NEXT, WXK_PAGEDOWN}, {VK_END, WXK_END},
    {VK_HOME, WXK_HOME},   {VK_LEFT, WXK_LEFT},     {VK_UP, WXK_UP},         {VK_RIGHT, WXK_RIGHT},
    {VK_DOWN, WXK_DOWN},   {VK_INSERT, WXK_INSERT}, {VK_DELETE, WXK_DELETE},
};

}  // namespace

int WxKeyOf(WORD vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_F1 && vk < VK_F1 + 24) return WXK_F1 + (vk - VK_F1);
  for (const SNamedKey& named : kNamedKeys)
    if (named.vk == vk) return named.wxKey;
  return 0;
}

WORD VirtualKeyOf(int wxKey) {
  if (wxKey >= 'a' && wxKey <= 'z') wxKey -= 'a' - 'A';
  if ((wxKey >= 'A' && wxKey <= 'Z') || (wxKey >= '0' && wxKey <= '9')) return static_cast<WORD>(wxKey);
  if (wxKey >= WXK_F1 && wxKey <= WXK_F24) return static_cast<WORD>(VK_F1 + wxKey - WXK_F1);
  for (const SNamedKey& named : kNamedKeys)
    if (named.wxKey == wxKey) return named.vk;
  return 0;
}

wxAcceleratorTable BuildAcceleratorTable(const AcceleratorTemplate& table) {
  std::vector<wxAcceleratorEntry> entries;
  std::set<std::pair<int, int>> seen;
  for (const auto& e : table.entries) {
    int flags = (e.ctrl ? wxACCEL_CTRL : 0) | (e.shift ? wxACCEL_SHIFT : 0) | (e.alt ? wxACCEL_ALT : 0);
    int key = WxKeyOf(e.key);
    if (!key || !seen.insert({flags, key}).second) continue;  // the first binding of a key wins
    entries.emplace_back(flags, key, e.command);
  }
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}
