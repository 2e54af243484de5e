#pragma once
// The end of the run modules that the run tests put in place of the test objects: every
// test object and method exists and does nothing. Appended to a module's own head as a
// string literal: "import sys\n" VL_STANDIN_TEST_OBJECTS.
#define VL_STANDIN_TEST_OBJECTS                                       \
  "class _Object:\n"                                                  \
  "    def __init__(self, *args): pass\n"                             \
  "    def __getattr__(self, name): return lambda *args: _Object()\n" \
  "Browser = Page = Frame = WebDialog = Window = Script = _Object\n"  \
  "def EndScript(): pass\n"
