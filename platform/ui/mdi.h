#pragma once
// The multiple-document stand-in: documents named by a path name (for the IDE an id), each
// shown as one tab of the main frame's notebook. A document template makes the documents and
// views of one kind; the client (CMdiClient) knows the notebook, the templates and which
// document is active.
//
//   CDocTemplate actions(380, [] { return new CActionDoc; },
//                        [](CDocument* doc, wxWindow* parent) { return new CActionView(parent, doc); });
//   client.AddTemplate(&actions);
//   actions.OpenDocument(L"42", L"Log in");      // a second call with "42" activates the tab
#include <functional>
#include <string>
#include <vector>

#include "platform/base/types.h"

class wxAuiNotebook;
class wxBitmap;
class wxAuiNotebookEvent;
class wxWindow;
class CDocTemplate;
class CMdiClient;

class CDocument {
 public:
  virtual ~CDocument() = default;
  const std::wstring& GetPathName() const { return pathName_; }
  void SetPathName(const std::wstring& pathName) { pathName_ = pathName; }
  const std::wstring& GetTitle() const { return title_; }
  void SetTitle(const std::wstring& title);
  BOOL IsModified() const { return modified_; }
  void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified; }
  // Stores the document; the default only clears the modified flag.
  virtual BOOL OnSaveDocument();
  // For a modified document asks whether to save it (Yes, No, Cancel). FALSE when the user
  // cancels or the save fails: the document then stays open.
  virtual BOOL SaveModified();
  CDocTemplate* GetDocTemplate() const { return template_; }
  wxWindow* GetView() const { return view_; }

 private:
  friend class CDocTemplate;
  friend class CMdiClient;
  std::wstring pathName_, title_;
  BOOL modified_ = FALSE;
  CDocTemplate* template_ = nullptr;
  wxWindow* view_ = nullptr;
};

class CDocTemplate {
 public:
  typedef std::function<CDocument*()> DocumentFactory;
  typedef std::function<wxWindow*(CDocument* document, wxWindow* parent)> ViewFactory;
  CDocTemplate(UINT resourceId, DocumentFactory newDocument, ViewFactory newView);
  ~CDocTemplate();
  UINT GetResourceId() const { return resourceId_; }

  // The open document with that path name, activated; else a new one in a new tab. Null
  // without a client or when the view cannot be made.
  CDocument* OpenDocument(const std::wstring& pathName, const std::wstring& title);
  CDocument* FindDocument(const std::wstring& pathName) const;
  const std::vector<CDocument*>& GetDocuments() const { return documents_; }
  // Closes one document; with `ask`, a modified one is offered for saving first and may stay.
  BOOL CloseDocument(CDocument* document, BOOL ask);
  // Closes every document of the template without asking.
  void CloseAllDocuments();

 private:
  friend class CMdiClient;
  friend class CDocument;
  void Forget(CDocument* document);
  wxBitmap TabIcon() const;

  UINT resourceId_;
  DocumentFactory newDocument_;
  ViewFactory newView_;
  CMdiClient* client_ = nullptr;
  std::vector<CDocument*> documents_;
};

class CMdiClient {
 public:
  // The notebook stays the caller's (a child of its frame); tabs closed by their button ask
  // as a document close does.
  explicit CMdiClient(wxAuiNotebook* tabs);
  ~CMdiClient();
  void AddTemplate(CDocTemplate* docTemplate);
  const std::vector<CDocTemplate*>& GetTemplates() const { return templates_; }
  wxAuiNotebook* GetTabs() const { return tabs_; }

  // The document of the selected tab, or null when none is open.
  CDocument* GetActiveDocument() const;
  CDocument* DocumentOfView(wxWindow* view) const;
  // Offers every modified document for saving; FALSE as soon as one may not be closed.
  BOOL SaveAllModified();

 private:
  friend class CDocTemplate;
  void OnTabClose(wxAuiNotebookEvent& event);

  wxAuiNotebook* tabs_;
  std::vector<CDocTemplate*> templates_;
};
