/*
 * Checks an address step by step and returns the first problem found as a phrase, or nothing.
 * webAddressProblem() scans the bytes, checks the scheme, cuts out the authority that follows it,
 * rejects a user name or a malformed port, and leaves the host to hostProblem().
 */
#include "platform/services/web_address.h"

namespace kv {
namespace {

constexpr std::string_view scheme = "https://";

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

std::optional<std::string> hostProblem(std::string_view host) {
    if (host.empty()) return "it names no host";
    for (const char c : host) {
        if (!isHostCharacter(c)) {
            return "its host \"" + std::string(host) + "\" holds '" + std::string(1, c) +
                   "'; a host is letters, digits, dots and hyphens";
        }
    }
    if (host.front() == '.' || host.back() == '.' || host.find("..") != std::string_view::npos ||
        host.front() == '-') {
        return "its host \"" + std::string(host) + "\" is not a host name";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> webAddressProblem(std::string_view address) {
    for (const char c : address) {
        // Where char is signed, a byte from 0x80 up would be negative and be reported as a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') return std::string("it holds a space");
        if (byte < 0x20 || byte == 0x7f) return std::string("it holds a control character");
        if (byte >= 0x80) return std::string("it holds a character outside ASCII");
    }
    if (!address.starts_with(scheme)) return std::string("it does not start with \"https://\"");

    const std::string_view rest = address.substr(scheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Checked before the colon, or "user:pw@host" would be reported as a bad port.
    if (authority.find('@') != std::string_view::npos) {
        return std::string("it names a user before its host");
    }
    const auto colon = authority.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        const bool digits = !port.empty() && port.size() <= 5 &&
                            port.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digits) return "its port \"" + std::string(port) + "\" is not a number";
    }
    // Without a colon the length is npos, which takes the whole authority.
    return hostProblem(authority.substr(0, colon));
}

}  // namespace kv
