#include "service/service_app.h"

int main(int argc, char** argv) { return RunServiceProgram(argc, argv); }
