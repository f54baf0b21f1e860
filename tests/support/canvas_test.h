#pragma once
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "support/harness.h"

namespace eng::test {

// A fresh engine with one screen-sized canvas to put elements on.
struct CanvasTest : ::testing::Test {
    Harness h;
    GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = h.create("Canvas");
        canvas->add_component<Canvas>();
        canvas->add_component<RectTransform>();
    }
};

}  // namespace eng::test
