#include "client/web/ferrund/data/passwordfield.h"

XmlNodeList PasswordFieldObjects(const XmlNode& root) {
  return root.SelectNodes(L"//Object[Properties/item[@name='type' and @value='password']]");
}
