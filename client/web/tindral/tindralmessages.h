#pragma once
// The recording's messages. To the recorder's hidden window: from the plug-in (posted),
// from the hook host (tindral relays, see client/hook/hookmessages.h) and from the
// environment preparation. To the plug-in's callback window: status, steps, readiness.

// Plug-in -> recorder.
#define WM_BEGIN_RECORD 1183
#define WM_PAUSE_RECORD 1184
#define WM_RESUME_RECORD 1185
#define WM_END_RECORD 1186
#define WM_RELOAD_EVENT_CONFIG 1189

// Recorder -> plug-in.
#define WM_RECORD_CONNECT_FAILED 1180  // posted: the recording cannot go on
#define WM_RECORD_STATUS 1181          // sent: lParam = the status text
#define WM_RECORD_STEP 1182            // sent: wParam = object XML, lParam = step text

// Both ways: the browser is ready (preparation -> recorder, recorder -> plug-in).
#define WM_ENV_READY 1252

// The recorder's own: the Chrome connection wait has ended (wParam 1: connected).
#define WM_CHROME_WAIT_DONE 1253

// The status texts of 1181.
#define RECORD_STATUS_CONNECTING L"connect chrome ......"
#define RECORD_STATUS_CHROME_READY L"connect chrome succeed. you can record now."
#define RECORD_STATUS_IE_READY L"ie prepare succeed. you can record now."

// The recorder's own: a closed JavaScript dialog's step from the bridge's thread
// (lParam: a ChromeDialogStep the window deletes).
#define WM_CHROME_DIALOG_STEP 1254
