// Helper for the preference kill test: stores a new snapshot every frame
// until it is killed. Every key of a snapshot holds the same number, one
// more than the last saved "count", so a reader can tell a torn file or a
// lost save from a good one.
//
//   prefs_writer PATH [--behind]   prints "ready" once the store is open;
//                                  --behind saves on the store's writer thread
#include <cstdio>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"

namespace {

constexpr int kKeys = 40;

class SnapshotWriter : public engine::Behaviour {
 public:
  void update() override {
    int next = prefs().get("count") + 1;
    for (int i = 0; i < kKeys; ++i) prefs().set("key" + std::to_string(i), next);
    prefs().set("count", next);
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool behind = argc == 3 && std::string(argv[2]) == "--behind";
  if (argc != 2 && !behind) {
    std::fprintf(stderr, "usage: prefs_writer PATH [--behind]\n");
    return 2;
  }
  engine::Engine engine;
  engine.log().setEcho(stderr);
  engine.prefs().open(argv[1], &engine.log());
  engine.prefs().setWriteBehind(behind);
  engine.create("writer").add<SnapshotWriter>();
  std::puts("ready");
  std::fflush(stdout);
  for (;;) engine.step();  // the frame end saves the changed store
}
