#pragma once
// The object XML of the steps the add dialogs make: the markers of the wait and key steps,
// the browser descriptions of the page-close step and the pictures named on a captured
// element's description. Pictures are bare file names in the plug-in's cache folder.
#include <string>

#include "platform/base/types.h"

struct IHTMLElement;

// A step without an element: a Browser object named by `guid` showing a fixed picture.
std::wstring MakeMarkerXml(const std::wstring& picture, const std::wstring& guid);
// The Chrome tab to close, identified by its url and title. Both are written as attribute
// text (characters XML cannot hold are dropped), so any url or title gives a document.
std::wstring MakeChromeBrowserXml(const std::wstring& guid, const std::wstring& picture, const std::wstring& url,
                                  const std::wstring& title);
// The Internet Explorer browser to close: the proxies' browser description with the two
// pictures on its first Object, under a Root of version 6.0. FALSE when the description does
// not load or holds no Object.
BOOL MakeIEBrowserXml(const std::wstring& browserXml, const std::wstring& objectImage, const std::wstring& bgImage,
                      std::wstring* xml);
// Names the two pictures on the last (innermost) Object of an element's description; FALSE,
// `xml` untouched, when it does not load or holds no Object.
BOOL SetInnermostImages(const std::wstring& tree, const std::wstring& objectImage, const std::wstring& bgImage,
                        std::wstring* xml);
// Copies a marker picture from the plug-in's image folder into its cache folder; a missing
// picture leaves the step as it is (its readers then find no picture).
void CopyMarkerPicture(const std::wstring& picture);
// The plug-in's cache folder (pictures of steps).
std::wstring StepCacheFolder();

class CStepCommon {
 public:
  // An Internet Explorer element's description with its two captures; FALSE, nothing
  // handed out and no capture left behind, on any failure.
  static BOOL GetIEEleXML(IHTMLElement* element, std::wstring* xml, std::wstring* objectImage, std::wstring* bgImage);
};
