#pragma once

#include "platform/clock.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <expected>
#include <functional>
#include <optional>
#include <variant>

class QWebSocket;

namespace Vostrel {

// The client side of the live speech model's WebSocket protocol: it opens the socket with the
// session's token, sends the set-up and waits for its confirmation, sends text, tool
// responses, audio and the end of the audio stream, and decodes what the service sends into
// content and tool-call events. It keeps no conversation state. Main thread.
class GeminiLiveConnection : public QObject
{
    Q_OBJECT
public:
    // What the backend's "start-voice-session", "ramble" and "transcribe-live" answer.
    struct Session
    {
        QString token;
        QJsonObject setup;
        static std::expected<Session, QString> fromJson(const QJsonValue &value);
    };
    struct FunctionCall
    {
        QString id;
        QString name;
        QJsonObject args;
        bool operator==(const FunctionCall &) const = default;
    };
    struct FunctionResponse
    {
        QString id;
        QString name;
        QJsonObject response;
    };
    struct Content
    {
        QList<QByteArray> audio; // raw PCM chunks in message order
        std::optional<QString> inputTranscription;
        std::optional<QString> interimInputTranscription;
        std::optional<QString> outputTranscription;
        bool wasInterrupted = false;
        bool isTurnComplete = false;
        bool operator==(const Content &) const = default;
    };
    using Event = std::variant<Content, QList<FunctionCall>>;
    // The socket ended: the service's close reason, or the transport's error.
    struct Failure
    {
        QString errorDescription;
    };

    // The service's host; a setting, "wss://generativelanguage.googleapis.com" unless set.
    static const QString endpointSettingKey; // "liveVoiceEndpoint"
    static const QString endpointPath;
    // How long start() waits for the set-up to be confirmed.
    static constexpr std::chrono::seconds setupTimeout{30};

    // The endpoint from the setting.
    explicit GeminiLiveConnection(Session session, QObject *parent = nullptr);
    GeminiLiveConnection(Session session, const QUrl &service, QObject *parent = nullptr);
    ~GeminiLiveConnection() override;

    // The address with the token as "access_token". It holds a secret: never log it.
    QUrl endpoint() const { return m_endpoint; }

    // Opens the socket, sends {"setup": ...} and answers once "setupComplete" (an object)
    // arrives, the socket ends, or setupTimeout passes (then the socket is closed). An
    // endpoint that is not wss, other than on this machine, is refused before connecting.
    void start(std::function<void(std::expected<void, Failure>)> done);
    // Events after start; frames that decode into none are dropped.
    void setEventHandler(std::function<void(const Event &)> handler) { m_onEvent = std::move(handler); }
    // Once, when the socket ends after start succeeded.
    void setClosedHandler(std::function<void(const Failure &)> handler) { m_onClosed = std::move(handler); }

    // One JSON object as a text frame; false when the socket is not open.
    bool send(const QJsonObject &message);
    bool sendText(const QString &text);
    bool sendToolResponses(const QList<FunctionResponse> &responses);
    bool endAudioStream();
    // One chunk of 16 kHz mono s16le samples.
    bool sendAudio(const QByteArray &pcm);
    // Normal closure (1000) without a reason.
    void close();

    // One frame's message as an event, if it is one.
    static std::optional<Event> decode(const QJsonValue &message);
    // A text or binary frame as JSON (bare values too); null when it is not JSON.
    static QJsonValue parseFrame(const QByteArray &frame);

private:
    void handleFrame(const QByteArray &frame);
    void finishStart(std::expected<void, Failure> result);
    void handleDisconnect();

    QUrl m_endpoint;
    QJsonObject m_setup;
    QWebSocket *m_socket = nullptr;
    bool m_ready = false;
    bool m_ended = false;
    std::function<void(std::expected<void, Failure>)> m_startDone;
    Platform::TimerHandle m_setupTimer;
    std::function<void(const Event &)> m_onEvent;
    std::function<void(const Failure &)> m_onClosed;
};

} // namespace Vostrel
