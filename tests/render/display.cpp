/*
 * Gives window tests an X server of their own, a way to run programs on it, and pictures to
 * sample. Xvfb starts the server and leaves either a display name or an error, so a test looks at
 * error() before passing display() to runWithDisplay. Picture turns an image file into 32-bit
 * pixels; its averages and colour counts are both read through at().
 */
#include "tests/render/display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

namespace render_test {

namespace {

// Tries each entry in turn: "/a:/b" gives "/a/Xvfb", then "/b/Xvfb". At the last entry end is the
// length of the text, so start moves past it and the loop stops.
bool onPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string candidate = all.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool xvfbOptional() {
  const char* v = std::getenv("BIRYANI_NO_XVFB");
  // Only the exact value "1" counts; "true" or an empty value does not.
  return v && std::string(v) == "1";
}

Xvfb::Xvfb() {
  if (!onPath("Xvfb")) {
    error_ = "Xvfb is not installed (apt-get install xvfb xdotool, or run scripts/setup.sh)";
    return;
  }
  // A display number no other server holds; several test programs may run at once.
  for (int n = 90 + static_cast<int>(getpid() % 300); n < 1000; n += 7) {
    // The process id spreads the starting points over 90 to 389: id 1000 starts at 190, then tries
    // 197, 204 and so on. A lock file or a socket marks a number as taken.
    std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
    std::string name = ":" + std::to_string(n);
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      // Reached only when exec fails. _exit leaves the parent's exit handlers and unflushed
      // output, copied by the fork, alone.
      _exit(127);
    }
    if (pid < 0) break;
    // Ready once its socket exists; it may also die at once (number taken).
    for (int i = 0; i < 100; ++i) {
      // 100 waits of 50 ms give each number about 5 seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        // The child has been reaped and its id may be reused, so the kill below must not see it.
        pid = -1;
        break;
      }
      if (access(socket.c_str(), F_OK) == 0) {
        pid_ = pid;
        display_ = name;
        return;
      }
    }
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  error_ = "Xvfb did not start on any free display";
}

Xvfb::~Xvfb() {
  // After a failed start pid_ is -1, and kill with -1 would signal every process the user may
  // signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

// Takes one simple command: in "a; b" only a would get DISPLAY. Returns -1 when the pipe can't be
// opened or the shell doesn't exit normally.
int runWithDisplay(const std::string& display, const std::string& command, std::string* output) {
  std::string line = "DISPLAY=" + display + " " + command + " 2>&1";
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return -1;
  std::string out;
  char buffer[1024];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  int status = pclose(pipe);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Picture::Picture(const std::string& path) {
  if (SDL_Surface* s = IMG_Load(path.c_str())) {
    // A fixed format lets at() read any picture as one 32-bit value per pixel.
    surface_ = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
  }
}

Picture::~Picture() {
  if (surface_) SDL_FreeSurface(surface_);
}

int Picture::width() const { return surface_ ? surface_->w : 0; }
int Picture::height() const { return surface_ ? surface_->h : 0; }

Picture::Rgb Picture::at(int x, int y) const {
  // -1 is a value no real pixel has, so a miss can't pass for black.
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {-1, -1, -1};
  // Rows are pitch bytes apart, which may be more than width times 4.
  Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                              y * surface_->pitch + x * 4);
  return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

std::vector<Picture::Rgb> Picture::downscaled(int w, int h) const {
  std::vector<Rgb> out;
  for (int cy = 0; cy < h; ++cy)
    for (int cx = 0; cx < w; ++cx) {
      // Neighbouring cells share their bounds, so no pixel is lost or counted twice: width 10 in 4
      // cells splits at 0, 2, 5, 7 and 10.
      int x0 = cx * width() / w, x1 = (cx + 1) * width() / w, y0 = cy * height() / h,
          y1 = (cy + 1) * height() / h;
      long r = 0, g = 0, b = 0, n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          Rgb c = at(x, y);
          r += c.r, g += c.g, b += c.b, ++n;
        }
      // A cell holds no pixels when there are more cells than pixels; it then comes out black
      // instead of dividing by zero.
      n = std::max(n, 1L);
      out.push_back({static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)});
    }
  return out;
}

int Picture::colours(int limit) const {
  std::set<int> seen;
  // Looks at every third pixel both ways, so a colour found only between them is missed.
  for (int y = 0; y < height(); y += 3)
    for (int x = 0; x < width(); x += 3) {
      Rgb c = at(x, y);
      seen.insert(c.r << 16 | c.g << 8 | c.b);
      if (static_cast<int>(seen.size()) >= limit) return limit;
    }
  return static_cast<int>(seen.size());
}

int distance(Picture::Rgb a, Picture::Rgb b) {
  // {10, 20, 30} and {12, 15, 30} differ by 5.
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace render_test
