// Preloaded into the game (LD_PRELOAD) by idle-cost.sh: counts the frames that SDL presents, in a
// file that the script maps and reads while the game runs. The game itself has no counter.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

struct SDL_Renderer;

namespace {

std::uint64_t* open_counter() {
  const char* path = std::getenv("CHECKERS_FRAME_COUNT_FILE");
  if (path == nullptr) return nullptr;
  const int fd = open(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0) return nullptr;
  void* mapped =
      ftruncate(fd, sizeof(std::uint64_t)) == 0
          ? mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
          : MAP_FAILED;
  close(fd);
  return mapped == MAP_FAILED ? nullptr : static_cast<std::uint64_t*>(mapped);
}

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static std::uint64_t* const counter = open_counter();
  real(renderer);
  // The script reads the count while the game adds to it. The compilers' builtin, as libc++ 16
  // has no std::atomic_ref.
  if (counter != nullptr) __atomic_fetch_add(counter, 1, __ATOMIC_RELAXED);
}
