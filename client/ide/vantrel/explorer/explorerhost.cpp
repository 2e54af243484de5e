#include "client/ide/vantrel/explorer/explorerhost.h"

#include "client/common/log/log.h"
#include "platform/base/wide.h"
#include "platform/ui/mdi.h"

namespace {

CDocTemplate* FindTemplate(CMdiClient* documents, unsigned templateId) {
  if (!documents) return nullptr;
  for (CDocTemplate* docTemplate : documents->GetTemplates())
    if (docTemplate->GetResourceId() == templateId) return docTemplate;
  return nullptr;
}

}  // namespace

bool CloseTreeDocument(CMdiClient* documents, unsigned templateId, const std::wstring& id) {
  CDocTemplate* docTemplate = FindTemplate(documents, templateId);
  CDocument* document = docTemplate ? docTemplate->FindDocument(id) : nullptr;
  return !document || docTemplate->CloseDocument(document, TRUE);
}
