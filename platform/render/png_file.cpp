/*
 * Turns 32-bit pixels into a PNG on disk. The picture is filtered and compressed in memory first,
 * then written as signature, header, data and end chunks to a temporary file in the target's
 * folder, which is closed and only then given the target's name. Steps that can fail return a
 * message, with an empty string meaning success, or false with the cause kept in the temporary
 * file object. That object removes its file unless it was closed, and after a close the caller
 * does so if naming fails. Two builds of the compressor exist, with and without zlib, and both
 * yield one complete zlib stream.
 */
#include "platform/render/png_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#if BIRYANI_ZLIB
#include <zlib.h>
#endif

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string reason(int error) { return std::strerror(error); }

// A bare name has no parent, so "shot.png" gives "." while "out/shot.png" gives "out".
std::string folderOf(const std::string& path) {
  std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// Most significant byte first, as PNG fields and the zlib trailer need: 0x01020304 goes out as 1,
// 2, 3, 4.
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v >> 24));
  out.push_back(static_cast<unsigned char>(v >> 16));
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

// The file being written: every write is checked, and the file goes again
// unless it was finished.
class TempFile {
 public:
  // The temporary file sits in the target's own folder, so the later link or rename stays within
  // one file system. For "out/a.png" the name is "out/.a.png.part-", the process id, "-" and a
  // serial that differs for each object in the process.
  explicit TempFile(const std::string& target) {
    static std::atomic<unsigned> serial{0};
    fs::path t(target);
    path_ = (t.parent_path() / ("." + t.filename().string() + ".part-" + std::to_string(::getpid()) + "-" +
                                std::to_string(serial++)))
                .string();
    // O_EXCL makes the open fail if the name exists, so another file is never truncated.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) error_ = "cannot make a file in " + folderOf(target) + ": " + reason(errno);
  }
  ~TempFile() {  // not closed: the write failed on the way
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  // A copy would close the same descriptor and unlink the same file a second time.
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

  // The first error sticks: later writes do nothing and return false, which also covers a file
  // that never opened.
  bool write(const unsigned char* data, std::size_t size) {
    while (size > 0 && error_.empty()) {
      // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
      ssize_t n = ::write(fd_, data, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of 0 bytes sets no errno; it is reported as a full disk and ends the loop, which
        // would otherwise spin.
        error_ = reason(n < 0 ? errno : ENOSPC);
        break;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return error_.empty();
  }
  // Some file systems report a failed write only here, so the result counts as much as that of
  // write(). Clearing fd_ takes the file out of the destructor's hands: after a good close, the
  // caller must name it or remove it.
  bool close() {
    if (::close(fd_) != 0 && error_.empty()) error_ = reason(errno);
    fd_ = -1;
    if (!error_.empty()) ::unlink(path_.c_str());
    return error_.empty();
  }

 private:
  std::string path_, error_;
  int fd_ = -1;
};

#if BIRYANI_ZLIB
// zlib's crc32 returns its starting value when given a null pointer, which would lose the CRC of
// the type for a chunk without data, so an empty block returns crc unchanged.
std::uint32_t crcOf(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  return size == 0 ? crc : static_cast<std::uint32_t>(crc32(crc, data, static_cast<uInt>(size)));
}
#else
// Takes and returns finished CRC values as zlib's crc32 does, so one call can carry on from the
// last: the inversion at the start undoes the one at the end of the call before.
std::uint32_t crcOf(std::uint32_t crc, const unsigned char* data, std::size_t size) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Eight shift steps per byte value, done once for the table, so that the loop below needs a
      // single lookup per byte.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}
#endif

// Chunks go out as they fill: the compressed picture is held once, the
// file around it is never built in memory.
class PngStream {
 public:
  explicit PngStream(TempFile& file) : file_(file) {}

  // Writes length, type, data and CRC in that order. The length counts the data alone, while the
  // CRC covers type and data. With size 0 data may be null and is not touched. The size must fit
  // in 32 bits.
  bool chunk(const char type[4], const unsigned char* data, std::size_t size) {
    std::vector<unsigned char> head;
    putU32(head, static_cast<std::uint32_t>(size));
    head.insert(head.end(), type, type + 4);
    std::uint32_t crc = crcOf(crcOf(0, reinterpret_cast<const unsigned char*>(type), 4), data, size);
    std::vector<unsigned char> tail;
    putU32(tail, static_cast<std::uint32_t>(crc));
    return file_.write(head.data(), head.size()) && (size == 0 || file_.write(data, size)) &&
           file_.write(tail.data(), tail.size());
  }

 private:
  TempFile& file_;
};

// Each row is filtered with "Up" (each byte minus the one above it): art
// that repeats down the screen becomes runs of zeros, which the fastest
// deflate level packs well.
void filterRow(const std::uint32_t* row, const std::uint32_t* above, int width, unsigned char* out) {
  *out++ = 2;  // the Up filter
  for (int x = 0; x < width; ++x) {
    // The first row has nothing above it and is filtered against zeros. Differences wrap modulo
    // 256, so red 10 under red 20 is stored as 246. The casts drop the alpha bits, leaving three
    // bytes a pixel.
    std::uint32_t v = row[x], a = above ? above[x] : 0;
    out[0] = static_cast<unsigned char>((v >> 16) - (a >> 16));
    out[1] = static_cast<unsigned char>((v >> 8) - (a >> 8));
    out[2] = static_cast<unsigned char>(v - a);
    out += 3;
  }
}

#if BIRYANI_ZLIB
// A band of rows deflated on its own, ending on a byte boundary, so that
// bands made side by side join into one zlib stream.
struct Band {
  // Rows from (inclusive) to to (exclusive).
  int from = 0, to = 0;
  // Only the last band may end the deflate stream; a decoder would stop at an earlier end.
  bool last = false;
  std::vector<unsigned char> bytes;
  // Both are needed to join the checksums of the bands without reading the rows again.
  uLong adler = 0, length = 0;  // of the filtered rows
  bool ok = true;
};

// Runs on several threads at once: it only reads the shared rows and writes nothing but its own
// band. Failure is left in band.ok.
void deflateBand(const PixelRows& rows, Band& band) {
  z_stream z{};
  // Negative window bits ask for raw deflate without a zlib header or trailer, since
  // deflatePicture writes those once around all the bands.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    band.ok = false;
    return;
  }
  std::vector<unsigned char> row(1 + static_cast<std::size_t>(rows.width) * 3);
  band.adler = adler32(0, nullptr, 0);
  // A first guess of a quarter of the filtered size; pump grows it when that falls short.
  band.bytes.resize(row.size() * static_cast<std::size_t>(band.to - band.from) / 4 + 1024);
  std::size_t used = 0;
  // Runs deflate until it leaves output space unused, which shows that the input is consumed and
  // the flush complete. The row buffer can therefore be refilled after each call.
  auto pump = [&](int flush) {
    for (;;) {
      if (band.bytes.size() - used < 64 * 1024) band.bytes.resize(band.bytes.size() * 2 + 64 * 1024);
      // Set again on every turn, as a resize may have moved the bytes.
      z.next_out = band.bytes.data() + used;
      z.avail_out = static_cast<uInt>(band.bytes.size() - used);
      int rc = deflate(&z, flush);
      used = band.bytes.size() - z.avail_out;
      // Other codes are no failure here: Z_BUF_ERROR only says that there was nothing left to do.
      if (rc == Z_STREAM_ERROR) band.ok = false;
      if (z.avail_out != 0 || !band.ok) break;
    }
  };
  const auto* base = static_cast<const unsigned char*>(rows.pixels);
  auto rowAt = [&](int y) {
    return reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * rows.pitch);
  };
  for (int y = band.from; y < band.to && band.ok; ++y) {
    // The row above is taken from the source even where it belongs to the previous band, because a
    // decoder undoes the filter over the whole picture. Only row 0 has none.
    filterRow(rowAt(y), y > 0 ? rowAt(y - 1) : nullptr, rows.width, row.data());
    band.adler = adler32(band.adler, row.data(), static_cast<uInt>(row.size()));
    band.length += static_cast<uLong>(row.size());
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    pump(Z_NO_FLUSH);
  }
  // A sync flush pads to a byte boundary and leaves the stream open for the next band; Z_FINISH
  // marks the end of the stream.
  if (band.ok) pump(band.last ? Z_FINISH : Z_SYNC_FLUSH);
  deflateEnd(&z);
  band.bytes.resize(used);
}

// The compressed picture: a zlib stream of every band, made on as many
// threads as help (a phone has several cores; a 1080p frame is 6 MB).
bool deflatePicture(const PixelRows& rows, std::vector<unsigned char>& out) {
  unsigned threads = 1;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here.
  threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
#endif
  // Extra bands come only with at least 64 rows for each: 100 rows make one band, 200 rows up to
  // three.
  int count = std::clamp(rows.height / 64, 1, static_cast<int>(threads));
  std::vector<Band> bands(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Multiplying before dividing leaves no gap or overlap: 200 rows in 3 bands give 0-66, 66-133
    // and 133-200.
    bands[i].from = rows.height * i / count;
    bands[i].to = rows.height * (i + 1) / count;
    bands[i].last = i == count - 1;
  }
  std::vector<std::thread> workers;
  // The workers hold references into bands, so that vector must not be resized before they are
  // joined. Band 0 is done on the calling thread.
  for (int i = 1; i < count; ++i) workers.emplace_back(deflateBand, std::cref(rows), std::ref(bands[i]));
  deflateBand(rows, bands[0]);
  for (auto& w : workers) w.join();

  out = {0x78, 0x01};  // deflate, 32K window, fastest level
  uLong adler = adler32(0, nullptr, 0);
  for (const Band& b : bands) {
    if (!b.ok) return false;
    out.insert(out.end(), b.bytes.begin(), b.bytes.end());
    // Order matters here as it does for the bytes: each band's checksum is appended to that of the
    // bands before it.
    adler = adler32_combine(adler, b.adler, static_cast<z_off_t>(b.length));
  }
  putU32(out, static_cast<std::uint32_t>(adler));
  return true;
}

#else
// A build without zlib (the web page) stores the rows uncompressed: a
// larger file, still a PNG that any viewer opens.
bool deflatePicture(const PixelRows& rows, std::vector<unsigned char>& out) {
  const auto* base = static_cast<const unsigned char*>(rows.pixels);
  std::vector<unsigned char> raw((1 + static_cast<std::size_t>(rows.width) * 3) *
                                 static_cast<std::size_t>(rows.height));
  std::size_t rowBytes = 1 + static_cast<std::size_t>(rows.width) * 3;
  for (int y = 0; y < rows.height; ++y) {
    auto rowAt = [&](int at) {
      return reinterpret_cast<const std::uint32_t*>(base + static_cast<std::ptrdiff_t>(at) * rows.pitch);
    };
    filterRow(rowAt(y), y > 0 ? rowAt(y - 1) : nullptr, rows.width,
              raw.data() + rowBytes * static_cast<std::size_t>(y));
  }
  out = {0x78, 0x01};
  // Adler-32 over the filtered rows: a is the running sum starting at 1, b the sum of the a
  // values. A single byte 2 gives a = 3 and b = 3, so 0x00030003.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes, as its length has 16 bits: 150000 bytes become
  // blocks of 65535, 65535 and 18930.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    out.push_back(at + n >= raw.size() ? 1 : 0);  // stored block, the last one final
    // The length goes low byte first, unlike the PNG fields, followed by its complement as the
    // format demands.
    out.insert(out.end(), {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                           static_cast<unsigned char>(~n), static_cast<unsigned char>(~n >> 8)});
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (raw.empty()) break;
  }
  putU32(out, (b << 16) | a);
  return true;
}
#endif

// Compression comes before the first write, so a failure there costs no disk traffic.
std::string encode(TempFile& file, const PixelRows& rows) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> data;
  if (!deflatePicture(rows, data)) return "cannot compress the picture";
  if (!file.write(kSignature, sizeof kSignature)) return file.error();
  PngStream png(file);
  std::vector<unsigned char> header;
  // Width, height and the five bytes below make up the 13 bytes that IHDR must have.
  putU32(header, static_cast<std::uint32_t>(rows.width));
  putU32(header, static_cast<std::uint32_t>(rows.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
  if (!png.chunk("IHDR", header.data(), header.size())) return file.error();
  // Decoders join the data of all IDAT chunks, so the stream may be cut anywhere: 2.5 MiB go out
  // as 1, 1 and 0.5 MiB.
  constexpr std::size_t kChunk = 1 << 20;
  for (std::size_t at = 0; at < data.size(); at += kChunk)
    if (!png.chunk("IDAT", data.data() + at, std::min(kChunk, data.size() - at))) return file.error();
  if (!png.chunk("IEND", nullptr, 0)) return file.error();
  return {};
}

// Gives the finished file its name without ever replacing what is there:
// a hard link fails when the name is taken, however little earlier.
std::string placeNew(const std::string& temp, const std::string& path) {
  if (::link(temp.c_str(), path.c_str()) == 0) {
    ::unlink(temp.c_str());
    return {};
  }
  int error = errno;
  if (error == EEXIST) return path + " already exists";
  // A file system without hard links: check, then rename.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) return path + " already exists";
  if (::rename(temp.c_str(), path.c_str()) != 0)
    return "cannot name the picture " + path + ": " + reason(errno);
  return {};
}

}  // namespace

// Nothing at the path is fine, since the file is about to be made; then only the folder matters.
// stat follows symbolic links, so a link to a regular file passes.
std::string checkPicturePath(const std::string& path) {
  if (path.empty()) return "no file is named";
  // C calls stop at the NUL and would look at a shorter path than the one given.
  if (path.find('\0') != std::string::npos) return "the path has a NUL character in it";
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (!S_ISREG(st.st_mode)) return "it is a device or other special file, not a file";
  }
  std::string folder = folderOf(path);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return "no folder " + folder + " to write into";
  return {};
}

std::string writePng(const std::string& path, const PixelRows& rows, Overwrite mode) {
  if (std::string err = checkPicturePath(path); !err.empty()) return "cannot write " + path + ": " + err;
  if (rows.width <= 0 || rows.height <= 0 || !rows.pixels)
    return "cannot write " + path + ": an empty picture";
  // An early refusal that saves the compression; placeNew looks again at the end. lstat does not
  // follow links, so even a dangling one counts as taken.
  if (mode == Overwrite::Never) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return "cannot write " + path + ": it already exists";
  }
  TempFile file(path);
  if (!file.error().empty()) return "cannot write " + path + ": " + file.error();
  if (std::string err = encode(file, rows); !err.empty()) return "cannot write " + path + ": " + err;
  // Closed before it is named, so that a late write error still leaves the target as it was.
  if (!file.close()) return "cannot write " + path + ": " + file.error();
  std::string err;
  if (mode == Overwrite::Never) {
    err = placeNew(file.path(), path);
  } else if (::rename(file.path().c_str(), path.c_str()) != 0) {
    err = "cannot name the picture " + path + ": " + reason(errno);
  }
  // After close() the destructor no longer removes the file, so a failed naming has to do it here.
  if (!err.empty()) {
    ::unlink(file.path().c_str());
    return "cannot write " + path + ": " + err;
  }
  return {};
}

}  // namespace engine
