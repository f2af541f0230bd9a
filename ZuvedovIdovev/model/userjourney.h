#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// A parsed user journey: scored steps with their actors, grouped in sections.
struct UserJourney
{
    struct Task
    {
        QString label;
        qint64 score = 3;
        QList<QString> actors;
        QString section;

        friend bool operator==(const Task &, const Task &);
    };

    std::optional<QString> title;
    QList<Task> tasks;
    QList<QString> sections;

    friend bool operator==(const UserJourney &, const UserJourney &);
};

size_t qHash(const UserJourney::Task &value, size_t seed = 0);
size_t qHash(const UserJourney &value, size_t seed = 0);

} // namespace ZuvedovIdovev
