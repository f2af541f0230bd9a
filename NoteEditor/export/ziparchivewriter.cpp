#include "NoteEditor/export/ziparchivewriter.h"

namespace NoteEditor {

namespace {

constexpr std::uint64_t localHeaderSize = 30;
constexpr std::uint64_t centralHeaderSize = 46;
constexpr std::uint64_t endRecordSize = 22;
constexpr std::uint16_t versionNeeded = 20;
constexpr std::uint16_t utf8NameFlag = 0x0800;
constexpr std::uint16_t dosDate1980 = 33;

void put16(QByteArray &out, std::uint16_t value)
{
    const char bytes[2] = {char(value & 0xFF), char((value >> 8) & 0xFF)};
    out.append(bytes, 2);
}

void put32(QByteArray &out, std::uint32_t value)
{
    const char bytes[4] = {char(value & 0xFF), char((value >> 8) & 0xFF),
                           char((value >> 16) & 0xFF), char((value >> 24) & 0xFF)};
    out.append(bytes, 4);
}

} // namespace

ZipArchiveWriter::ZipArchiveWriter()
{
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        m_crcTable[n] = c;
    }
}

void ZipArchiveWriter::addText(const QString &name, const QString &text)
{
    m_entries.push_back({name, text.toUtf8()});
}

void ZipArchiveWriter::addData(const QString &name, const QByteArray &data)
{
    m_entries.push_back({name, data});
}

std::uint32_t ZipArchiveWriter::crc32(const QByteArray &bytes) const
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes)
        c = (c >> 8) ^ m_crcTable[(std::uint8_t(ch) ^ c) & 0xFF];
    return c ^ 0xFFFFFFFFu;
}

std::optional<ZipError> ZipArchiveWriter::checkFits(std::span<const EntrySize> sizes)
{
    if (sizes.size() > maxEntries)
        return ZipError{ZipError::Code::TooManyEntries,
                        QStringLiteral("The archive would hold %1 entries; at most 65535 fit.")
                            .arg(sizes.size())};
    std::uint64_t offset = 0;
    std::uint64_t directorySize = 0;
    for (const EntrySize &size : sizes) {
        if (size.nameBytes > maxNameBytes)
            return ZipError{ZipError::Code::NameTooLong,
                            QStringLiteral("An entry name of %1 bytes is longer than 65535 bytes.")
                                .arg(size.nameBytes)};
        if (size.dataBytes > max32)
            return ZipError{ZipError::Code::EntryTooLarge,
                            QStringLiteral("An entry of %1 bytes does not fit a 32-bit size.")
                                .arg(size.dataBytes)};
        // The entry's local header must start at an offset the central header can hold.
        if (offset > max32)
            return ZipError{ZipError::Code::ArchiveTooLarge,
                            QStringLiteral("The archive grows beyond 32-bit offsets.")};
        offset += localHeaderSize + size.nameBytes + size.dataBytes;
        directorySize += centralHeaderSize + size.nameBytes;
    }
    if (offset > max32 || directorySize > max32)
        return ZipError{ZipError::Code::ArchiveTooLarge,
                        QStringLiteral("The central directory lies beyond 32-bit offsets.")};
    return std::nullopt;
}

std::expected<QByteArray, ZipError> ZipArchiveWriter::archiveData() const
{
    std::vector<QByteArray> names;
    std::vector<EntrySize> sizes;
    names.reserve(m_entries.size());
    sizes.reserve(m_entries.size());
    std::uint64_t total = endRecordSize;
    for (const Entry &entry : m_entries) {
        names.push_back(entry.name.toUtf8());
        sizes.push_back({std::uint64_t(names.back().size()), std::uint64_t(entry.data.size())});
        total += localHeaderSize + centralHeaderSize + 2 * sizes.back().nameBytes
                 + sizes.back().dataBytes;
    }
    if (auto error = checkFits(sizes))
        return std::unexpected(*error);

    QByteArray archive;
    archive.reserve(qsizetype(total));
    QByteArray directory;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const QByteArray &name = names[i];
        const QByteArray &data = m_entries[i].data;
        const std::uint32_t crc = crc32(data);
        const auto offset = std::uint32_t(archive.size());
        const auto size = std::uint32_t(data.size());
        const auto nameLength = std::uint16_t(name.size());

        put32(archive, 0x04034B50u);
        put16(archive, versionNeeded);
        put16(archive, utf8NameFlag);
        put16(archive, 0); // stored
        put16(archive, 0); // time
        put16(archive, dosDate1980);
        put32(archive, crc);
        put32(archive, size);
        put32(archive, size);
        put16(archive, nameLength);
        put16(archive, 0); // extra field
        archive.append(name);
        archive.append(data);

        put32(directory, 0x02014B50u);
        put16(directory, versionNeeded); // made by
        put16(directory, versionNeeded);
        put16(directory, utf8NameFlag);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, dosDate1980);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, nameLength);
        put16(directory, 0); // extra field
        put16(directory, 0); // comment
        put16(directory, 0); // disk number start
        put16(directory, 0); // internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory.append(name);
    }
    const auto directoryOffset = std::uint32_t(archive.size());
    const auto count = std::uint16_t(m_entries.size());
    archive.append(directory);
    put32(archive, 0x06054B50u);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, count);
    put16(archive, count);
    put32(archive, std::uint32_t(directory.size()));
    put32(archive, directoryOffset);
    put16(archive, 0);
    return archive;
}

} // namespace NoteEditor
