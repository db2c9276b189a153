/*
 * Tests an address in steps, first its length, then each character, then the scheme and the host,
 * and returns the reason for the first failure or an empty text when all pass.
 */
#include "platform/services/address_check.h"

#include <cctype>

namespace engine {

namespace {

constexpr std::size_t kMaxLength = 2048;
// None of these belong in the game's addresses, and each means something to a shell.
constexpr std::string_view kShellCharacters = "`$;|<>\"'\\{}^!*";

std::string lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, and a plain char may be
  // negative.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string whyRefused(std::string_view address) {
  if (address.empty()) return "the address is empty";
  if (address.size() > kMaxLength)
    return "the address is longer than " + std::to_string(kMaxLength) + " characters";
  for (char c : address) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return "it contains a space or a control character";
    if (kShellCharacters.find(c) != std::string_view::npos) return std::string("it contains '") + c + "'";
  }
  std::size_t colon = address.find(':');
  // With no colon the scheme is empty and refused just below, so colon + 1 is reached only with a
  // real position.
  std::string scheme = lower(address.substr(0, colon == std::string_view::npos ? 0 : colon));
  if (scheme != "http" && scheme != "https" && scheme != "market")
    return "only http, https and market addresses are opened";
  std::string_view rest = address.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "expected \"" + scheme + "://\"";
  std::string_view host = rest.substr(2);
  // Without any of these characters the whole rest is the host. "//host/page" gives "host", while
  // "///page" gives an empty one and is refused.
  host = host.substr(0, host.find_first_of("/?#"));
  if (host.empty()) return "the address names no " + std::string(scheme == "market" ? "store page" : "host");
  return {};
}

}  // namespace engine
