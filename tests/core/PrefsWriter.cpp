// Writes the preferences file over and over until killed; the crash test kills it mid-write.
#include <string>

#include "engine/core/Prefs.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  engine::PrefsStore store{std::filesystem::path(argv[1])};
  // A large value makes each write take long enough to be interrupted.
  std::string filler(256 * 1024, 'x');
  for (int i = 1;; ++i) {
    store.setInt("counter", i);
    store.setString("filler", filler + std::to_string(i));
    store.setInt("check", i * 7);
    store.save();
  }
}
