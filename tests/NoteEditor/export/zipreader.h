#pragma once

// A small ZIP reader for tests: it parses the end record, the central directory and each
// local header on its own terms, and checks every stored member's CRC with a bitwise CRC-32
// (not the writer's table), so that it can catch faults the writer would repeat.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <expected>
#include <vector>

namespace ZipTestReader {

struct Member
{
    QString name;
    QByteArray data;
    std::uint32_t crc = 0;
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t time = 0;
    std::uint16_t date = 0;
    std::uint32_t localHeaderOffset = 0;
};

inline std::uint32_t bitwiseCrc32(const QByteArray &bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        c ^= std::uint8_t(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline std::uint16_t read16(const QByteArray &b, qsizetype at)
{
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

inline std::uint32_t read32(const QByteArray &b, qsizetype at)
{
    return std::uint32_t(read16(b, at)) | (std::uint32_t(read16(b, at + 2)) << 16);
}

inline std::expected<std::vector<Member>, QString> read(const QByteArray &zip)
{
    if (zip.size() < 22)
        return std::unexpected(QStringLiteral("shorter than an end record"));
    const qsizetype end = zip.size() - 22;
    if (read32(zip, end) != 0x06054B50u)
        return std::unexpected(QStringLiteral("no end record at the end"));
    const std::uint16_t count = read16(zip, end + 8);
    if (read16(zip, end + 10) != count)
        return std::unexpected(QStringLiteral("entry counts differ"));
    const std::uint32_t dirSize = read32(zip, end + 12);
    const std::uint32_t dirOffset = read32(zip, end + 16);
    if (qsizetype(dirOffset) + qsizetype(dirSize) != end)
        return std::unexpected(QStringLiteral("central directory does not end at the end record"));
    std::vector<Member> members;
    qsizetype at = dirOffset;
    qsizetype expectedLocal = 0;
    for (int i = 0; i < count; ++i) {
        if (at + 46 > end || read32(zip, at) != 0x02014B50u)
            return std::unexpected(QStringLiteral("bad central header %1").arg(i));
        Member m;
        m.flags = read16(zip, at + 8);
        m.method = read16(zip, at + 10);
        m.time = read16(zip, at + 12);
        m.date = read16(zip, at + 14);
        m.crc = read32(zip, at + 16);
        const std::uint32_t compressed = read32(zip, at + 20);
        const std::uint32_t size = read32(zip, at + 24);
        const std::uint16_t nameLength = read16(zip, at + 28);
        if (read16(zip, at + 30) || read16(zip, at + 32))
            return std::unexpected(QStringLiteral("extra field or comment present"));
        m.localHeaderOffset = read32(zip, at + 42);
        const QByteArray name = zip.mid(at + 46, nameLength);
        m.name = QString::fromUtf8(name);
        at += 46 + nameLength;
        if (compressed != size || m.method != 0)
            return std::unexpected(QStringLiteral("member %1 is not stored").arg(m.name));
        const qsizetype local = m.localHeaderOffset;
        if (local != expectedLocal)
            return std::unexpected(QStringLiteral("member %1 not where the previous ended").arg(m.name));
        if (read32(zip, local) != 0x04034B50u)
            return std::unexpected(QStringLiteral("bad local header of %1").arg(m.name));
        if (read16(zip, local + 6) != m.flags || read16(zip, local + 8) != m.method
            || read32(zip, local + 14) != m.crc || read32(zip, local + 18) != size
            || read32(zip, local + 22) != size || read16(zip, local + 26) != nameLength
            || read16(zip, local + 28) != 0)
            return std::unexpected(QStringLiteral("local header of %1 disagrees").arg(m.name));
        if (zip.mid(local + 30, nameLength) != name)
            return std::unexpected(QStringLiteral("local name of %1 disagrees").arg(m.name));
        m.data = zip.mid(local + 30 + nameLength, size);
        if (bitwiseCrc32(m.data) != m.crc)
            return std::unexpected(QStringLiteral("CRC of %1 is wrong").arg(m.name));
        expectedLocal = local + 30 + nameLength + size;
        members.push_back(std::move(m));
    }
    if (expectedLocal != dirOffset)
        return std::unexpected(QStringLiteral("bytes between the last member and the directory"));
    if (at != end)
        return std::unexpected(QStringLiteral("central directory longer than its headers"));
    return members;
}

} // namespace ZipTestReader
