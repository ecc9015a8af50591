// The playing field on a crowded hole: building the hole, one collision pass
// of the sprite surface with the ball in the middle of the walls, and
// composing a full frame.
#include "BenchSupport.h"

#include <QGuiApplication>

namespace {

struct DenseField
{
    FieldTestKit::Kit kit;
    PlayingField field;
    int pairs = 0;

    DenseField()
    {
        BenchSupport::buildDenseHole(kit, field);
        field.SpriteSurface1.setCollisionHandler([this](Sprite *, Sprite *) { ++pairs; });
    }
};

void BM_HoleSetUp(benchmark::State &state)
{
    DenseField dense;
    for (auto _ : state)
        dense.field.setPopupMenu2ListIndex(0);
    state.counters["sprites"] = double(dense.field.SpriteSurface1.sprites().size());
}
BENCHMARK(BM_HoleSetUp)->Unit(benchmark::kMillisecond);

void BM_UpdateCollisionPass(benchmark::State &state)
{
    DenseField dense;
    // The ball rolls along a row through walls, sand and animated objects.
    dense.field.sBall->Y = 118;
    int x = 40;
    dense.field.SpriteSurface1.Update(); // masks built once
    for (auto _ : state) {
        dense.field.sBall->X = x;
        x = x >= 460 ? 40 : x + 1;
        dense.field.SpriteSurface1.Update();
    }
    state.counters["pairs/pass"] = benchmark::Counter(double(dense.pairs) / double(state.iterations() + 1));
    state.counters["sprites"] = double(dense.field.SpriteSurface1.sprites().size());
}
BENCHMARK(BM_UpdateCollisionPass)->Unit(benchmark::kMicrosecond);

void BM_ComposeFrame(benchmark::State &state)
{
    DenseField dense;
    QImage frame;
    for (auto _ : state) {
        dense.field.SpriteSurface1.composeInto(frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runBenchmarks<QGuiApplication>(argc, argv);
}
