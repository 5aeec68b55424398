// Writes the preferences file over and over: until killed (the crash test kills it mid-write),
// or COUNT times, exiting with 1 when any write failed (two of these share a file).
#include <cstdlib>
#include <string>

#include "engine/core/Prefs.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  engine::PrefsStore store{std::filesystem::path(argv[1])};
  const long count = argc > 2 ? std::atol(argv[2]) : -1;
  // A large value makes each write take long enough to be interrupted.
  std::string filler(count < 0 ? 256 * 1024 : 1024, 'x');
  int failed = 0;
  for (int i = 1; count < 0 || i <= count; ++i) {
    store.setInt("counter", i);
    store.setString("filler", filler + std::to_string(i));
    store.setInt("check", i * 7);
    if (!store.save()) ++failed;
  }
  return failed > 0 ? 1 : 0;
}
