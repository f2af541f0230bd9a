#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// The descriptive texts of a diagram source that belong to no diagram kind: the front-matter
// title, the accessibility title and description. They travel beside a parsed diagram.
struct DiagramMetadata
{
    std::optional<QString> title;
    std::optional<QString> accessibilityTitle;
    std::optional<QString> accessibilityDescription;

    bool isEmpty() const { return !title && !accessibilityTitle && !accessibilityDescription; }

    struct Line
    {
        QString text;
        qint64 number = 0; // 1-based, in the text as passed in

        friend bool operator==(const Line &, const Line &) = default;
    };

    struct Extracted;
    struct Split;

    // Takes the front-matter block, "accTitle:" and "accDescr:" lines and "accDescr { … }"
    // blocks out of the source; the other lines stay, untrimmed, with their numbers. A carriage
    // return that ends a line belongs to the line break. Never fails.
    static Extracted extract(QStringView source);
    // The kept lines joined with "\n", and the metadata.
    static Split split(QStringView source);
    static DiagramMetadata parse(QStringView source);

    friend bool operator==(const DiagramMetadata &, const DiagramMetadata &);
};

struct DiagramMetadata::Extracted
{
    QList<Line> lines;
    DiagramMetadata metadata;
};

struct DiagramMetadata::Split
{
    QString body;
    DiagramMetadata metadata;
};

size_t qHash(const DiagramMetadata &metadata, size_t seed = 0);

} // namespace ZuvedovIdovev

Q_DECLARE_TYPEINFO(ZuvedovIdovev::DiagramMetadata::Line, Q_RELOCATABLE_TYPE);
