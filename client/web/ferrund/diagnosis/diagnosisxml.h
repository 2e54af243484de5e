#pragma once
// The object descriptions of a diagnosis: the test object's own description out of its
// object XML, the candidate that a chosen identification gives, the step description
// rewritten with it, and the script path text of the step's objects. No windows here.
#include <string>
#include <vector>

#include "client/web/ferrund/find/identtype.h"
#include "platform/base/types.h"

// One identification property of the wizard's grids.
struct PropertyRecord {
  std::wstring name;
  std::wstring value;
  int match = 0;  // 0 full match, 1 partial, 2 regular expression
};

// How the object shall be identified from now on.
struct IdentChoice {
  IdentType type = IDENT_XPATH;
  std::wstring xpath;                      // IDENT_XPATH: the path (Chrome: the layers text)
  std::vector<PropertyRecord> properties;  // IDENT_PROPERTY_SET, in row order
  std::wstring index;                      // IDENT_PROPERTY_SET
};

// The first Object of the class (with its nested objects dropped for a "Frame"), as XML
// text; empty when the text is no XML or holds no such Object.
std::wstring GetSingleObjectXml(const std::wstring& objectXml, const std::wstring& className);
// The class and name of the object XML's root Object; FALSE when there is none.
BOOL ReadObjectIdentity(const std::wstring& objectXml, std::wstring* className, std::wstring* name);
// The single object's description with its Properties replaced by the choice's items;
// empty when it cannot be built.
std::wstring BuildVerifyXml(const std::wstring& singleObjectXml, const IdentChoice& choice);
// The step description with the test object's Object (chosen by class and name, by class
// alone when no name matches) rewritten: ObjImage, BgImage, identtype and the choice's
// items; the items the choice does not set stay, no longer used for identification
// (match 0). Empty when the step XML is no XML or holds no such Object.
std::wstring UpdateStepXml(const std::wstring& stepXml, const std::wstring& className, const std::wstring& objectName,
                           const IdentChoice& choice, const std::wstring& objImage, const std::wstring& bgImage);
// `Class("name").` for every Object of the step description in document order; empty
// when it is no XML, holds no Object or an Object's class is no identifier (the text
// becomes a line of a generated script).
std::wstring GetScript(const std::wstring& stepXml);
// The document "<Object/>" with one item {name, value} per record: the question for an
// element's index.
std::wstring CandidateXml(const std::vector<PropertyRecord>& records);
// The local file name of a picture location: the text after the last "/" (the whole text
// without one); empty unless it is a plain file name (not empty, ".", "..", no "\", no
// control characters).
std::wstring LocalPictureName(const std::wstring& location);
// The description for a log: the value items of password fields masked.
std::wstring MaskPasswordValues(const std::wstring& xml);
