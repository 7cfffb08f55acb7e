/*
 * Checks the rules for a web address from both sides: a list that must be accepted and a list that
 * must be refused. webAddressProblem returns nothing for a good address and a reason for a bad
 * one, and isWebAddress has to agree with it on each entry. The reasons are matched as substrings,
 * so the wording around them may change.
 */
#include "platform/services/web_address.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

using ::testing::HasSubstr;

TEST(WebAddress, HttpsAddressesWithAHostAreAccepted) {
    // The host may hold capitals, digits and a port, and what follows it may hold shell
    // characters. The scheme is stricter: capitals in it put an address in the other list.
    const std::vector<std::string> good{
        "https://example.com",
        "https://example.com/",
        "https://example.com/korvane/store?id=com.example.korvane&referrer=utm_source%3Dkorvane",
        "https://sub.domain.example.com:8443/path#fragment",
        "https://EXAMPLE.com/Path",
        "https://127.0.0.1/x",
        "https://example.com?query",
        "https://example.com/$(touch${IFS}x);`rm`|&",  // inert without a shell
    };
    for (const auto& address : good) {
        EXPECT_EQ(webAddressProblem(address), std::nullopt) << address;
        EXPECT_TRUE(isWebAddress(address)) << address;
    }
}

TEST(WebAddress, EveryOtherAddressIsRefusedWithItsReason) {
    // Where two reasons apply, the entry fixes which one is given: the address with a leading
    // space does not start with the scheme either, but must be reported for the space. The entry
    // with a NUL passes its length, 20 characters plus the NUL, because a plain literal would end
    // before it.
    const std::vector<std::pair<std::string, std::string>> bad{
        {"", "does not start with \"https://\""},
        {"http://example.com", "does not start with \"https://\""},
        {"HTTPS://example.com", "does not start with \"https://\""},
        {"file:///etc/passwd", "does not start with \"https://\""},
        {"javascript:alert(1)", "does not start with \"https://\""},
        {"/home/player/page.html", "does not start with \"https://\""},
        {"-https://example.com", "does not start with \"https://\""},
        {" https://example.com", "holds a space"},
        {"https://example.com/a b", "holds a space"},
        {"https://example.com/\n--new-window", "holds a control character"},
        {"https://example.com/\t", "holds a control character"},
        {std::string("https://example.com/\0x", 21), "holds a control character"},
        {"https://example.com/\x7f", "holds a control character"},
        {"https://exämple.com", "outside ASCII"},
        {"https://", "names no host"},
        {"https:///path", "names no host"},
        {"https://?q", "names no host"},
        {"https://:443/", "names no host"},
        {"https://user@example.com", "names a user"},
        {"https://example.com:port/", "port \"port\" is not a number"},
        {"https://example.com:/", "port \"\" is not a number"},
        {"https://exa_mple.com", "holds '_'"},
        {"https://[example]/", "holds '['"},
        {"https://example..com", "is not a host name"},
        {"https://.example.com", "is not a host name"},
        {"https://-example.com", "is not a host name"},
    };
    for (const auto& [address, reason] : bad) {
        const auto problem = webAddressProblem(address);
        // Stops here on an accepted address, because the next line reads the optional.
        ASSERT_TRUE(problem.has_value()) << address << " was accepted";
        EXPECT_THAT(*problem, HasSubstr(reason)) << address;
        EXPECT_FALSE(isWebAddress(address)) << address;
    }
}

}  // namespace
}  // namespace kv
