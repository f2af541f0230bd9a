#include "platform/settings.h"

#include "support/tempdir.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using Platform::Settings;

namespace {

class SettingsTest : public TempDirTest
{
protected:
    QString file() const { return path(QStringLiteral("config/vostrel/settings.json")); }
    void writeRaw(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList asideFiles() const
    {
        return QDir(QFileInfo(file()).absolutePath())
            .entryList({QStringLiteral("settings.json.corrupt-*")}, QDir::Files);
    }
};

} // namespace

TEST_F(SettingsTest, ValuesKeepTheirJsonTypesAcrossARestart)
{
    const std::pair<const char *, QJsonValue> values[] = {
        {"flag", QJsonValue(false)},
        {"count", QJsonValue(42)},
        {"ratio", QJsonValue(0.75)},
        {"name", QJsonValue(QStringLiteral("Žluťoučký"))},
        {"ids", QJsonArray{QStringLiteral("a"), QStringLiteral("b")}},
        {"layout", QJsonObject{{QStringLiteral("width"), 320}, {QStringLiteral("open"), true}}},
    };
    {
        Settings settings(file());
        for (const auto &[key, value] : values)
            settings.setValue(QString::fromLatin1(key), value);
    }
    Settings reopened(file());
    for (const auto &[key, value] : values) {
        const QJsonValue read = reopened.value(QString::fromLatin1(key));
        EXPECT_EQ(read, value) << key;
        EXPECT_EQ(read.type(), value.type()) << key;
    }
    EXPECT_EQ(reopened.value(QStringLiteral("count")).toInt(), 42);
    EXPECT_FALSE(reopened.value(QStringLiteral("flag")).toBool(true));
}

TEST_F(SettingsTest, RemovingAndSignals)
{
    Settings settings(file());
    QSignalSpy spy(&settings, &Settings::valueChanged);

    EXPECT_TRUE(settings.value(QStringLiteral("k")).isUndefined());
    settings.setValue(QStringLiteral("k"), 1);
    settings.setValue(QStringLiteral("k"), 1); // unchanged: no signal
    settings.setValue(QStringLiteral("k"), 2);
    EXPECT_TRUE(settings.contains(QStringLiteral("k")));
    settings.setValue(QStringLiteral("k"), QJsonValue(QJsonValue::Null));
    EXPECT_FALSE(settings.contains(QStringLiteral("k")));
    settings.setValue(QStringLiteral("j"), true);
    settings.setValue(QStringLiteral("j"), QJsonValue(QJsonValue::Undefined));
    settings.remove(QStringLiteral("j")); // already gone: no signal
    EXPECT_EQ(spy.count(), 5);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("k"));

    EXPECT_FALSE(Settings(file()).contains(QStringLiteral("k")));
    EXPECT_FALSE(Settings(file()).contains(QStringLiteral("j")));
}

TEST_F(SettingsTest, UnreadableFileIsKeptAsideAndReadAsEmpty)
{
    const QByteArray cases[] = {"{not json", "[1, 2]", "\"text\"", QByteArray("\xff\xfe\x00", 3)};
    for (const QByteArray &bytes : cases) {
        for (const QString &aside : asideFiles())
            QFile::remove(QFileInfo(file()).absolutePath() + u'/' + aside);
        writeRaw(bytes);

        Settings settings(file());
        EXPECT_FALSE(settings.contains(QStringLiteral("anything")));
        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1) << bytes.toStdString();
        QFile kept(QFileInfo(file()).absolutePath() + u'/' + aside.first());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes);

        // Writing afterwards makes a fresh, readable file.
        settings.setValue(QStringLiteral("after"), 1);
        EXPECT_EQ(Settings(file()).value(QStringLiteral("after")), QJsonValue(1));
    }
}

TEST_F(SettingsTest, StandardSettingsCanBePointedElsewhere)
{
    Settings::setStandardFilePath(file());
    Settings::standard().setValue(QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(Settings::standard().filePath(), file());
    EXPECT_EQ(Settings(file()).value(QStringLiteral("x")), QJsonValue(QStringLiteral("y")));
    Settings::setStandardFilePath(path(QStringLiteral("other.json")));
    EXPECT_FALSE(Settings::standard().contains(QStringLiteral("x")));
}
