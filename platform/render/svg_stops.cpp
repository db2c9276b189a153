#include "platform/render/svg_stops.h"

namespace engine {

namespace {

// The rasteriser's reading of the text, which these follow exactly: it stops
// at the first NUL byte; a tag runs from a '<' to the next '>' (quotes and
// comments do not count), its name to the first white space; tags starting
// with '/', '?' or '!' open nothing. A stop joins the gradient opened last,
// wherever it stands, and a shape takes a copy of its gradient's stops as
// they are at that moment.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

enum class Tag { kOther, kGradient, kStop };

// `inside`: the text between the '<' and the '>'.
Tag kindOf(std::string_view inside) {
  std::size_t i = 0;
  while (i < inside.size() && isSpace(inside[i])) ++i;
  if (i == inside.size() || inside[i] == '/' || inside[i] == '?' || inside[i] == '!') return Tag::kOther;
  std::size_t end = i;
  while (end < inside.size() && !isSpace(inside[end])) ++end;
  std::string_view name = inside.substr(i, end - i);
  if (name == "stop") return Tag::kStop;
  if (name == "linearGradient" || name == "radialGradient") return Tag::kGradient;
  return Tag::kOther;
}

// Calls visit(open, close) with the offsets of the '<' and the '>' of each tag.
template <typename Visit>
void forEachTag(std::string_view text, Visit visit) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t open = kNone;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (open == kNone && text[i] == '<')
      open = i;
    else if (open != kNone && text[i] == '>') {
      visit(open, i);
      open = kNone;
    }
  }
}

Tag kindAt(std::string_view text, std::size_t open, std::size_t close) {
  return kindOf(text.substr(open + 1, close - open - 1));
}

}  // namespace

std::optional<std::string> withLoneStopsDoubled(std::string_view svg) {
  std::string_view text = svg.substr(0, svg.find('\0'));
  // Stops of the gradient opened last; -1 before the first one.
  int stops = -1;
  bool lone = false;  // some tag other than a stop met a gradient of one stop
  forEachTag(text, [&](std::size_t open, std::size_t close) {
    Tag kind = kindAt(text, open, close);
    if (kind == Tag::kStop) {
      if (stops >= 0) ++stops;
      return;
    }
    if (stops == 1) lone = true;
    if (kind == Tag::kGradient) stops = 0;
  });
  if (!lone && stops != 1) return std::nullopt;

  // The first stop of each gradient twice: no gradient ever holds just one.
  std::string mended;
  mended.reserve(text.size() + 256);
  std::size_t copied = 0;
  stops = -1;
  forEachTag(text, [&](std::size_t open, std::size_t close) {
    Tag kind = kindAt(text, open, close);
    if (kind == Tag::kGradient) stops = 0;
    if (kind != Tag::kStop || stops < 0) return;
    if (stops++ == 0) {
      mended.append(text.substr(copied, close + 1 - copied));
      mended.append(text.substr(open, close + 1 - open));
      copied = close + 1;
    }
  });
  mended.append(text.substr(copied));
  return mended;
}

}  // namespace engine
