#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstring>

// The bytes of a fuzz target's input, taken one field at a time; zeros past
// its end.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint16_t Word() { return std::uint16_t(Byte() | Byte() << 8); }
    // A share of 0 up to 1.
    double Share() { return Word() / 65536.0; }
    QByteArray Bytes(std::size_t count)
    {
        QByteArray bytes;
        while (count-- > 0 && !AtEnd())
            bytes.append(char(Byte()));
        return bytes;
    }
    double Double()
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= std::uint64_t(Byte()) << (8 * i);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
