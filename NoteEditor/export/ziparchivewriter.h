#pragma once

#include "NoteEditor/export/ziperror.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace NoteEditor {

// Writes a ZIP archive of stored (uncompressed) members in the order they were added: local
// headers, a central directory and the end record. No compression, ZIP64, encryption,
// comments, extra fields or time stamps; every member is dated 1 January 1980, 00:00.
class ZipArchiveWriter
{
public:
    struct Entry
    {
        QString name;
        QByteArray data;
    };

    // The sizes that decide whether an archive fits the format's fixed-width fields.
    struct EntrySize
    {
        std::uint64_t nameBytes = 0;
        std::uint64_t dataBytes = 0;
    };

    static constexpr std::uint64_t maxEntries = 0xFFFF;
    static constexpr std::uint64_t maxNameBytes = 0xFFFF;
    static constexpr std::uint64_t max32 = 0xFFFFFFFFu;

    ZipArchiveWriter();

    void addText(const QString &name, const QString &text);
    void addData(const QString &name, const QByteArray &data);

    const std::vector<Entry> &entries() const { return m_entries; }
    const std::array<std::uint32_t, 256> &crcTable() const { return m_crcTable; }

    // The whole archive, or an error when it would not fit the format's fields.
    std::expected<QByteArray, ZipError> archiveData() const;

    std::uint32_t crc32(const QByteArray &bytes) const;

    // The error the given members would run into, checked with 64-bit sums before anything is
    // written; none when they fit.
    static std::optional<ZipError> checkFits(std::span<const EntrySize> sizes);

private:
    std::vector<Entry> m_entries;
    std::array<std::uint32_t, 256> m_crcTable{};
};

} // namespace NoteEditor
