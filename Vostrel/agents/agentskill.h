#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <expected>

namespace Vostrel {

// A reusable workflow an agent keeps: {"id", "name", "description", "instructions", "files"}.
// "files" may be missing or null when read and is always written.
struct AgentSkill
{
    // A further file of the skill, at `path` inside the skill's folder.
    struct File
    {
        QString path;
        QString content;
        bool operator==(const File &) const = default;

        // Whether `path` stays inside the skill's folder: relative, not empty, no ".." step.
        bool hasSafePath() const;
        QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
        static std::expected<File, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                 const Platform::JsonCoder &coder = {});
    };

    QUuid id = QUuid::createUuid();
    QString name;
    QString description;
    QString instructions;
    QList<File> files;

    bool operator==(const AgentSkill &) const = default;

    // The folder name: the lower-cased name's letter, mark and digit runs joined by "-", at
    // most 64 characters; "skill" when none is left.
    QString slug() const;
    // The text of the skill's "SKILL.md": front matter with name and description, then the
    // instructions.
    QString document() const;
    // The files as the working folder writes them, path to content. Files whose path would
    // leave the skill's folder are left out (logged).
    QMap<QString, QString> runtimeFiles() const;
    // The first file path that would leave the skill's folder; none when all are safe.
    std::optional<QString> unsafeFilePath() const;

    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<AgentSkill, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                   const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
