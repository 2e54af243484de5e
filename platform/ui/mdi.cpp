#include "platform/ui/mdi.h"

#include <wx/aui/auibook.h>

#include <algorithm>

#include "platform/ui/module.h"
#include "platform/ui/reslib.h"
#include "platform/ui/resourcewx.h"

void CDocument::SetTitle(const std::wstring& title) {
  title_ = title;
  if (view_ && template_ && template_->client_) {
    wxAuiNotebook* tabs = template_->client_->GetTabs();
    int page = tabs->GetPageIndex(view_);
    if (page != wxNOT_FOUND) tabs->SetPageText(page, title);
  }
}

BOOL CDocument::OnSaveDocument() {
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  switch (AfxMessageBox(L"Save changes to " + (title_.empty() ? pathName_ : title_) + L"?",
                        MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return OnSaveDocument();
    case IDNO: return TRUE;
    default: return FALSE;
  }
}

CDocTemplate::CDocTemplate(UINT resourceId, DocumentFactory newDocument, ViewFactory newView)
    : resourceId_(resourceId), newDocument_(std::move(newDocument)), newView_(std::move(newView)) {}

CDocTemplate::~CDocTemplate() {
  for (CDocument* document : documents_) delete document;
}

CDocument* CDocTemplate::FindDocument(const std::wstring& pathName) const {
  for (CDocument* document : documents_)
    if (document->GetPathName() == pathName) return document;
  return nullptr;
}

CDocument* CDocTemplate::OpenDocument(const std::wstring& pathName, const std::wstring& title) {
  if (!client_) return nullptr;
  wxAuiNotebook* tabs = client_->GetTabs();
  if (CDocument* open = FindDocument(pathName)) {
    tabs->SetSelection(tabs->GetPageIndex(open->view_));
    return open;
  }
  CDocument* document = newDocument_();
  if (!document) return nullptr;
  document->template_ = this;
  document->pathName_ = pathName;
  document->title_ = title;
  document->view_ = newView_(document, tabs);
  if (!document->view_) {
    delete document;
    return nullptr;
  }
  documents_.push_back(document);
  tabs->AddPage(document->view_, title, true, TabIcon());
  return document;
}

// The template's icon when the library holds one under its id (the documents' string,
// menu and shortcuts of that id are not looked for).
wxBitmap CDocTemplate::TabIcon() const {
  const void* data = nullptr;
  size_t size = 0;
  if (!FindResourceData(AfxGetResourceHandle(), RT_GROUP_ICON, resourceId_, &data, &size)) return wxBitmap();
  wxImage image = ImageFromBytes(data, size);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

void CDocTemplate::Forget(CDocument* document) {
  documents_.erase(std::remove(documents_.begin(), documents_.end(), document), documents_.end());
  delete document;
}

BOOL CDocTemplate::CloseDocument(CDocument* document, BOOL ask) {
  if (!document || document->template_ != this) return FALSE;
  if (ask && !document->SaveModified()) return FALSE;
  wxWindow* view = document->view_;
  Forget(document);
  if (client_ && view) {
    int page = client_->GetTabs()->GetPageIndex(view);
    if (page != wxNOT_FOUND) client_->GetTabs()->DeletePage(page);
  }
  return TRUE;
}

void CDocTemplate::CloseAllDocuments() {
  while (!documents_.empty()) CloseDocument(documents_.back(), FALSE);
}

CMdiClient::CMdiClient(wxAuiNotebook* tabs) : tabs_(tabs) {
  tabs_->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CMdiClient::OnTabClose, this);
}

CMdiClient::~CMdiClient() {
  tabs_->Unbind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CMdiClient::OnTabClose, this);
  for (CDocTemplate* docTemplate : templates_) docTemplate->client_ = nullptr;
}

void CMdiClient::AddTemplate(CDocTemplate* docTemplate) {
  docTemplate->client_ = this;
  templates_.push_back(docTemplate);
}

CDocument* CMdiClient::DocumentOfView(wxWindow* view) const {
  for (CDocTemplate* docTemplate : templates_)
    for (CDocument* document : docTemplate->documents_)
      if (document->view_ == view) return document;
  return nullptr;
}

CDocument* CMdiClient::GetActiveDocument() const {
  int page = tabs_->GetSelection();
  return page == wxNOT_FOUND ? nullptr : DocumentOfView(tabs_->GetPage(page));
}

BOOL CMdiClient::SaveAllModified() {
  for (CDocTemplate* docTemplate : templates_)
    for (CDocument* document : docTemplate->documents_)
      if (!document->SaveModified()) return FALSE;
  return TRUE;
}

void CMdiClient::OnTabClose(wxAuiNotebookEvent& event) {
  CDocument* document = DocumentOfView(tabs_->GetPage(event.GetSelection()));
  if (!document) return;  // a page of no document closes as it is
  if (!document->SaveModified()) {
    event.Veto();
    return;
  }
  document->GetDocTemplate()->Forget(document);  // the notebook deletes the page itself
}
