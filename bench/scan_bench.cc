// The folder and registry walks over in-memory trees of a few thousand
// items with a few dozen tags: time per walk and items per second. The
// status line keeps no history here, as the real one doesn't.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "platform/fake/platform_fake.h"
#include "platform/fake/ui_fake.h"
#include "scanners/folder_scan.h"
#include "scanners/protected_folders.h"
#include "scanners/registry_scan.h"
#include "support/fake_main_view.h"

namespace veltrane {
namespace {

// Sixteen stems, each added as itself, with "x" and with "lp": 48 tags in all.
std::vector<std::string> Tags() {
  std::vector<std::string> tags;
  for (const char* stem : {"amonetize", "asktoolbar", "babylon", "conduit", "crossrider", "delta",
                           "installcore", "mindspark", "mywebsearch", "opencandy", "searchbar",
                           "sweetim", "toolbar", "wajam", "webssearches", "yontoo"}) {
    tags.emplace_back(stem);
    tags.push_back(std::string(stem) + "x");
    tags.push_back(std::string(stem) + "lp");
  }
  return tags;
}

// context is declared last, so fake, window and state are already built when its initializer takes
// references to them.
struct World {
  explicit World(int width) {
    window.sb1.KeepHistory(false);
    window.label2.KeepHistory(false);
    state.definitions.ReplaceTags(Tags());
    state.definitions.ReplaceExclusions({"microsoft"});
    // Width w gives w*w components. Arg(20) makes 400 folders, each holding app.exe, and 400 keys
    // with three values each. Arg(60) makes 3,600 of each.
    for (int i = 0; i < width; ++i) {
      for (int j = 0; j < width; ++j) {
        const std::string folder =
            "C:\\Program Files\\Vendor " + std::to_string(i) + "\\Component " + std::to_string(j);
        fake.files.AddFile(folder + "\\app.exe");
        const std::string key = "Software\\Vendor " + std::to_string(i) + "\\Component " + std::to_string(j);
        fake.registry.SetString(RegistryRoot::kCurrentUser, key, "Path", "C:\\Program Files\\" + key + ".exe");
        fake.registry.SetString(RegistryRoot::kCurrentUser, key, "Name", "Component " + std::to_string(j));
        fake.registry.SetDword(RegistryRoot::kCurrentUser, key, "Flags", 1);
      }
    }
  }

  // Run before every iteration, so each walk starts with zero counts and an empty list. The
  // counters read after the loop then describe one walk.
  void Reset() {
    state.checkedCount = 0;
    state.foundCount = 0;
    window.list1.Clear();
  }

  FakePlatform fake;
  FakeMainView window;
  EngineState state;
  AppContext context{fake.platform(), window.view(), state};
};

void BM_FolderWalk(benchmark::State& benchState) {
  World world(static_cast<int>(benchState.range(0)));
  // Collected once, outside the timed loop, so only the walk itself is measured.
  const ProtectedFolders protectedFolders = ProtectedFolders::Collect(world.fake.system, world.fake.registry);
  for (auto _ : benchState) {
    world.Reset();
    ScanFolder(world.context, protectedFolders, "C:\\Program Files", true);
  }
  // The count comes from the last iteration, since Reset zeroes it each round.
  // kIsIterationInvariantRate multiplies it by the iterations and divides by the elapsed time.
  benchState.counters["folders"] = world.state.checkedCount;
  benchState.counters["folders/s"] =
      benchmark::Counter(world.state.checkedCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FolderWalk)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_RegistryWalk(benchmark::State& benchState) {
  World world(static_cast<int>(benchState.range(0)));
  for (auto _ : benchState) {
    world.Reset();
    // The empty path walks the whole current-user tree.
    ScanRegistryTree(world.context, RegistryRoot::kCurrentUser, "");
  }
  benchState.counters["items"] = world.state.checkedCount;
  benchState.counters["items/s"] =
      benchmark::Counter(world.state.checkedCount, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RegistryWalk)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrane

BENCHMARK_MAIN();
