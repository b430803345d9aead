/*
 * Checks that addressKey keeps an IPv4 address whole, turns an IPv4-mapped IPv6 address into its
 * IPv4 form, and cuts any other IPv6 address to its /64 prefix.
 */
#include "AddressKey.h"

#include <gtest/gtest.h>

TEST(AddressKeyTest, IPv4AsItIsIPv6ByItsSlash64)
{
    struct Case
    {
        const char* address;
        const char* key;
    };
    const Case cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"2001:db8:1:2:1::", "2001:db8:1:2::/64"},
        {"2001:db8::1:2:3:4", "2001:db8::/64"},
        {"::1", "::/64"},
        {"fe80::1%1", "fe80::/64"},
    };
    for(const Case& c : cases)
        EXPECT_EQ(addressKey(asio::ip::make_address(c.address)), c.key) << c.address;
}
