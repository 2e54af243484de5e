#pragma once
// A recorded step as the recording dialog lists it: the recorder's object XML and step text
// turned into the step record the action editor takes.
#include <string>

#include "client/common/stepaction/stepdata.h"

// "Set(abc)" gives Set and abc; a text without both brackets leaves both empty.
void SplitStepText(const std::wstring& stepText, std::wstring& method, std::wstring& params);

enum class RecordedStep { kNotXml, kNoObject, kRead };

// Fills `step` from the innermost Object of the chain (class, text, name, pictures) and the
// whole chain's path, Browser("b").Page("p"). … outermost first. The pictures are files of
// `cacheFolder` named by BgImage and ObjImage; a name that is not a plain file name gives no
// path and no thumbnail. The thumbnail is the object picture on white.
RecordedStep ReadRecordedStep(const std::wstring& objectXml, const std::wstring& stepText,
                              const std::string& cacheFolder, StepData& step);
