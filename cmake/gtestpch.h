// Precompiled header of the test programs: GoogleTest, which nearly every test source includes
// (and the standard headers it takes in). Nothing else: a test source parses no more than it did.
#pragma once
#include <gtest/gtest.h>
