#include "Vostrel/services/geminiliveconnection.h"

#include "platform/settings.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QLoggingCategory>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>
#include <QtWebSockets/QWebSocket>

namespace Vostrel {

Q_LOGGING_CATEGORY(lcLiveVoice, "vostrel.services.livevoice")

const QString GeminiLiveConnection::endpointSettingKey = QStringLiteral("liveVoiceEndpoint");
const QString GeminiLiveConnection::endpointPath
    = QStringLiteral("/ws/google.ai.generativelanguage.v1alpha.GenerativeService.BidiGenerateContentConstrained");

namespace {

QUrl configuredService()
{
    const QString value = Platform::Settings::standard().value(GeminiLiveConnection::endpointSettingKey).toString();
    return QUrl(value.isEmpty() ? QStringLiteral("wss://generativelanguage.googleapis.com") : value);
}

bool isLoopback(const QUrl &url)
{
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

std::optional<QString> textAt(const QJsonObject &object, const char *member)
{
    const QJsonValue inner = object.value(QLatin1String(member));
    if (!inner.isObject())
        return std::nullopt;
    const QJsonValue text = inner.toObject().value(QLatin1String("text"));
    return text.isString() ? std::optional(text.toString()) : std::nullopt;
}

} // namespace

std::expected<GeminiLiveConnection::Session, QString> GeminiLiveConnection::Session::fromJson(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue token = object.value(QLatin1String("token"));
    const QJsonValue setup = object.value(QLatin1String("setup"));
    if (!token.isString() || !setup.isObject())
        return std::unexpected(QStringLiteral("the voice session lacks \"token\" or \"setup\""));
    return Session{token.toString(), setup.toObject()};
}

GeminiLiveConnection::GeminiLiveConnection(Session session, QObject *parent)
    : GeminiLiveConnection(std::move(session), configuredService(), parent)
{
}

GeminiLiveConnection::GeminiLiveConnection(Session session, const QUrl &service, QObject *parent)
    : QObject(parent), m_endpoint(service), m_setup(std::move(session.setup))
{
    m_endpoint.setPath(endpointPath);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(QUrl::toPercentEncoding(session.token)));
    m_endpoint.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
}

GeminiLiveConnection::~GeminiLiveConnection()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void GeminiLiveConnection::start(std::function<void(std::expected<void, Failure>)> done)
{
    m_startDone = std::move(done);
    const bool secure = m_endpoint.scheme() == QLatin1String("wss");
    if (!secure && !(m_endpoint.scheme() == QLatin1String("ws") && isLoopback(m_endpoint))) {
        // The token travels in the address: only an encrypted connection may carry it off this machine.
        QMetaObject::invokeMethod(this, [this] {
            finishStart(std::unexpected(Failure{tr("The voice service must be reached over wss.")}));
        }, Qt::QueuedConnection);
        return;
    }
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(m_socket, &QWebSocket::connected, this, [this] {
        send(QJsonObject{{QStringLiteral("setup"), m_setup}});
    });
    connect(m_socket, &QWebSocket::textMessageReceived, this, [this](const QString &text) { handleFrame(text.toUtf8()); });
    connect(m_socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &data) { handleFrame(data); });
    connect(m_socket, &QWebSocket::disconnected, this, &GeminiLiveConnection::handleDisconnect);
    m_setupTimer = Platform::Clock::current().schedule(setupTimeout, this, [this] {
        qCWarning(lcLiveVoice) << "the voice service did not confirm the set-up in time";
        finishStart(std::unexpected(Failure{tr("The voice service did not answer.")}));
        if (m_socket)
            m_socket->abort();
    });
    m_socket->open(m_endpoint);
}

void GeminiLiveConnection::finishStart(std::expected<void, Failure> result)
{
    m_setupTimer.cancel();
    if (!m_startDone)
        return;
    auto done = std::exchange(m_startDone, {});
    m_ready = result.has_value();
    done(std::move(result));
}

void GeminiLiveConnection::handleFrame(const QByteArray &frame)
{
    const QJsonValue message = parseFrame(frame);
    if (!m_ready) {
        const QJsonValue confirmation = message.toObject().value(QLatin1String("setupComplete"));
        if (confirmation.isObject())
            finishStart({});
        return; // everything before the confirmation is dropped
    }
    if (auto event = decode(message); event && m_onEvent)
        m_onEvent(*event);
}

void GeminiLiveConnection::handleDisconnect()
{
    if (m_ended)
        return;
    m_ended = true;
    const QString reason = m_socket ? m_socket->closeReason() : QString();
    const Failure failure{!reason.isEmpty() ? reason : (m_socket ? m_socket->errorString() : QString())};
    if (m_startDone) {
        finishStart(std::unexpected(failure));
        return;
    }
    if (m_onClosed)
        m_onClosed(failure);
}

bool GeminiLiveConnection::send(const QJsonObject &message)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    return true;
}

bool GeminiLiveConnection::sendText(const QString &text)
{
    return send({{QStringLiteral("realtimeInput"), QJsonObject{{QStringLiteral("text"), text}}}});
}

bool GeminiLiveConnection::sendToolResponses(const QList<FunctionResponse> &responses)
{
    QJsonArray list;
    for (const FunctionResponse &response : responses)
        list.append(QJsonObject{{QStringLiteral("id"), response.id},
                                {QStringLiteral("name"), response.name},
                                {QStringLiteral("response"), response.response}});
    return send({{QStringLiteral("toolResponse"), QJsonObject{{QStringLiteral("functionResponses"), list}}}});
}

bool GeminiLiveConnection::endAudioStream()
{
    return send({{QStringLiteral("realtimeInput"), QJsonObject{{QStringLiteral("audioStreamEnd"), true}}}});
}

bool GeminiLiveConnection::sendAudio(const QByteArray &pcm)
{
    return send({{QStringLiteral("realtimeInput"),
                  QJsonObject{{QStringLiteral("audio"), QJsonObject{{QStringLiteral("data"), QString::fromLatin1(pcm.toBase64())},
                                                                    {QStringLiteral("mimeType"), QStringLiteral("audio/pcm;rate=16000")}}}}}});
}

void GeminiLiveConnection::close()
{
    if (m_socket)
        m_socket->close(QWebSocketProtocol::CloseCodeNormal);
}

QJsonValue GeminiLiveConnection::parseFrame(const QByteArray &frame)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(frame, &error);
    if (error.error == QJsonParseError::NoError)
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    // A bare value reads when wrapped.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + frame + "]", &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1)
        return QJsonValue::Null;
    return wrapped.array().first();
}

std::optional<GeminiLiveConnection::Event> GeminiLiveConnection::decode(const QJsonValue &message)
{
    if (!message.isObject())
        return std::nullopt;
    const QJsonObject object = message.toObject();
    const QJsonValue toolCall = object.value(QLatin1String("toolCall"));
    if (toolCall.isObject()) {
        const QJsonValue calls = toolCall.toObject().value(QLatin1String("functionCalls"));
        if (calls.isArray() && !calls.toArray().isEmpty()) {
            QList<FunctionCall> result;
            for (const QJsonValue &element : calls.toArray()) {
                const QJsonObject call = element.toObject();
                const QJsonValue id = call.value(QLatin1String("id"));
                const QJsonValue name = call.value(QLatin1String("name"));
                const QJsonValue args = call.value(QLatin1String("args"));
                result << FunctionCall{id.isString() ? id.toString() : QString(), name.isString() ? name.toString() : QString(),
                                       args.isObject() ? args.toObject() : QJsonObject()};
            }
            return Event(result);
        }
    }
    const QJsonValue serverContent = object.value(QLatin1String("serverContent"));
    if (!serverContent.isObject())
        return std::nullopt;
    const QJsonObject content = serverContent.toObject();
    Content result;
    const QJsonValue turn = content.value(QLatin1String("modelTurn"));
    const QJsonValue parts = turn.isObject() ? turn.toObject().value(QLatin1String("parts")) : QJsonValue();
    for (const QJsonValue &part : parts.toArray()) {
        const QJsonValue inline_ = part.toObject().value(QLatin1String("inlineData"));
        if (!inline_.isObject())
            continue;
        const QJsonValue mime = inline_.toObject().value(QLatin1String("mimeType"));
        if (!mime.isString() || !mime.toString().startsWith(QLatin1String("audio/pcm")))
            continue;
        const QJsonValue data = inline_.toObject().value(QLatin1String("data"));
        if (!data.isString())
            continue;
        const auto decoded = QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            continue;
        result.audio << decoded.decoded;
    }
    result.inputTranscription = textAt(content, "inputTranscription");
    result.interimInputTranscription = textAt(content, "interimInputTranscription");
    result.outputTranscription = textAt(content, "outputTranscription");
    result.wasInterrupted = content.value(QLatin1String("interrupted")) == QJsonValue(true);
    const QJsonValue turnComplete = content.value(QLatin1String("turnComplete"));
    const QJsonValue generationComplete = content.value(QLatin1String("generationComplete"));
    result.isTurnComplete = turnComplete == QJsonValue(true) || (generationComplete.isBool() && generationComplete.toBool());
    return Event(result);
}

} // namespace Vostrel
