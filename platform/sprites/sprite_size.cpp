/*
 * Works out a sprite's pixel size without decoding the picture. readSpriteSize picks the format
 * from the extension, loads the bytes and hands them to pngSize or svgSize, which also work alone
 * on memory. The SVG path finds the root tag, walks its attributes and turns width, height or
 * viewBox into pixels, while the PNG path reads two integers at fixed offsets. Problems come back
 * as an error text in SizeResult, and the refused flag sets pictures over a limit apart from
 * unreadable ones.
 */
#include "platform/sprites/sprite_size.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/core/parse_float.h"

namespace engine {

namespace {

SizeResult failed(std::string message) { return {{}, std::move(message)}; }
SizeResult refused(std::string message) { return {{}, std::move(message), true}; }

SizeResult withinLimits(PixelSize size) {
  // A side of exactly 8192 passes and 8193 is refused.
  if (size.width > kMaxSpriteSide || size.height > kMaxSpriteSide)
    return refused("larger than " + std::to_string(static_cast<int>(kMaxSpriteSide)) + " pixels a side");
  return {size, {}};
}

// Only s is folded to lower case, so tail must be given in lower case: "CAT.PNG" ends with ".png",
// but a tail of ".PNG" would match nothing.
bool endsWith(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (std::size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
  return true;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void skipSpaces(std::string_view s, std::size_t& i) {
  while (i < s.size() && isSpace(s[i])) ++i;
}

// On success i moves past the number; on failure it stays put, so the caller can still tell where
// parsing stopped.
std::optional<float> parseNumber(std::string_view s, std::size_t& i) {
  float value = 0;
  std::size_t length = parseFloat(s.substr(i), value);
  if (length == 0) return std::nullopt;
  i += length;
  return value;
}

// An SVG length in pixels at 96 per inch; none for relative units (%, em),
// which leave the size to the viewBox.
std::optional<float> absoluteLength(std::string_view text) {
  std::size_t i = 0;
  skipSpaces(text, i);
  std::optional<float> n = parseNumber(text, i);
  if (!n) return std::nullopt;
  std::string_view unit = text.substr(i);
  while (!unit.empty() && isSpace(unit.back())) unit.remove_suffix(1);
  if (unit.empty() || unit == "px") return *n;
  // 72 points make an inch, so "12pt" gives 12 * 96 / 72 = 16 pixels.
  if (unit == "pt") return *n * 96.f / 72.f;
  if (unit == "pc") return *n * 16.f;
  if (unit == "in") return *n * 96.f;
  if (unit == "cm") return *n * 96.f / 2.54f;
  if (unit == "mm") return *n * 96.f / 25.4f;
  return std::nullopt;
}

// Finds the root element's start tag, skipping the prolog, comments and
// doctype; returns the offset just after "<svg".
std::optional<std::size_t> rootTag(std::string_view s) {
  std::size_t i = 0;
  while ((i = s.find('<', i)) != std::string_view::npos) {
    // Each pass looks at one '<' and either skips a whole construct or decides. The character
    // after "<svg" is tested so that a longer name such as "<svgx" is not taken for the root.
    std::string_view rest = s.substr(i);
    std::size_t close = std::string_view::npos;
    if (rest.starts_with("<!--"))
      close = s.find("-->", i + 4);
    else if (rest.starts_with("<?"))
      close = s.find("?>", i + 2);
    else if (rest.starts_with("<!"))
      close = s.find('>', i + 2);
    else if (rest.starts_with("<svg") && rest.size() > 4 &&
             (isSpace(rest[4]) || rest[4] == '>' || rest[4] == '/'))
      return i + 4;
    else
      return std::nullopt;  // some other root element
    if (close == std::string_view::npos) return std::nullopt;
    // close is the first character of the end mark. What remains of the mark has no '<', so the
    // next find passes over it.
    i = close + 1;
  }
  return std::nullopt;
}

// Reads four bytes, highest first: 00 00 01 00 gives 256. The caller must make sure that at + 4
// lies within b.
std::uint32_t bigEndian(std::string_view b, std::size_t at) {
  auto byte = [&](std::size_t k) {
    // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
    // spill ones into the higher bytes.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + k]));
  };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

}  // namespace

SizeResult svgSize(std::string_view s) {
  std::optional<std::size_t> start = rootTag(s);
  if (!start) return failed("not an SVG file (no <svg> root element)");
  // Views into s, so nothing is copied. An absent attribute stays distinct from an empty one.
  std::optional<std::string_view> width, height, viewBox;
  std::size_t i = *start;
  // Each pass consumes one name="value" pair and leaves i just after the closing quote. Running
  // out of text at any point is an error, so no index goes past the end.
  for (;;) {
    skipSpaces(s, i);
    if (i >= s.size()) return failed("the <svg> tag is not closed");
    if (s[i] == '>' || s[i] == '/') break;
    std::size_t nameStart = i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
    std::string_view name = s.substr(nameStart, i - nameStart);
    skipSpaces(s, i);
    if (i >= s.size() || s[i] != '=') return failed("bad attribute \"" + std::string(name) + "\" in <svg>");
    ++i;
    skipSpaces(s, i);
    if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return failed("unquoted attribute in <svg>");
    char quote = s[i++];
    // The value runs to the same kind of quote that opened it, so it may hold the other kind, or a
    // '>' or '/', without ending the tag.
    std::size_t end = s.find(quote, i);
    if (end == std::string_view::npos) return failed("the <svg> tag is not closed");
    std::string_view value = s.substr(i, end - i);
    i = end + 1;
    if (name == "width") width = value;
    if (name == "height") height = value;
    if (name == "viewBox") viewBox = value;
  }

  // Absolute lengths win; a missing or relative one comes from the viewBox,
  // keeping its proportions when the other length is given.
  std::optional<float> w = width ? absoluteLength(*width) : std::nullopt;
  std::optional<float> h = height ? absoluteLength(*height) : std::nullopt;
  // A zero here stands for a length not known yet; the viewBox branch below fills it in or returns
  // an error.
  PixelSize size{w.value_or(0), h.value_or(0)};
  if (!w || !h) {
    if (!viewBox) return failed("the <svg> tag has no width and height and no viewBox");
    // The order is x, y, width, height. The origin is parsed only to reach the last two, and text
    // after the fourth number is ignored.
    float box[4];
    std::size_t k = 0;
    for (float& v : box) {
      while (k < viewBox->size() && (isSpace((*viewBox)[k]) || (*viewBox)[k] == ',')) ++k;
      std::optional<float> n = parseNumber(*viewBox, k);
      if (!n) return failed("the viewBox is not four numbers");
      v = *n;
    }
    float vw = box[2], vh = box[3];
    // Also keeps the divisions below from dividing by zero.
    if (vw <= 0 || vh <= 0) return failed("the viewBox has no area");
    if (w) {
      // With width="100" and a viewBox of "0 0 200 50", the height is 100 * 50 / 200 = 25.
      size.height = size.width * vh / vw;
    } else if (h) {
      size.width = size.height * vw / vh;
    } else {
      size = {vw, vh};
    }
  }
  // Catches zero or negative lengths given outright, which skip the viewBox check. Written as !(x
  // > 0) so that NaN fails too.
  if (!(size.width > 0) || !(size.height > 0)) return failed("the sprite has no area");
  return withinLimits(size);
}

SizeResult pngSize(std::string_view b) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 24 bytes cover the signature (8), the chunk's length (4) and type (4), then width and height
  // (4 each), so the fixed offsets below stay in range.
  if (b.size() < 24) return failed("not a PNG file (too short)");
  for (std::size_t i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(b[i]) != kSignature[i]) return failed("not a PNG file (bad signature)");
  if (b.substr(12, 4) != "IHDR") return failed("the PNG file does not start with an IHDR chunk");
  std::uint32_t w = bigEndian(b, 16), h = bigEndian(b, 20);
  if (w == 0 || h == 0) return failed("the PNG image has no area");
  return {{static_cast<float>(w), static_cast<float>(h)}, {}};
}

SizeResult readSpriteSize(const std::string& file) {
  bool svg = endsWith(file, ".svg"), png = endsWith(file, ".png");
  if (!svg && !png) return failed("a sprite is an .svg or .png file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return failed("cannot open the file");
  std::string bytes;
  if (png) {
    bytes.resize(24);
    in.read(bytes.data(), 24);
    // A shorter file leaves gcount() below 24; trimming to it lets pngSize report the file as too
    // short instead of reading padding zeros.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return pngSize(bytes);
  }
  // Only the start tag is needed, but the whole file is read: a huge one is refused first.
  in.seekg(0, std::ios::end);
  auto length = static_cast<std::streamoff>(in.tellg());
  // tellg() gives -1 on failure, which must be caught before the cast to unsigned turns it into a
  // huge length.
  if (length < 0) return failed("cannot read the file");
  if (static_cast<std::uint64_t>(length) > kMaxSvgBytes)
    return refused("an SVG file over " + std::to_string(kMaxSvgBytes >> 20) + " MB");
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return svgSize(bytes);
}

}  // namespace engine
