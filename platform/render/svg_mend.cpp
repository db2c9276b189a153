#include "platform/render/svg_mend.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// All of this follows the rasteriser's own reading of the text: it stops at
// the first NUL byte; a tag runs from a '<' to the next '>' (quotes and
// comments do not count), its name to the first white space; tags starting
// with '/', '?' or '!' open nothing. The text between two tags is a run of
// style sheet while a <style> tag is open. A stop joins the gradient opened
// last, wherever it stands, and a shape takes a copy of its gradient's stops
// as they are at that moment.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

enum class Tag { kOther, kGradient, kStop, kStyle };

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
  if (name == "style") return Tag::kStyle;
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

// At `at`, `erase` characters give way to `insert`.
struct Edit {
  std::size_t at = 0, erase = 0;
  std::string insert;
};

std::string applied(std::string_view text, std::vector<Edit>& edits) {
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
  std::string out;
  out.reserve(text.size() + 256);
  std::size_t copied = 0;
  for (const Edit& e : edits) {
    out.append(text.substr(copied, e.at - copied));
    out.append(e.insert);
    copied = e.at + e.erase;
  }
  out.append(text.substr(copied));
  return out;
}

// A class rule's declarations, text[begin, end), as the reader splits them.
// A rule that ends in white space after its last ';' (or is all white space)
// has it read one byte past its end: white space at the end goes, which
// changes nothing else. A "class" or "style" declaration is renamed out of
// the reader's sight.
void mendRule(std::string_view text, std::size_t begin, std::size_t end, std::vector<Edit>& edits) {
  std::size_t kept = end;
  while (kept > begin && isSpace(text[kept - 1])) --kept;
  std::string_view rule = text.substr(begin, kept - begin);
  std::size_t i = 0;
  while (i < rule.size()) {
    while (i < rule.size() && isSpace(rule[i])) ++i;
    std::size_t start = i;
    while (i < rule.size() && rule[i] != ';') ++i;
    std::string_view declaration = rule.substr(start, i - start);
    std::string_view name = declaration.substr(0, declaration.find(':'));
    while (!name.empty() && isSpace(name.back())) name.remove_suffix(1);
    if (name == "class" || name == "style") edits.push_back({begin + start, 1, name == "class" ? "C" : "S"});
    if (i < rule.size()) ++i;
  }
  if (kept < end) edits.push_back({kept, end - kept, ""});
}

// The text[begin, end) between two tags, read as a run of style sheet: the
// reader's own states, selector (1) and rule (2). A class named before a
// rule that is still open at the end of the run would have no rule at all.
void mendSheet(std::string_view text, std::size_t begin, std::size_t end, std::vector<Edit>& edits) {
  int state = 0, classes = 0;
  std::size_t start = begin;
  for (std::size_t i = begin; i < end; ++i) {
    char c = text[i];
    if (state == 2) {
      if (c == '{') {
        start = i + 1;
      } else if (c == '}') {
        if (classes > 0) mendRule(text, start, i, edits);
        classes = 0;
        state = 0;
      }
    } else if (isSpace(c) || c == '{' || c == ',') {
      if (state == 1) {
        if (text[start] == '.') ++classes;
        start = i + 1;
        state = c == ',' ? 0 : 2;
      }
    } else if (state == 0) {
      start = i;
      state = 1;
    }
  }
  if (classes == 0) return;
  if (state == 2) {
    mendRule(text, start, end, edits);
    edits.push_back({end, 0, "}"});
  } else {
    edits.push_back({end, 0, " x{}"});  // an empty rule, whatever state it meets
  }
}

// The numbers the reader takes from a transform function's "(...)", counted
// its way: a number starts at a sign, a point or a digit.
int numbersIn(std::string_view args) {
  auto digit = [&](std::size_t i) { return i < args.size() && args[i] >= '0' && args[i] <= '9'; };
  int count = 0;
  std::size_t i = 0;
  while (i < args.size()) {
    char c = args[i];
    if (c != '-' && c != '+' && c != '.' && !digit(i)) {
      ++i;
      continue;
    }
    ++count;
    if (c == '-' || c == '+') ++i;
    while (digit(i)) ++i;
    if (i < args.size() && args[i] == '.') {
      ++i;
      while (digit(i)) ++i;
    }
    bool exponent = i < args.size() && (args[i] == 'e' || args[i] == 'E');
    if (exponent && !(i + 1 < args.size() && (args[i + 1] == 'm' || args[i + 1] == 'x'))) {
      ++i;
      if (i < args.size() && (args[i] == '-' || args[i] == '+')) ++i;
      while (digit(i)) ++i;
    }
  }
  return count;
}

// A transform function the reader runs with fewer numbers than it needs
// works with whatever its stack held: the picture is drawn through a
// garbage matrix, and its edges can land anywhere. Any name of a function
// in text that may be a transform (after "transform" in the same tag or
// sheet) is checked, and a bad one gets a capital that the reader does not
// know, so it is skipped as a browser skips it.
void mendTransforms(std::string_view text, std::vector<Edit>& edits) {
  struct Function {
    std::string_view name;
    int most;  // with more numbers than this it is skipped whole
    bool (*enough)(int numbers);
  };
  static const Function kFunctions[] = {
      {"matrix", 6, [](int n) { return n >= 6; }}, {"translate", 2, [](int n) { return n >= 1; }},
      {"scale", 2, [](int n) { return n >= 1; }},  {"rotate", 3, [](int n) { return n == 1 || n >= 3; }},
      {"skewX", 1, [](int n) { return n >= 1; }},  {"skewY", 1, [](int n) { return n >= 1; }},
  };
  // Where a value ends for the reader: a quote, a tag, a declaration, a rule.
  auto ends = [](char c) {
    return c == '"' || c == '\'' || c == '<' || c == '>' || c == ';' || c == ':' || c == '{' || c == '}';
  };
  // The reader keeps 511 characters of a style declaration's value: a
  // function that far from where its value starts may be cut short.
  constexpr std::size_t kLongest = 500;
  bool transform = false;      // "transform" since the last tag ended
  std::size_t valueStart = 0;  // just after the last character that ends a value
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (c == '>') transform = false;
    if (ends(c)) {
      valueStart = at + 1;
      continue;
    }
    if (text.substr(at, 8) == "ransform") transform = true;
    const Function* f = nullptr;
    for (const Function& candidate : kFunctions)
      if (transform && text.substr(at, candidate.name.size()) == candidate.name) f = &candidate;
    if (!f) continue;
    std::size_t limit = std::min(text.size(), valueStart + kLongest);
    std::size_t open = at;
    while (open < limit && text[open] != '(' && !ends(text[open])) ++open;
    std::size_t close = open + 1;
    while (close < limit && text[close] != ')' && !ends(text[close])) ++close;
    bool bad = open >= limit || text[open] != '(' || close >= limit || text[close] != ')';
    if (!bad) {
      int numbers = numbersIn(text.substr(open, close - open));
      bad = numbers <= f->most && !f->enough(numbers);
    }
    if (bad) edits.push_back({at, 1, std::string(1, static_cast<char>(c - 'a' + 'A'))});
  }
}

}  // namespace

std::optional<std::string> mendForRasteriser(std::string_view svg) {
  std::string_view text = svg.substr(0, svg.find('\0'));
  // Stops of the gradient opened last; -1 before the first one.
  int stops = -1;
  bool lone = false;  // some tag other than a stop met a gradient of one stop
  bool sheets = false;
  forEachTag(text, [&](std::size_t open, std::size_t close) {
    Tag kind = kindAt(text, open, close);
    if (kind == Tag::kStop) {
      if (stops >= 0) ++stops;
      return;
    }
    if (stops == 1) lone = true;
    if (kind == Tag::kGradient) stops = 0;
    if (kind == Tag::kStyle) sheets = true;
  });
  lone = lone || stops == 1;

  std::vector<Edit> edits;
  std::size_t after = 0;  // the end of the last tag
  stops = -1;
  if (lone || sheets)
    forEachTag(text, [&](std::size_t open, std::size_t close) {
      // Outside a sheet the reader skips the text: mending it there changes nothing.
      if (sheets) mendSheet(text, after, open, edits);
      after = close + 1;
      Tag kind = kindAt(text, open, close);
      if (kind == Tag::kGradient) stops = 0;
      // The first stop of each gradient twice: no gradient ever holds just one.
      if (lone && kind == Tag::kStop && stops >= 0 && stops++ == 0)
        edits.push_back({close + 1, 0, std::string(text.substr(open, close + 1 - open))});
    });
  // Transforms last, over the copies of stops too.
  std::string mended = applied(text, edits);
  std::vector<Edit> transforms;
  mendTransforms(mended, transforms);
  if (edits.empty() && transforms.empty()) return std::nullopt;
  return applied(mended, transforms);
}

}  // namespace engine
