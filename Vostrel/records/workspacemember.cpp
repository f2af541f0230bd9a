#include "Vostrel/records/workspacemember.h"

#include "Vostrel/records/urltext.h"
#include "platform/try.h"

#include <QtCore/QJsonObject>
#include <QtCore/QTextBoundaryFinder>

namespace Vostrel {

namespace {

// A key read as optional text: missing or null gives none, any other non-text is an error.
std::expected<std::optional<QString>, Platform::JsonError> optionalText(const QJsonObject &object,
                                                                       const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<QString>{};
    if (!value.isString())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected text for \"%1\".").arg(key)});
    return std::optional<QString>(value.toString());
}

QString firstCharacter(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}

} // namespace

std::optional<QString> WorkspaceMember::fullName() const
{
    QStringList parts;
    for (const auto &name : {firstName, lastName}) {
        if (!name)
            continue;
        const QString trimmed = name->trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u' ');
}

QString WorkspaceMember::initial() const
{
    const QString source = (firstName ? *firstName : email).trimmed();
    if (source.isEmpty())
        return QStringLiteral("M");
    return firstCharacter(source).toUpper();
}

QJsonValue WorkspaceMember::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    const auto putOptional = [&object](const QString &key, const std::optional<QString> &value) {
        if (value)
            object.insert(key, *value);
    };
    putOptional(QStringLiteral("userId"), userId);
    putOptional(QStringLiteral("firstName"), firstName);
    putOptional(QStringLiteral("lastName"), lastName);
    object.insert(QStringLiteral("email"), email);
    if (photoURL)
        object.insert(QStringLiteral("photoURL"), textOfURL(*photoURL));
    object.insert(QStringLiteral("role"), workspaceMemberRoleToJson(role));
    putOptional(QStringLiteral("membershipId"), membershipId);
    putOptional(QStringLiteral("inviteId"), inviteId);
    return object;
}

std::expected<WorkspaceMember, Platform::JsonError> WorkspaceMember::fromJson(const QJsonValue &value,
                                                                              const Platform::JsonCoder &)
{
    if (!value.isObject())
        return std::unexpected(Platform::JsonError{QStringLiteral("Expected a member object.")});
    const QJsonObject object = value.toObject();

    WorkspaceMember member;
    member.userId = VTRY(optionalText(object, QStringLiteral("userId")));
    member.firstName = VTRY(optionalText(object, QStringLiteral("firstName")));
    member.lastName = VTRY(optionalText(object, QStringLiteral("lastName")));
    member.email = VTRY(optionalText(object, QStringLiteral("email"))).value_or(QString());
    if (const auto photoText = VTRY(optionalText(object, QStringLiteral("photoURL")))) {
        member.photoURL = urlFromText(*photoText);
        if (!member.photoURL)
            return std::unexpected(Platform::JsonError{QStringLiteral("Invalid URL string.")});
    }
    const QJsonValue roleValue = object.value(QStringLiteral("role"));
    if (!roleValue.isUndefined() && !roleValue.isNull())
        member.role = VTRY(workspaceMemberRoleFromJson(roleValue));
    member.membershipId = VTRY(optionalText(object, QStringLiteral("membershipId")));
    member.inviteId = VTRY(optionalText(object, QStringLiteral("inviteId")));
    return member;
}

size_t qHash(const WorkspaceMember &member, size_t seed) noexcept
{
    const auto text = [](const std::optional<QString> &value) {
        return value ? *value : QStringLiteral("\u0001none");
    };
    return qHashMulti(seed, text(member.userId), text(member.firstName), text(member.lastName),
                      member.email,
                      member.photoURL ? textOfURL(*member.photoURL) : QStringLiteral("\u0001none"),
                      toString(member.role), text(member.membershipId), text(member.inviteId));
}

} // namespace Vostrel
