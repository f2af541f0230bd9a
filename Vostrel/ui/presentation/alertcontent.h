#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace Vostrel {

// What a confirmation alert shows: a title, an optional message and its buttons, each with a
// role and the operation it runs. Texts are shown as plain text, whatever names they carry.
struct AlertContent
{
    enum class Role { none, cancel, destructive };
    struct Button
    {
        QString title;
        Role role = Role::none;
        std::function<void()> action;
    };

    QString title;
    std::optional<QString> message;
    QList<Button> buttons;

    QStringList buttonTitles() const;
};

} // namespace Vostrel
