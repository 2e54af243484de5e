#pragma once
// The notice a user sees after a crash: string 429 of the IDE's language library, captioned
// with its product name (string 119). Logged instead where no box can be shown.
void ShowCrashNotice();
