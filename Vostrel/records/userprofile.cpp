#include "Vostrel/records/userprofile.h"

#include "Vostrel/records/urltext.h"
#include "Vostrel/store/batchsavemanager.h"
#include "Vostrel/store/jsoncolumn.h"
#include "Vostrel/store/rowmapping.h"
#include "platform/try.h"
#include "platform/uuid.h"

#include <QtCore/QJsonArray>

namespace Vostrel {

namespace {

QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// An optional JSON column holding an array of texts; null gives an empty list. Entries
// that are not texts are logged and skipped; a column that is no array fails the row.
std::expected<QStringList, Platform::RowError> readTextList(const Platform::RowCursor &row, QStringView column)
{
    const auto json = VTRY(row.getJSONValueOptional(column));
    if (!json)
        return QStringList{};
    if (!json->isArray())
        return std::unexpected(Platform::RowError{column.toString(), QStringLiteral("Expected an array.")});
    QStringList texts;
    const QJsonArray array = json->toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString()) {
            logSkippedRow(QStringLiteral("user_settings"),
                          Platform::RowError{column.toString(), QStringLiteral("entry %1 is not a text").arg(i)});
            continue;
        }
        texts.append(array.at(i).toString());
    }
    return texts;
}

bool namesAny(const QSet<QString> &changed, std::initializer_list<QStringView> names)
{
    for (QStringView name : names) {
        if (changed.contains(name.toString()))
            return true;
    }
    return false;
}

} // namespace

UserProfile::UserProfile(QObject *parent)
    : QObject(parent)
    , m_id(Platform::newUuidString())
    , m_createdAt(Platform::Date::now())
{
}

UserProfile::~UserProfile()
{
    BatchSaveManager::shared().forget(this);
}

void UserProfile::setId(const QString &id)
{
    if (m_id == id)
        return;
    m_id = id;
    Q_EMIT idChanged();
}

void UserProfile::setCreatedAt(const Platform::Date &createdAt)
{
    if (m_createdAt == createdAt)
        return;
    m_createdAt = createdAt;
    Q_EMIT createdAtChanged();
}

void UserProfile::setPreferences(const UserPreferences &preferences)
{
    assignField(this, m_preferences, preferences, &UserProfile::preferencesChanged, QStringLiteral("_preferences"));
}

void UserProfile::setFirstName(const std::optional<QString> &firstName)
{
    if (m_firstName == firstName)
        return;
    m_firstName = firstName;
    Q_EMIT firstNameChanged();
}

void UserProfile::setLastName(const std::optional<QString> &lastName)
{
    if (m_lastName == lastName)
        return;
    m_lastName = lastName;
    Q_EMIT lastNameChanged();
}

void UserProfile::setEmail(const std::optional<QString> &email)
{
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT emailChanged();
}

void UserProfile::setPhotoURL(const std::optional<QUrl> &photoURL)
{
    assignField(this, m_photoURL, photoURL, &UserProfile::photoURLChanged, QStringLiteral("_photoURL"));
}

QString UserProfile::fullName() const
{
    QStringList parts;
    if (m_firstName)
        parts.append(*m_firstName);
    if (m_lastName)
        parts.append(*m_lastName);
    if (parts.isEmpty())
        return QStringLiteral("Anonymous");
    return parts.join(u' ');
}

void UserProfile::updateValues(const UserProfile &other)
{
    const bool wasEnabled = autoSaveEnabled();
    setAutoSaveEnabled(false);
    setFirstName(other.firstName());
    setLastName(other.lastName());
    setEmail(other.email());
    setPhotoURL(other.photoURL());
    setPreferences(other.preferences());
    setAutoSaveEnabled(wasEnabled);
}

QVariantMap UserProfile::profileColumns() const
{
    return {
        {QStringLiteral("first_name"), optionalText(m_firstName)},
        {QStringLiteral("last_name"), optionalText(m_lastName)},
        {QStringLiteral("photo_url"), m_photoURL ? QVariant(textOfURL(*m_photoURL)) : QVariant()},
    };
}

QVariantMap UserProfile::settingsColumns() const
{
    const UserPreferences &p = m_preferences;
    QVariantMap columns{
        {QStringLiteral("parse_task_enabled"), p.parseTaskEnabled},
        {QStringLiteral("clarify_task_enabled"), p.clarifyTaskEnabled},
        {QStringLiteral("notifications_enabled"), p.notificationsEnabled},
        {QStringLiteral("main_agent_id"), optionalText(p.mainAgentId)},
        {QStringLiteral("reviews_agent_work"), p.reviewsAgentWork},
        {QStringLiteral("preferred_harness"),
         p.preferredHarness ? QVariant(toString(*p.preferredHarness)) : QVariant()},
        {QStringLiteral("triage_enabled"), p.triageEnabled},
        {QStringLiteral("triage_workspace_id"), optionalText(p.triageWorkspaceId)},
    };
    putJSONColumn(columns, QStringLiteral("disabled_mcp_agents"), jsonColumnText(p.disabledMCPAgents));
    putJSONColumn(columns, QStringLiteral("disabled_features"),
                  jsonColumnText(p.disabledFeatures, [](Feature feature) { return toString(feature); }));
    return columns;
}

QList<RowWrite> UserProfile::rowWrites(const ChangeSet &changed) const
{
    const bool writesProfile =
        !changed || namesAny(*changed, {u"firstName", u"lastName", u"photoURL"});
    const bool writesSettings = !changed || changed->contains(QStringLiteral("preferences"));

    // Upserts: a profile whose "profiles" or "user_settings" row is not there yet gets it
    // created instead of the change being dropped.
    const auto upsert = [this](const QString &table, QVariantMap columns) {
        QVariantMap row = columns;
        row.insert(QStringLiteral("id"), m_id);
        return RowWrite::upsert(table, m_id, std::move(columns), std::move(row));
    };
    QList<RowWrite> writes;
    if (writesProfile)
        writes.append(upsert(QStringLiteral("profiles"), profileColumns()));
    if (writesSettings)
        writes.append(upsert(QStringLiteral("user_settings"), settingsColumns()));
    return writes;
}

std::expected<std::unique_ptr<UserProfile>, Platform::RowError> UserProfile::fromRow(const Platform::RowCursor &row)
{
    auto profile = std::make_unique<UserProfile>();
    profile->setAutoSaveEnabled(false);
    profile->setId(VTRY(row.getString(u"id")));
    profile->setFirstName(VTRY(row.getStringOptional(u"first_name")));
    profile->setLastName(VTRY(row.getStringOptional(u"last_name")));
    profile->setEmail(VTRY(row.getStringOptional(u"email")));
    const auto photoText = VTRY(row.getStringOptional(u"photo_url"));
    profile->setPhotoURL(photoText ? urlFromText(*photoText) : std::nullopt);

    UserPreferences p;
    p.parseTaskEnabled = VTRY(row.getBool(u"parse_task_enabled"));
    p.clarifyTaskEnabled = VTRY(row.getBool(u"clarify_task_enabled"));
    p.notificationsEnabled = VTRY(row.getBool(u"notifications_enabled"));
    p.mainAgentId = VTRY(row.getStringOptional(u"main_agent_id"));
    p.reviewsAgentWork = VTRY(row.getBoolOptional(u"reviews_agent_work")).value_or(true);
    const auto harnessText = VTRY(row.getStringOptional(u"preferred_harness"));
    p.preferredHarness = harnessText ? agentHarnessFromString(*harnessText) : std::nullopt;
    p.disabledMCPAgents = VTRY(readTextList(row, u"disabled_mcp_agents"));
    for (const QString &text : VTRY(readTextList(row, u"disabled_features"))) {
        if (const auto feature = featureFromString(text))
            p.disabledFeatures.insert(*feature);
    }
    p.triageEnabled = VTRY(row.getBoolOptional(u"triage_enabled")).value_or(false);
    p.triageWorkspaceId = VTRY(row.getStringOptional(u"triage_workspace_id"));
    profile->setPreferences(p);

    profile->setAutoSaveEnabled(true);
    return profile;
}

} // namespace Vostrel
