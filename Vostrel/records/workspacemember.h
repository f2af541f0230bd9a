#pragma once

#include "Vostrel/records/workspacememberrole.h"
#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <optional>

namespace Vostrel {

// One person of a workspace: a member (userId, membershipId and profile fields set) or a
// pending invitation (inviteId and the invited e-mail set).
struct WorkspaceMember
{
    std::optional<QString> userId;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    QString email; // "" when a member's profile has none
    std::optional<QUrl> photoURL;
    WorkspaceMemberRole role = WorkspaceMemberRole::member;
    std::optional<QString> membershipId;
    std::optional<QString> inviteId;

    // userId, or the e-mail for an invitation.
    QString id() const { return userId.value_or(email); }
    // Trimmed first and last names joined by a space; nullopt when both are blank.
    std::optional<QString> fullName() const;
    // First letter of the first name (else of the e-mail) in upper case; "M" when empty.
    QString initial() const;

    // Keys are the field names. Reading takes every key as optional: no e-mail reads as "",
    // no role as member; an unknown role or a photo text that is no URL is an error.
    QJsonValue toJson(const Platform::JsonCoder &coder) const;
    static std::expected<WorkspaceMember, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                        const Platform::JsonCoder &coder);

    bool operator==(const WorkspaceMember &) const = default;
};

size_t qHash(const WorkspaceMember &member, size_t seed = 0) noexcept;

} // namespace Vostrel
