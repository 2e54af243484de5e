#pragma once
// The usage-event reporter: one call posts a JSON text naming the account, the deliverable,
// an event id and an event text to the service's statistics address (STATISTICS_URL of
// Config.xml). It is fire-and-forget: the reply is never read and no failure is reported.
//
// A deliverable that links vl_usageevent installs ReportUsageEvent into its log writer's
// hand-off when it is loaded, so its FATAL, ERROR and WARN lines reach the service. Nothing
// that happens while an event is reported is reported again.
#include <string>

// Posts {"vl_id":…,"module_id":…,"event_id":…,"event_info":…,"event_cost":"0","event_time":…}:
// the configured login account, this module's log tag ("IDE", "Ferrund" …), the event id and
// text, and GetEventTime. Returns when the post has ended or failed.
void ReportUsageEvent(const std::wstring& eventId, const std::wstring& eventInfo);
// The local date and time, taken as a calendar time without daylight saving, in seconds since
// 1970-01-01 00:00 UTC (what mktime gives for it).
long long GetEventTime();
// The event's body for the given values.
std::string MakeUsageEventBody(const std::wstring& account, const std::wstring& moduleId, const std::wstring& eventId,
                               const std::wstring& eventInfo, long long eventTime);
// One form POST of the body, with its own short time-outs; the reply is dropped.
void PostFormText(const std::wstring& url, const std::string& utf8Body);
