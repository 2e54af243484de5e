#pragma once
// The codes the Internet Explorer stand-in answers with beside the usual ones.
#include "platform/base/hresult.h"

#define OLECMDERR_E_NOTSUPPORTED VlHr(0x80040100u)
#define RPC_E_CALL_REJECTED VlHr(0x80010001u)
// The document the object belonged to was replaced.
#define RPC_E_DISCONNECTED VlHr(0x80010108u)
#ifndef RPC_E_TIMEOUT
#define RPC_E_TIMEOUT VlHr(0x8001011Fu)
#endif
// The browser's tab or launcher is gone (RPC_S_SERVER_UNAVAILABLE as HRESULT).
#define RPC_E_SERVER_UNAVAILABLE VlHr(0x800706BAu)
