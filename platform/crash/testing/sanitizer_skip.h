#pragma once
// The sanitizers take fatal signals for their own reports: a program crashing on purpose is
// tested in the plain build. Tests only.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_WHERE_SANITIZERS_TAKE_SIGNALS() GTEST_SKIP() << "fatal signals belong to the sanitizer here"
#else
#define SKIP_WHERE_SANITIZERS_TAKE_SIGNALS() (void)0
#endif
