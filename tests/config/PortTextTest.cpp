/*
 * Checks that ParsePortText takes plain decimal digits, outer blanks aside, from the given minimum
 * up to 65535 and answers -1 for other text.
 */
#include "config/PortText.h"

#include <gtest/gtest.h>

TEST(PortText, OnlyDecimalPortsInRangeAreTaken)
{
    // 0 separates the two minimums: it is a local port but no remote one. 4294967297 is 2^32 + 1
    // and would pass as port 1 if it wrapped at 32 bits.
    const struct { const char* text; int remote; int local; } cases[] = {
        {"1", 1, 1},
        {"9095", 9095, 9095},
        {" 65535 ", 65535, 65535},
        {"0", -1, 0},
        {"65536", -1, -1},
        {"70000", -1, -1},
        {"99999", -1, -1},
        {"4294967297", -1, -1},
        {"", -1, -1},
        {"-5", -1, -1},
        {"+80", -1, -1},
        {"80a", -1, -1},
        {"８０", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePortText(QString::fromUtf8(c.text), kMinRemotePort), c.remote) << c.text;
        EXPECT_EQ(ParsePortText(QString::fromUtf8(c.text), kMinLocalPort), c.local) << c.text;
    }
}
