/*
 * Steps a fresh harness three times and expects the engine clock's frame count to be 3.
 */
#include <gtest/gtest.h>
#include "engine/app/harness.h"
TEST(Smoke, Steps) { eng::test::Harness h; h.step(3); EXPECT_EQ(eng::Engine::current().clock().frame, 3u); }
