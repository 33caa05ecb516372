#pragma once

#include <array>
#include <cstdint>
#include <string>

// A remote IPv4 address and port: entry 0 of the table is the single TCP
// link, entries 1..16 those of the groups.
struct GroupAddress {
    std::array<std::uint8_t, 4> bytes{};
    int port = 0;

    // Dotted decimal text, as the channels connect to it.
    std::string Text() const
    {
        return std::to_string(bytes[0]) + '.' + std::to_string(bytes[1]) + '.' + std::to_string(bytes[2]) + '.'
               + std::to_string(bytes[3]);
    }
};
