#pragma once
// The link a clicked element lies in: the nearest ancestor that is an anchor.
#include "platform/base/types.h"
#include "platform/mshtml/mshtml.h"

// Walks up from the element's parent to the first anchor (answers IHTMLAnchorElement) and
// hands it out with a reference for the caller; FALSE when there is none or no element.
BOOL GetParentAnchor(IHTMLElement* element, IHTMLElement** anchor);
