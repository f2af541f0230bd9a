#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed timeline: periods with their events, grouped in sections.
struct Timeline
{
    struct Period
    {
        QString label;
        QString section;
        QList<QString> events;

        friend bool operator==(const Period &, const Period &);
    };

    std::optional<QString> title;
    QList<Period> periods;
    QList<QString> sections;

    friend bool operator==(const Timeline &, const Timeline &);
};

size_t qHash(const Timeline::Period &value, size_t seed = 0);
size_t qHash(const Timeline &value, size_t seed = 0);

} // namespace ZuvedovIdovev
