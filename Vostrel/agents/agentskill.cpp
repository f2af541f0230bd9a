#include "Vostrel/agents/agentskill.h"

#include "Vostrel/agents/agentjson.h"
#include "Vostrel/agents/agentlogging.h"
#include "platform/try.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>

namespace Vostrel {

bool AgentSkill::File::hasSafePath() const
{
    if (path.trimmed().isEmpty() || QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char('/'))
        || path.startsWith(QLatin1Char('\\')) || path.startsWith(QLatin1Char('~')))
        return false;
    const QStringList steps = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !steps.contains(QStringLiteral(".."));
}

QJsonValue AgentSkill::File::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("path"), path);
    object.insert(QStringLiteral("content"), content);
    return object;
}

std::expected<AgentSkill::File, Platform::JsonError> AgentSkill::File::fromJson(const QJsonValue &value,
                                                                              const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    File file;
    file.path = VTRY(ValueCoding::requiredString(object, u"path"));
    file.content = VTRY(ValueCoding::requiredString(object, u"content"));
    return file;
}

QString AgentSkill::slug() const
{
    const QString lower = name.toLower();
    QStringList pieces;
    QString piece;
    for (const QChar c : lower) {
        // Letters, marks and digits belong to a piece; everything else separates.
        if (c.isLetterOrNumber() || c.isMark() || c.isSurrogate()) {
            piece.append(c);
        } else if (!piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    if (pieces.isEmpty())
        return QStringLiteral("skill");
    return pieces.join(QLatin1Char('-')).left(64);
}

QString AgentSkill::document() const
{
    QString description = this->description;
    description.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A one-element array gives the string literal with JSON escapes; slashes stay as they are.
    QByteArray encoded = QJsonDocument(QJsonArray{description}).toJson(QJsonDocument::Compact);
    QString literal = QString::fromUtf8(encoded.mid(1, encoded.size() - 2));
    if (literal.isEmpty())
        literal = QStringLiteral("\"\"");
    return QStringLiteral("---\nname: ") + slug() + QStringLiteral("\ndescription: ") + literal
           + QStringLiteral("\n---\n\n") + instructions + QLatin1Char('\n');
}

QMap<QString, QString> AgentSkill::runtimeFiles() const
{
    QMap<QString, QString> map;
    for (const File &file : files) {
        if (!file.hasSafePath()) {
            qCWarning(lcAgents).noquote() << "skill" << slug() << "- a file path that leaves the skill's folder is left out";
            continue;
        }
        map.insert(file.path, file.content);
    }
    return map;
}

std::optional<QString> AgentSkill::unsafeFilePath() const
{
    for (const File &file : files) {
        if (!file.hasSafePath())
            return file.path;
    }
    return std::nullopt;
}

QJsonValue AgentSkill::toJson(const Platform::JsonCoder &coder) const
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), AgentJson::uuidText(id).toUpper());
    object.insert(QStringLiteral("name"), name);
    object.insert(QStringLiteral("description"), description);
    object.insert(QStringLiteral("instructions"), instructions);
    object.insert(QStringLiteral("files"), Platform::encodeList(files, coder));
    return object;
}

std::expected<AgentSkill, Platform::JsonError> AgentSkill::fromJson(const QJsonValue &value,
                                                                    const Platform::JsonCoder &coder)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentSkill skill;
    skill.id = VTRY(AgentJson::requiredUuid(object, u"id"));
    skill.name = VTRY(ValueCoding::requiredString(object, u"name"));
    skill.description = VTRY(ValueCoding::requiredString(object, u"description"));
    skill.instructions = VTRY(ValueCoding::requiredString(object, u"instructions"));
    const QJsonValue files = object.value(u"files");
    if (!files.isUndefined() && !files.isNull())
        skill.files = VTRY(Platform::decodeList<File>(files, coder));
    return skill;
}

} // namespace Vostrel
