/*
 * Checks urlRefusal, which returns no value for an address that may be handed to the system and a
 * message otherwise. The cases allow http, https, mailto and tel in any letter case, and refuse
 * other schemes, text without a scheme, an empty or bare ":" address, and addresses containing a
 * newline.
 */
#include "desktop/url_policy.h"

#include <gtest/gtest.h>

namespace tallyvane {
namespace {

TEST(UrlPolicy, OnlyWebMailAndTelephoneAddressesMayBeHandedToTheSystem) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.com/about", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:office@example.com", true},
        {"tel:+9647701234567", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"data:text/html,<b>x</b>", false},
        {"ftp://example.com", false},
        {"smb://server/share", false},
        {"tallyvane://app/index.html", false},
        {"/usr/bin/xterm", false},
        {"example.com", false},
        {"", false},
        {":", false},
        {"http\n://example.com", false},
        {"https://example.com/\nsecond", false},
    };
    // An address counts as allowed exactly when urlRefusal returns no message.
    for (const auto& c : cases) EXPECT_EQ(!urlRefusal(c.url).has_value(), c.allowed) << c.url;
}

TEST(UrlPolicy, ARefusalSaysWhichAddressesCanBeOpened) {
    // The message names the allowed schemes and then repeats the refused address unchanged.
    EXPECT_EQ(urlRefusal("file:///etc/passwd"),
              "Only http, https, mailto and tel addresses can be opened: file:///etc/passwd");
}

}  // namespace
}  // namespace tallyvane
