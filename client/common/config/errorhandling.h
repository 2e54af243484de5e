#pragma once
// What a run does when a step's element is not found: the run option `error_handling` of
// //root/RUN in Config.xml, as the IDE's run page offers it (CConfig::GetErrorHandlingMode).

enum class EErrorHandling {
  Debug = 0,     // ask the tester (object-not-found dialog, diagnosis wizard); unrepaired, the run ends
  SkipStep = 1,  // report the step failed and go on with the script's next step
  NextCase = 2,  // close the browsers and go on with the next case
  Other = -1,    // any other stored number: the run ends, nobody is asked
};
