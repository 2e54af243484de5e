#pragma once
// CActionCommon: the service exchanges of the action layer: step ids, step data, run-time
// values, check and output values, and the step report. Each look-up returns TRUE when the
// service answered with code 0; FALSE (logged once, here) for a refusal, no reply or an
// unreadable one, with the output left as it was.
#include <string>

#include "platform/base/types.h"

class CActionCommon {
 public:
  // GET_STEP_ID: the step of `objectName` (sent URL-encoded) in the module.
  static BOOL GetStepID(const std::wstring& moduleId, const std::wstring& objectName, std::wstring& stepId);
  // GET_STEP_ID_BY_NAME: the step called `name` in the module.
  static BOOL GetStepIDByName(const std::wstring& moduleId, const std::wstring& name, std::wstring& stepId);
  // GET_INPUT_VALUE for an input type and source.
  static BOOL GetInputValue(int inputType, int inputFrom, std::wstring& value);
  // GET_CLOSE_VALUE for a close type and source.
  static BOOL GetCloseValue(int closeType, int closeFrom, std::wstring& value);
  // GET_CHECK_VALUE: the expected value of a property check.
  static BOOL GetCheckValue(int checkType, int checkTo, std::wstring& value);
  // SET_CHECK_ACTURE_VALUE: the value a check read.
  static BOOL SetCheckActureValue(const std::wstring& nodeId, const std::wstring& stepId, const std::wstring& userId,
                                  const std::wstring& value);
  // SET_OUTPUT_VALUE: an output stored in its data-table item, as read.
  static BOOL SetOutputValue(int outputType, int outputTo, const std::wstring& value);
  // GET_STEP_XML, GET_STEP_IMAGE, GET_STEP_BGIMAGE: the step's stored description and the
  // locations of its two pictures, URL-decoded.
  static BOOL GetStepXML(const std::wstring& stepId, std::wstring& xml);
  static BOOL GetStepImage(const std::wstring& stepId, std::wstring& location);
  static BOOL GetStepBgImage(const std::wstring& stepId, std::wstring& location);

  // A picture uploaded to the service: the location it was stored under; empty (logged)
  // when there is no such file, no reply, an unreadable one or a refusal.
  static std::string UploadImage(const std::wstring& path);
  // UPDATE_OBJECT_STEP: the step's new description and script text, with its element and
  // background pictures uploaded first; a picture that could not be uploaded goes as empty
  // text, and the service keeps the one it had.
  static BOOL UpdateObjectXml(const std::wstring& stepId, const std::wstring& xml, const std::wstring& object,
                              const std::wstring& imagePath, const std::wstring& bgImagePath);

  // The step's status to the runner's window (message 1267, at once) and to the service
  // (UPDATE_NODE_STEP_STATUS), with `imageFile` uploaded first when it names a file. A
  // refused or failed upload is logged and the status goes out without a picture.
  static int ReportStepStatus(const std::wstring& stepId, int status, const std::wstring& imageFile);
  // The whole desktop as JPEG in a new private file of the temporary folder; FALSE
  // (logged, no file) without a display. The caller deletes the file.
  static BOOL CaptureEnvImage(std::wstring& path);
};
