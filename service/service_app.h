#pragma once
// The vantrel-service program: options, storage, client key, seed, HTTP serving.
// Returns the process's exit code.
int RunServiceProgram(int argc, char** argv);
