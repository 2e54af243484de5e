#pragma once
// Listeners our code adds to page nodes. The page never sees them: each runs in a world of
// the stand-in's own in the node's frame and reports through a binding of that world, so
// a page script can neither remove nor call it, and only events the browser raised reach
// it. What the event was when it was dispatched is kept in that world until the listener
// has run; the listener runs on the thread that added it, from its message loop.
#include <string>

#include "platform/mshtml/lib/remote_object.h"

namespace vl_mshtml {

enum class ListenerCall {
  kDomListener,      // addEventListener: InvokeEx with `this` and the event, else Invoke
  kAttachedHandler,  // attachEvent: Invoke with the event
};

// Adds `listener` for `type` events on the node `target` (whose proxy is `targetObject`,
// handed to the listener as `this`), in the capturing phase when `capture`.
HRESULT AddPageListener(const RemoteRef& target, IDispatch* targetObject, const std::string& type, bool capture,
                        IDispatch* listener, ListenerCall call);
// Removes the listener added with the same node, type, phase and listener object. S_OK
// also when its page is gone (nothing listens any more); S_FALSE when none was added.
HRESULT RemovePageListener(IDispatch* targetObject, const std::string& type, bool capture, IDispatch* listener);

// The event object of one kept event: `record` is the kept record in the listener's
// world; nodes are handed out as elements of the main world `mainContextId`.
HRESULT MakeEventObject(const RemoteRef& record, int mainContextId, IDispatch** out);

}  // namespace vl_mshtml
