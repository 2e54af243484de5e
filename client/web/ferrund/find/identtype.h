#pragma once
// Identification types of an object description: how a recorded object is found again.

enum IdentType { IDENT_XPATH = 0, IDENT_PROPERTY_SET = 1, IDENT_TEXT = 2 };
