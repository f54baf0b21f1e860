// Cost of the tween and canvas layers per frame.
#include <benchmark/benchmark.h>

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

using namespace eng;

// One frame with N running move tweens (each on its own object).
static void BM_TweenFrame(benchmark::State& state) {
    eng::test::Harness h;
    int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* o = h.create("t");
        tween::move_to(*o, {float(i), 1, 0}, {.time = 1e6f, .ease = tween::Ease::OutElastic});
    }
    for (auto _ : state) h.step();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000);

// A pointer hit test over a canvas of panels, each with a few nested graphics.
static void BM_HitTest(benchmark::State& state) {
    eng::test::Harness h;
    GameObject* canvas = h.create("Canvas");
    canvas->add_component<Canvas>();
    canvas->add_component<RectTransform>();
    int panels = int(state.range(0));
    for (int i = 0; i < panels; ++i) {
        GameObject* p = h.create("Panel", &canvas->transform());
        auto* rt = p->add_component<RectTransform>();
        rt->set_anchored_position({float(i % 20) * 90 - 900, float(i / 20) * 60 - 500});
        rt->size_delta = {80, 50};
        p->add_component<Image>();
        for (int k = 0; k < 3; ++k) {
            GameObject* c = h.create("Child", &p->transform());
            c->add_component<RectTransform>()->size_delta = {20, 20};
            c->add_component<Image>();
        }
    }
    Vec2 at{100, 100};
    for (auto _ : state) {
        benchmark::DoNotOptimize(ui::hit(at));
        at.x = at.x > 1800 ? 100 : at.x + 37;
    }
    state.SetItemsProcessed(state.iterations() * panels * 4);
}
BENCHMARK(BM_HitTest)->Arg(50)->Arg(200);

BENCHMARK_MAIN();
