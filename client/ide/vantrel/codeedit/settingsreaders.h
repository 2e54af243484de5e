#pragma once
// What the store reads from each settings document, from the document's `Quillmere` root.
#include <string>
#include <vector>

#include "client/ide/vantrel/codeedit/editorsettings.h"
#include "client/ide/vantrel/codeedit/editorstyles.h"

class TiXmlDocument;

void ReadLanguages(const TiXmlDocument& doc, std::vector<EditorLanguage>& languages);
void ReadStyles(const TiXmlDocument& doc, LexerStyleTable& lexerStyles, StyleSet& globalStyles);
void ReadUserParameters(const TiXmlDocument& doc, RecentFileList& recent, FindHistorySettings& find,
                        std::string workspaceFiles[3]);
void ReadSession(const TiXmlDocument& doc, EditorSession& session);
void ReadBlacklist(const TiXmlDocument& doc, std::vector<std::string>& blacklist);
