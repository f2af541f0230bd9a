// Reads of the local "agent_messages" table, and the agent reset that needs the whole history.

#include "Vostrel/store/datamanager.h"

#include "Vostrel/agents/agent.h"
#include "Vostrel/agents/agentconversation.h"
#include "Vostrel/agents/agentsession.h"
#include "Vostrel/store/storelogging.h"
#include "Vostrel/store/syncmanager.h"
#include "platform/sync/syncdatabase.h"
#include "platform/try.h"
#include "platform/uuid.h"

#include <QtCore/QPointer>

namespace Vostrel {

namespace {

const QString statementHead = QStringLiteral("SELECT * FROM agent_messages WHERE conversation_id = ? AND ");
const QString statementTail = QStringLiteral(" ORDER BY created_at DESC, role = 'assistant' DESC LIMIT ?");
// Patterns come from containsPattern, whose escape character is the backslash.
const QString partTextMatches =
    QStringLiteral("EXISTS (SELECT 1 FROM json_each(parts) WHERE json_extract(value, '$.text') LIKE ? ESCAPE '\\')");
// A phrase search reads pages of this size until it has this many real matches.
constexpr qint64 matchLimit = 200;
constexpr qint64 pageOfEarlierMessages = 50;

RecordOperationError noDatabase()
{
    return RecordOperationError{RecordOperationError::Code::noDatabase,
                                QCoreApplication::translate("Vostrel::DataManager", "The local store is not open.")};
}

RecordOperationError databaseError(const QString &message)
{
    return RecordOperationError{RecordOperationError::Code::database, message};
}

// Every row that reads as a message; a row that does not (a broken id, JSON that does not
// decode) is skipped and logged, so one bad row hides only itself. `skipped` counts them.
QList<AgentMessage> readMessages(const QList<Platform::RowCursor> &rows, qsizetype *skipped = nullptr)
{
    QList<AgentMessage> messages;
    messages.reserve(rows.size());
    for (const Platform::RowCursor &row : rows) {
        auto message = AgentMessage::fromRow(row);
        if (!message) {
            qCWarning(lcStore).noquote() << "skipping an agent_messages row that cannot be read:"
                                         << message.error().column << message.error().message;
            if (skipped)
                ++*skipped;
            continue;
        }
        messages.append(std::move(*message));
    }
    return messages;
}

} // namespace

QString DataManager::containsPattern(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped.append(QLatin1Char('%'));
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    escaped.append(QLatin1Char('%'));
    return escaped;
}

void DataManager::loadEarlierMessages(AgentConversation &conversation, bool all,
                                      const std::optional<QString> &targetId, RecordDone done)
{
    loadMessages(conversation, all, targetId, false, std::move(done));
}

void DataManager::loadMessages(AgentConversation &conversation, bool all, const std::optional<QString> &targetId,
                               bool wholly, RecordDone done)
{
    const auto finish = [done](std::expected<void, RecordOperationError> result) {
        if (done)
            done(std::move(result));
    };
    const QList<AgentMessage> settled = conversation.settledMessages();
    const std::optional<QUuid> target =
        targetId ? std::optional<QUuid>(QUuid::fromString(*targetId)) : std::nullopt;
    if (!conversation.hasEarlierMessages() || settled.isEmpty())
        return finish({});
    if (target && std::any_of(settled.begin(), settled.end(),
                              [&](const AgentMessage &message) { return message.id == *target; }))
        return finish({});

    const AgentMessage anchor = settled.first();
    const QString boundary = anchor.createdAt.iso8601String();
    qint64 tied = 0;
    for (const AgentMessage &message : settled) {
        if (message.createdAt.iso8601String() != boundary)
            break;
        ++tied;
    }
    QSet<QUuid> known;
    for (const AgentMessage &message : settled)
        known.insert(message.id);
    const qint64 limit = !all && !target ? tied + pageOfEarlierMessages + 1 : -1;

    Platform::SyncDatabase *database = m_syncManager ? m_syncManager->database() : nullptr;
    if (!database)
        return finish(std::unexpected(noDatabase()));
    QPointer<AgentConversation> guarded = &conversation;
    database->getAllRows(
        statementHead + QStringLiteral("status != 'pending' AND created_at <= ?") + statementTail,
        {conversation.id(), boundary, limit}, this,
        [guarded, anchorId = anchor.id, known, all, target, wholly,
         finish](std::expected<QList<Platform::RowCursor>, Platform::SyncError> rows) {
            if (!rows)
                return finish(std::unexpected(databaseError(rows.error().message)));
            qsizetype skipped = 0;
            const QList<AgentMessage> messages = readMessages(*rows, &skipped);
            if (wholly && skipped > 0)
                return finish(std::unexpected(databaseError(
                    QCoreApplication::translate("Vostrel::DataManager", "%n stored message(s) could not be read.",
                                                nullptr, int(skipped)))));
            // Another load or a new message moved the front: this page would land twice.
            const QList<AgentMessage> settledNow = guarded ? guarded->settledMessages() : QList<AgentMessage>();
            if (settledNow.isEmpty() || settledNow.first().id != anchorId)
                return finish(std::unexpected(RecordOperationError{
                    RecordOperationError::Code::changed,
                    QCoreApplication::translate("Vostrel::DataManager",
                                                "The conversation changed while its messages were loading.")}));
            QList<AgentMessage> fresh;
            for (const AgentMessage &message : messages) {
                if (!known.contains(message.id))
                    fresh.append(message);
            }
            qsizetype take = std::min<qsizetype>(fresh.size(), pageOfEarlierMessages);
            if (all) {
                take = fresh.size();
            } else if (target) {
                for (qsizetype i = 0; i < fresh.size(); ++i) {
                    if (fresh.at(i).id == *target) {
                        take = i + 1;
                        break;
                    }
                }
            }
            QList<AgentMessage> taken = fresh.mid(0, take);
            std::reverse(taken.begin(), taken.end());
            guarded->prependEarlierMessages(taken, take < fresh.size());
            finish({});
        });
}

void DataManager::fetchAgentMessagesMatching(AgentConversation &conversation, const QString &text,
                                             MessagesDone done)
{
    Platform::SyncDatabase *database = m_syncManager ? m_syncManager->database() : nullptr;
    if (!database)
        return done(std::unexpected(noDatabase()));
    // The database filter is coarse (every part kind, ASCII-only case folding); the text test
    // decides, and the limit counts only the messages that pass it: pages are read until
    // enough passed or the rows run out.
    struct Search
    {
        QString conversationId;
        QString text;
        QString pattern;
        qint64 offset = 0;
        QList<AgentMessage> kept;
        MessagesDone done;
        QPointer<Platform::SyncDatabase> database;
        QPointer<DataManager> context;
    };
    auto search = std::make_shared<Search>();
    search->conversationId = conversation.id();
    search->text = text;
    search->pattern = containsPattern(text);
    search->done = std::move(done);
    search->database = database;
    search->context = this;
    auto readPage = std::make_shared<std::function<void()>>();
    *readPage = [search, readPage] {
        if (!search->database || !search->context) {
            search->done(std::unexpected(noDatabase()));
            *readPage = nullptr; // breaks the cycle
            return;
        }
        search->database->getAllRows(
            statementHead + partTextMatches + QStringLiteral(" ORDER BY created_at DESC, role = 'assistant' DESC "
                                                             "LIMIT ? OFFSET ?"),
            {search->conversationId, search->pattern, matchLimit, search->offset}, search->context,
            [search, readPage](std::expected<QList<Platform::RowCursor>, Platform::SyncError> rows) {
                const auto end = [&](std::expected<QList<AgentMessage>, RecordOperationError> result) {
                    search->done(std::move(result));
                    *readPage = nullptr;
                };
                if (!rows)
                    return end(std::unexpected(databaseError(rows.error().message)));
                for (const AgentMessage &message : readMessages(*rows)) {
                    if (search->kept.size() < matchLimit && message.text().contains(search->text, Qt::CaseInsensitive))
                        search->kept.append(message);
                }
                search->offset += rows->size();
                if (search->kept.size() >= matchLimit || rows->size() < matchLimit)
                    return end(search->kept);
                (*readPage)();
            });
    };
    (*readPage)();
}

void DataManager::fetchAgentMessage(const QString &messageId, AgentConversation &conversation, MessageDone done)
{
    Platform::SyncDatabase *database = m_syncManager ? m_syncManager->database() : nullptr;
    if (!database)
        return done(std::unexpected(noDatabase()));
    database->getAllRows(statementHead + QStringLiteral("id = ?") + statementTail,
                         {conversation.id(), messageId.toLower(), qint64(1)}, this,
                         [done](std::expected<QList<Platform::RowCursor>, Platform::SyncError> rows) {
                             if (!rows)
                                 return done(std::unexpected(databaseError(rows.error().message)));
                             const QList<AgentMessage> messages = readMessages(*rows);
                             done(messages.isEmpty() ? std::nullopt
                                                     : std::optional<AgentMessage>(messages.first()));
                         });
}

void DataManager::searchAgentMessages(const QStringList &terms, MessageHitsDone done)
{
    Platform::SyncDatabase *database = m_syncManager ? m_syncManager->database() : nullptr;
    if (!database)
        return done(std::unexpected(noDatabase()));
    if (terms.isEmpty())
        return done(QList<std::pair<QString, AgentMessage>>());
    QStringList conditions;
    QVariantList parameters;
    for (const QString &term : terms) {
        conditions.append(QStringLiteral("EXISTS (SELECT 1 FROM json_each(m.parts) WHERE json_extract(value, "
                                         "'$.kind') = 'text' AND json_extract(value, '$.text') LIKE ? ESCAPE '\\')"));
        parameters.append(containsPattern(term));
    }
    database->getAllRows(QStringLiteral("SELECT m.* FROM agent_messages m WHERE m.status != 'pending' AND ")
                             + conditions.join(QStringLiteral(" AND "))
                             + QStringLiteral(" ORDER BY m.created_at DESC LIMIT 50"),
                         parameters, this,
                         [done](std::expected<QList<Platform::RowCursor>, Platform::SyncError> rows) {
                             if (!rows)
                                 return done(std::unexpected(databaseError(rows.error().message)));
                             QList<std::pair<QString, AgentMessage>> hits;
                             for (const Platform::RowCursor &row : std::as_const(*rows)) {
                                 const auto conversationId = row.getString(u"conversation_id");
                                 auto message = AgentMessage::fromRow(row);
                                 if (!conversationId || !message) {
                                     qCWarning(lcStore).noquote()
                                         << "skipping an agent_messages row that cannot be read:"
                                         << (conversationId ? message.error().message : conversationId.error().message);
                                     continue;
                                 }
                                 hits.append({*conversationId, std::move(*message)});
                             }
                             done(hits);
                         });
}

// --- reset

void DataManager::resetAgentConversation(Agent &agent, RecordDone done)
{
    QPointer<Agent> guarded = &agent;
    loadMessages(*agent.conversation(), true, std::nullopt, true,
                        [this, guarded, done](std::expected<void, RecordOperationError> loaded) {
                            // Without the whole history a reset would leave older rows behind
                            // while looking complete: stop and say so.
                            if (!loaded) {
                                qCWarning(lcStore) << "agent reset stopped: the conversation's history did not load:"
                                                   << loaded.error().message;
                                if (done)
                                    done(std::unexpected(loaded.error()));
                                return;
                            }
                            if (!guarded) {
                                if (done)
                                    done(std::unexpected(RecordOperationError{RecordOperationError::Code::notFound,
                                                                              tr("The agent is gone.")}));
                                return;
                            }
                            const AgentConversation *conversation = guarded->conversation();
                            AgentResetSnapshot snapshot;
                            snapshot.messages = conversation->messages();
                            snapshot.calls = conversation->calls();
                            snapshot.prompt = conversation->prompt();
                            snapshot.harnessSessionId = guarded->session()->harnessSessionId();
                            resetAgent(*guarded, snapshot);
                            if (done)
                                done({});
                        });
}

void DataManager::resetAgent(Agent &agent, const AgentResetSnapshot &snapshot)
{
    AgentConversation *conversation = agent.conversation();
    // Every message the snapshot knows goes from the table, also those a restore wrote back.
    QSet<QString> ids;
    for (const AgentMessage &message : snapshot.messages)
        ids.insert(message.idText());
    for (const AgentMessage &message : conversation->messages())
        ids.insert(message.idText());
    conversation->setMessages({});
    conversation->setCalls({});
    conversation->setPrompt(AgentPrompt());
    agent.session()->setHarnessSessionId(std::nullopt);
    QList<RowWrite> deletes;
    for (const QString &id : std::as_const(ids))
        deletes.append(RowWrite::remove(QStringLiteral("agent_messages"), id));
    if (!deletes.isEmpty())
        writeRows(deletes, tr("Resetting the agent"), true, true);

    QPointer<Agent> kept = &agent;
    registerRecordUndo(
        [this, kept, snapshot] {
            if (kept)
                restoreAgent(*kept, snapshot);
        },
        QStringLiteral("Reset Agent"));
}

void DataManager::restoreAgent(Agent &agent, const AgentResetSnapshot &snapshot)
{
    AgentConversation *conversation = agent.conversation();
    conversation->setMessages(snapshot.messages);
    conversation->setCalls(snapshot.calls);
    conversation->setPrompt(snapshot.prompt);
    agent.session()->setHarnessSessionId(snapshot.harnessSessionId);
    QPointer<Agent> kept = &agent;
    registerRecordUndo(
        [this, kept, snapshot] {
            if (kept)
                resetAgent(*kept, snapshot);
        },
        QStringLiteral("Restore Agent"));
}

} // namespace Vostrel
