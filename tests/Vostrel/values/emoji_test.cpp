#include "Vostrel/values/emojislibrarydata.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QVersionNumber>

#include <gtest/gtest.h>

using Vostrel::Emoji;
using Vostrel::EmojisLibraryData;
using Vostrel::SkinTone;

namespace {

Emoji emoji(QList<qint64> code, bool hasSkinTone)
{
    Emoji e;
    e.code = std::move(code);
    e.hasSkinTone = hasSkinTone;
    return e;
}

QString scalars(std::initializer_list<char32_t> points)
{
    QString text;
    for (const char32_t point : points)
        text.append(QChar::fromUcs4(point));
    return text;
}

QJsonObject emojiJson(const char *label, double version, QJsonArray code = {128075})
{
    return {{QStringLiteral("code"), code},
            {QStringLiteral("hasSkinTone"), true},
            {QStringLiteral("name"), QString::fromLatin1(label).toLower()},
            {QStringLiteral("label"), QString::fromLatin1(label)},
            {QStringLiteral("version"), version},
            {QStringLiteral("searchKeywords"), QJsonArray{QStringLiteral("hello")}}};
}

// Collects the warnings logged while it lives.
class WarningRecorder
{
public:
    WarningRecorder() { s_messages.clear(); m_previous = qInstallMessageHandler(&WarningRecorder::record); }
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    QStringList take() { return std::exchange(s_messages, {}); }

private:
    static void record(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            s_messages.append(message);
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

QStringList labels(const Vostrel::KeywordSearchIndex<Emoji> &index)
{
    QStringList out;
    for (const auto &entry : index.entries())
        out.append(entry.label);
    return out;
}

} // namespace

TEST(SkinTones, RawValuesModifiersAndSwatches)
{
    EXPECT_EQ(Vostrel::allSkinTones().size(), 6);
    for (int raw = 1; raw <= 6; ++raw) {
        const std::optional<SkinTone> tone = Vostrel::skinToneFromRawValue(raw);
        ASSERT_TRUE(tone.has_value());
        EXPECT_EQ(Vostrel::allSkinTones().at(raw - 1), *tone);
        EXPECT_EQ(Vostrel::rawValue(*tone), raw);
        EXPECT_TRUE(Vostrel::color(*tone).isValid());
        EXPECT_TRUE(Vostrel::skinToneColorName(*tone).startsWith(QStringLiteral("SkinTone")));
    }
    EXPECT_EQ(Vostrel::skinToneFromRawValue(1), SkinTone::none);
    for (int raw : {0, 7, -1})
        EXPECT_EQ(Vostrel::skinToneFromRawValue(raw), std::nullopt) << raw;
    EXPECT_EQ(Vostrel::skinToneModifier(SkinTone::none), std::nullopt);
    EXPECT_EQ(Vostrel::skinToneModifier(SkinTone::light), U'\U0001F3FB');
    EXPECT_EQ(Vostrel::skinToneModifier(SkinTone::dark), U'\U0001F3FF');
    EXPECT_EQ(Vostrel::skinToneColorName(SkinTone::mediumDark), QStringLiteral("SkinToneMediumDark"));
}

TEST(EmojiText, ToneGoesAfterTheFirstScalarOfEmojisThatTakeOne)
{
    struct Case
    {
        const char *name;
        Emoji emoji;
        SkinTone tone;
        QString text;
    };
    const Case cases[] = {
        {"wave medium", emoji({128075}, true), SkinTone::medium, scalars({0x1F44B, 0x1F3FD})},
        {"wave none", emoji({128075}, true), SkinTone::none, scalars({0x1F44B})},
        {"wave light", emoji({128075}, true), SkinTone::light, scalars({0x1F44B, 0x1F3FB})},
        {"no tone taken", emoji({128075}, false), SkinTone::dark, scalars({0x1F44B})},
        {"sequence", emoji({0x1F9D1, 0x200D, 0x1F384}, true), SkinTone::dark, scalars({0x1F9D1, 0x1F3FF, 0x200D, 0x1F384})},
        {"empty code", emoji({}, true), SkinTone::dark, QString()},
        {"surrogate and too large dropped", emoji({55296, 0x1F600, 1114112, -1, 0x41}, false), SkinTone::none,
         scalars({0x1F600, 0x41})},
        {"first value dropped keeps the tone's place", emoji({55296, 0x1F44B}, true), SkinTone::medium,
         scalars({0x1F3FD, 0x1F44B})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.emoji.string(c.tone), c.text) << c.name;
}

TEST(EmojiCoding, RequiresEverySixMembersWithTheirTypes)
{
    auto decoded = Emoji::fromJson(emojiJson("Waving hand", 0.6));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->code, (QList<qint64>{128075}));
    EXPECT_EQ(decoded->id(), decoded->code);
    EXPECT_TRUE(decoded->hasSkinTone);
    EXPECT_EQ(decoded->label, QStringLiteral("Waving hand"));
    EXPECT_DOUBLE_EQ(decoded->version, 0.6);
    EXPECT_EQ(decoded->searchKeywords, QStringList{QStringLiteral("hello")});

    const std::pair<const char *, QJsonValue> broken[] = {
        {"code", QJsonValue(QJsonValue::Undefined)}, {"code", QJsonArray{1.5}},   {"code", QJsonArray{QStringLiteral("1F44B")}},
        {"code", 128075},                           {"hasSkinTone", 1},          {"name", QJsonValue(QJsonValue::Undefined)},
        {"label", QJsonValue::Null},                {"version", QStringLiteral("13.1")},
        {"searchKeywords", QJsonArray{1}},          {"searchKeywords", QStringLiteral("a")},
    };
    for (const auto &[key, value] : broken) {
        QJsonObject json = emojiJson("x", 1);
        if (value.isUndefined())
            json.remove(QString::fromLatin1(key));
        else
            json.insert(QString::fromLatin1(key), value);
        EXPECT_FALSE(Emoji::fromJson(json).has_value()) << key;
    }
}

class EmojiLibrary : public ::testing::Test
{
protected:
    QString write(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("EmojisLibrary.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    static QByteArray library(const QJsonArray &categories)
    {
        return QJsonDocument(QJsonObject{{QStringLiteral("categories"), categories}}).toJson();
    }
    static QJsonObject category(const char *type, QJsonArray emojis)
    {
        return {{QStringLiteral("type"), QString::fromLatin1(type)}, {QStringLiteral("emojis"), emojis}};
    }

    QTemporaryDir dir;
};

TEST_F(EmojiLibrary, FlattensCategoriesAndKeepsWhatTheSystemDraws)
{
    const QString path = write(library({
        category("smileysAndPeople", {emojiJson("Grin", 1.0), emojiJson("Melt", 14.0)}),
        category("flags", {emojiJson("Flag", 2.0), emojiJson("Shake", 15.0)}),
        category("objects", {emojiJson("Old", 0.6)}),
    }));
    struct Case
    {
        double supported;
        QStringList labels;
    };
    const Case cases[] = {
        {15.0, {QStringLiteral("Grin"), QStringLiteral("Melt"), QStringLiteral("Flag"), QStringLiteral("Shake"), QStringLiteral("Old")}},
        {14.0, {QStringLiteral("Grin"), QStringLiteral("Melt"), QStringLiteral("Flag"), QStringLiteral("Old")}},
        {5.0, {QStringLiteral("Grin"), QStringLiteral("Flag"), QStringLiteral("Old")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(labels(EmojisLibraryData::load(path, c.supported)), c.labels) << c.supported;

    const auto index = EmojisLibraryData::load(path, 15.0);
    EXPECT_EQ(index.entries().first().tokens, (QStringList{QStringLiteral("grin"), QStringLiteral("hello")}));
    EXPECT_EQ(index.search(QStringLiteral("mel")).size(), 1);
}

// A resource that cannot be used gives an empty index and says why, once per load.
TEST_F(EmojiLibrary, UnusableResourceIsLoggedAndGivesAnEmptyIndex)
{
    const QByteArray cases[] = {
        library({category("people", {emojiJson("Grin", 1.0)})}),
        library({category("flags", {QJsonObject{{QStringLiteral("code"), QJsonArray{1}}}})}),
        QByteArray("{\"categories\": [ {"),
        QByteArray("{}"),
        QByteArray("[]"),
        QByteArray(),
    };
    WarningRecorder warnings;
    for (const QByteArray &content : cases) {
        const QString path = write(content);
        EXPECT_TRUE(EmojisLibraryData::load(path, 15.0).entries().isEmpty()) << content.constData();
        const QStringList logged = warnings.take();
        ASSERT_EQ(logged.size(), 1) << content.constData();
        EXPECT_TRUE(logged.first().startsWith(QStringLiteral("emoji catalogue"))) << logged.first().toStdString();
    }
    EXPECT_TRUE(EmojisLibraryData::load(dir.filePath(QStringLiteral("missing.json")), 15.0).entries().isEmpty());
    const QStringList missing = warnings.take();
    ASSERT_EQ(missing.size(), 1);
    EXPECT_TRUE(missing.first().contains(QStringLiteral("cannot be read")));
}

// The shipped resource is generated from the Unicode data: every category is there and the
// waving hand takes skin tones.
TEST_F(EmojiLibrary, ShippedResourceDecodesWithRealEmojis)
{
    (void)Vostrel::emojiSearchIndex(); // registers the compiled-in resource
    const auto full = EmojisLibraryData::load(EmojisLibraryData::resourcePath(), 15.0);
    ASSERT_GT(full.entries().size(), 1500);
    const QList<Emoji> waves = full.search(QStringLiteral("waving hand"));
    ASSERT_FALSE(waves.isEmpty());
    EXPECT_EQ(waves.first().code, (QList<qint64>{0x1F44B}));
    EXPECT_TRUE(waves.first().hasSkinTone);
    EXPECT_EQ(waves.first().string(SkinTone::medium), scalars({0x1F44B, 0x1F3FD}));
    const QList<Emoji> czech = full.search(QStringLiteral("czechia"));
    ASSERT_FALSE(czech.isEmpty());
    EXPECT_EQ(czech.first().string(), scalars({0x1F1E8, 0x1F1FF}));
    for (const auto &entry : full.entries())
        EXPECT_LE(entry.item.version, 15.0);
    EXPECT_EQ(&Vostrel::emojiSearchIndex(), &Vostrel::emojiSearchIndex());
    EXPECT_LE(Vostrel::emojiSearchIndex().entries().size(), full.entries().size());
}

TEST(SupportedEmojiVersion, MacOSTable)
{
    const std::pair<const char *, double> cases[] = {
        {"9.3", 5.0},     {"10.0", 5.0},     {"10.14.0", 5.0},  {"10.14", 5.0},   {"10.14.1", 11.0},
        {"10.15.0", 11.0}, {"10.15.1", 12.0}, {"10.16", 12.0},   {"11.0", 12.0},   {"11.2.0", 12.0},
        {"11.3", 13.0},   {"12.2.0", 13.0},  {"12.3", 14.0},    {"13.1", 14.0},   {"13.2.0", 14.0},
        {"13.3", 15.0},   {"14.0", 15.0},    {"26.1", 15.0},
    };
    for (const auto &[version, expected] : cases)
        EXPECT_DOUBLE_EQ(Vostrel::emojiVersionForMacOS(QVersionNumber::fromString(QString::fromLatin1(version))), expected)
            << version;
}

TEST(SupportedEmojiVersion, FromTheFontsDrawableSamples)
{
    struct Case
    {
        QList<char32_t> drawable;
        double expected;
    };
    const Case cases[] = {
        {{}, 5.0},
        {{0x1F970}, 11.0},
        {{0x1F970, 0x1F971, 0x1F972}, 13.0},
        {{0x1F970, 0x1F971, 0x1F972, 0x1FAE0, 0x1FAE8}, 15.0},
        {{0x1FAE0}, 14.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Vostrel::emojiVersionForFont([&](char32_t point) { return c.drawable.contains(point); }), c.expected);
    const double running = Vostrel::supportedEmojiVersion();
    EXPECT_GE(running, 5.0);
    EXPECT_LE(running, 15.0);
}
