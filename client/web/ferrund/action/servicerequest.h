#pragma once
// One exchange with the service for the web package: the request goes out through
// CInterfManager::PostData and only a readable reply with code 0 counts as an answer.
#include <json/value.h>

#include <string>

#include "client/common/interfmanager/serverjson.h"
#include "platform/base/types.h"

// TRUE with the reply's `body` when the service answered with code 0. FALSE when no reply
// came, it cannot be read, its code is no number, or the service refused; the cause is logged
// once at ERROR and, when `error` is given, handed back as the logged text.
BOOL AskService(const char* code, const CJsonObjectText& body, Json::Value* replyBody, std::wstring* error = nullptr);

// The text of a body member that is a string or a number; empty for anything else.
std::wstring BodyText(const Json::Value& body, const char* member);
