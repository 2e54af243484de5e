// Tindral.so: the web recorder's class table and the library's exports.
#include "client/web/tindral/chromedialogsink.h"
#include "client/web/tindral/iesinks.h"
#include "client/web/tindral/tindralcom.h"

VL_EXPORT_COM_SERVER(CBrowserSink, CTindralCom, CChromeDialogSink, CChromeElementSink, CDocumentSink, CHtmlElementSink,
                     CLinkSink)
