#pragma once

#include "runtime/runtimeeventstream.h"

#include <qcoro/qcorotask.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// A private home folder with a scripted harness program in $HOME/.local/bin, where the
// command-line environment looks first. HOME points at it for the test's duration.
class FakeHarnessHome
{
public:
    FakeHarnessHome() : m_oldHome(qgetenv("HOME"))
    {
        qputenv("HOME", m_dir.path().toUtf8());
        QDir(m_dir.path()).mkpath(QStringLiteral(".local/bin"));
    }
    ~FakeHarnessHome() { qputenv("HOME", m_oldHome); }

    QString path(const QString &name = {}) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }

    // Installs the fake named `fake` (in the fakes folder beside these tests) as `program`.
    void install(const QString &fake, const QString &program) const
    {
        const QString source = QStringLiteral(VOSTREL_FIXTURES_DIR "/../localruntime/adapters/fakes/") + fake;
        const QString target = path(QStringLiteral(".local/bin/") + program);
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void writeScript(const QString &name, const QJsonObject &script) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(script).toJson(QJsonDocument::Compact));
    }

    // Every JSON line the fake logged, in order.
    QList<QJsonObject> log(const QString &name) const
    {
        QList<QJsonObject> entries;
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                entries << QJsonDocument::fromJson(line).object();
        }
        return entries;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
};

// Runs the event loop until `done` holds, with a generous real-time bound.
inline bool spinUntil(const std::function<bool()> &done, int timeoutMs = 20'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Reads a turn's stream on the side so the test can act while it runs.
struct TurnReader
{
    QList<AgentRuntime::RuntimeEvent> events;
    std::optional<AgentRuntime::RuntimeError> error;
    bool ended = false;

    void start(AgentRuntime::RuntimeEventStream stream)
    {
        [](AgentRuntime::RuntimeEventStream s, TurnReader *reader) -> QCoro::Task<void> {
            for (;;) {
                AgentRuntime::StreamNext next = co_await s.next();
                if (!next.event) {
                    reader->error = next.error;
                    reader->ended = true;
                    co_return;
                }
                reader->events.append(std::move(*next.event));
            }
        }(std::move(stream), this);
    }
    bool waitEnd(int timeoutMs = 20'000) { return spinUntil([this] { return ended; }, timeoutMs); }
    template<typename T> QList<T> all() const
    {
        QList<T> out;
        for (const auto &event : events) {
            if (const T *value = event.as<T>())
                out << *value;
        }
        return out;
    }
};
