#pragma once
// The XML library of the process-automation edition (CXml, CXmlNode, CXmlNodes, CXsl) is the
// common library's, used in its tracing mode: the edition constructs its documents and
// stylesheets as CXml(XmlDiagnostics::kTrace) and CXsl(XmlDiagnostics::kTrace), and the nodes
// and lists they hand out trace as well. One set of classes serves both, so a package that
// links the common library and the edition's code has one definition of each.
#include "client/common/cxml/xml.h"
