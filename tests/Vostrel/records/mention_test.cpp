#include "Vostrel/records/mention.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using Vostrel::ColorAsset;
using Vostrel::Icon;
using Vostrel::Mention;
using Vostrel::MentionIcon;
using Vostrel::MentionKind;

namespace mention_test {

QList<Mention> mentionsIn(const QString &text)
{
    QList<Mention> found;
    auto it = Vostrel::mentionLinkPattern().globalMatch(text);
    while (it.hasNext()) {
        if (auto mention = Mention::fromMatch(it.next()))
            found.append(*mention);
    }
    return found;
}

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

TEST(MentionKindText, RawValuesAreTheCaseNamesAndMatchExactly)
{
    const std::pair<MentionKind, const char *> cases[] = {
        {MentionKind::agent, "agent"}, {MentionKind::mcpAgent, "mcpAgent"}, {MentionKind::list, "list"},
        {MentionKind::task, "task"},   {MentionKind::note, "note"},         {MentionKind::member, "member"},
    };
    for (const auto &[kind, text] : cases) {
        EXPECT_EQ(Vostrel::toString(kind), QString::fromLatin1(text));
        EXPECT_EQ(Vostrel::mentionKindFromString(QString::fromLatin1(text)), kind);
    }
    for (const char *other : {"Task", "TASK", "mcpagent", "folder", "", " list"})
        EXPECT_EQ(Vostrel::mentionKindFromString(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(MentionText, WritesMarkdownLinks)
{
    struct Case
    {
        Mention mention;
        const char *markdown;
    };
    const Case cases[] = {
        {{MentionKind::list, QStringLiteral("4f1c-9a"), QStringLiteral("Errands")}, "[Errands](vostrel://list/4f1c-9a)"},
        {{MentionKind::member, QStringLiteral("user 7"), QStringLiteral("Ann [ops]")}, "[Ann ops](vostrel://member/user%207)"},
        {{MentionKind::task, QStringLiteral("t"), QStringLiteral("[]\n[")}, "[](vostrel://task/t)"},
        {{MentionKind::note, QStringLiteral("A-B"), QString()}, "[](vostrel://note/A-B)"},
        {{MentionKind::agent, QStringLiteral("a(b)c"), QStringLiteral("tab\there\rcr")},
         "[tab\there\rcr](vostrel://agent/a%28b%29c)"},
        {{MentionKind::mcpAgent, QStringLiteral("Claude Code"), QStringLiteral("Claude")},
         "[Claude](vostrel://mcpAgent/Claude%20Code)"},
        {{MentionKind::list, QStringLiteral("čaj_ü.1"), QStringLiteral("x")}, "[x](vostrel://list/čaj%5Fü%2E1)"},
        {{MentionKind::list, QStringLiteral("e\u0301٣"), QStringLiteral("x")}, "[x](vostrel://list/e\u0301٣)"},
        {{MentionKind::list, QStringLiteral("🙂/%"), QStringLiteral("x")}, "[x](vostrel://list/%F0%9F%99%82%2F%25)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.markdown);
        EXPECT_EQ(c.mention.markdown(), QString::fromUtf8(c.markdown));
    }
}

// Whatever the id and title, a written mention is found again with its kind and id.
TEST(MentionText, EveryWrittenMentionReadsBack)
{
    const QStringList ids = {QStringLiteral("plain"), QStringLiteral("with space"), QStringLiteral("a)b(c"),
                             QStringLiteral("tab\tnew\nline"), QStringLiteral("ünï-cödé"), QStringLiteral("100%"),
                             QStringLiteral("🙂"), QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")};
    const QStringList titles = {QStringLiteral("Errands"), QStringLiteral("Ann [ops]"), QStringLiteral("two\nlines"),
                                QString(), QStringLiteral("tab\tand\rcr")};
    for (const QString &id : ids) {
        for (const QString &title : titles) {
            const Mention written{MentionKind::member, id, title};
            const QString text = QStringLiteral("before ") + written.markdown() + QStringLiteral(" after");
            const QList<Mention> read = mentionsIn(text);
            ASSERT_EQ(read.size(), 1) << text.toStdString();
            EXPECT_EQ(read.first().kind, MentionKind::member);
            EXPECT_EQ(read.first().id, id);
            QString cleaned = title;
            cleaned.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('\n'));
            EXPECT_EQ(read.first().title, cleaned);
        }
    }
}

TEST(MentionText, PatternRefusesWhatIsNotAMention)
{
    const char *texts[] = {
        "[x](vostrel://folder/1)",
        "[x](vostrel://list/)",
        "[x](vostrel://TASK/1)",
        "[x](Vostrel://task/1)",
        "[x](vostrel://task/a b)",
        "[x\ny](vostrel://task/1)",
        "[x](vostrel://task 1)",
        "(vostrel://task/1)",
    };
    for (const char *text : texts)
        EXPECT_TRUE(mentionsIn(QString::fromUtf8(text)).isEmpty()) << text;

    const QList<Mention> two = mentionsIn(QStringLiteral("[a](vostrel://task/1) and [b](vostrel://note/2)"));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.at(1).kind, MentionKind::note);
    EXPECT_EQ(Vostrel::mentionLinkPattern().captureCount(), 3);
    EXPECT_EQ(&Vostrel::mentionLinkPattern(), &Vostrel::mentionLinkPattern());
}

TEST(MentionText, UndecodableEscapesKeepTheIdAsWritten)
{
    const std::pair<const char *, const char *> cases[] = {
        {"[t](vostrel://task/a%zz)", "a%zz"},
        {"[t](vostrel://task/a%2)", "a%2"},
        {"[t](vostrel://task/%FF%FE)", "%FF%FE"},
        {"[t](vostrel://task/%C3)", "%C3"},
        {"[t](vostrel://task/%41%c3%a9)", "Aé"},
        {"[t](vostrel://task/ok%20id)", "ok id"},
    };
    for (const auto &[text, id] : cases) {
        const QList<Mention> read = mentionsIn(QString::fromUtf8(text));
        ASSERT_EQ(read.size(), 1) << text;
        EXPECT_EQ(read.first().id, QString::fromUtf8(id)) << text;
    }
}

TEST(MentionIconCoding, EveryCaseRoundTrips)
{
    const Vostrel::AgentAvatar avatar{Vostrel::AgentAvatarShape::blob, ColorAsset::vividPink, std::nullopt};
    const MentionIcon icons[] = {
        MentionIcon::agent(avatar),
        MentionIcon::list(Icon::symbol(QStringLiteral("ryx.checklist.fill")), ColorAsset::brightBlue),
        MentionIcon::task(Vostrel::StatusCategory::review),
        MentionIcon::member(QUrl(QStringLiteral("https://x/p.png")), QStringLiteral("A")),
        MentionIcon::member(std::nullopt, QStringLiteral("B")),
        MentionIcon::logo(QStringLiteral("ClaudeLogo")),
    };
    for (const MentionIcon &icon : icons) {
        const QJsonValue json = icon.toJson();
        SCOPED_TRACE(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact).toStdString());
        auto back = MentionIcon::fromJson(json);
        ASSERT_TRUE(back.has_value()) << back.error().message.toStdString();
        EXPECT_EQ(back->kind(), icon.kind());
        EXPECT_EQ(back->agentAvatar(), icon.agentAvatar());
        EXPECT_EQ(back->taskCategory(), icon.taskCategory());
        EXPECT_EQ(back->logoName(), icon.logoName());
        EXPECT_EQ(back->listPayload().has_value(), icon.listPayload().has_value());
        if (icon.listPayload()) {
            EXPECT_EQ(back->listPayload()->icon, icon.listPayload()->icon);
            EXPECT_EQ(back->listPayload()->color, icon.listPayload()->color);
        }
        EXPECT_EQ(back->memberPayload().has_value(), icon.memberPayload().has_value());
        if (icon.memberPayload()) {
            EXPECT_EQ(back->memberPayload()->photoURL, icon.memberPayload()->photoURL);
            EXPECT_EQ(back->memberPayload()->initial, icon.memberPayload()->initial);
        }
    }
}

TEST(MentionIconCoding, JsonShapes)
{
    const std::pair<MentionIcon, const char *> cases[] = {
        {MentionIcon::list(Icon::emoji(QStringLiteral("x")), ColorAsset::primary),
         R"({"list":{"_0":{"emoji":{"_0":"x"}},"_1":"primary"}})"},
        {MentionIcon::task(Vostrel::StatusCategory::notStarted), R"({"task":{"_0":"notStarted"}})"},
        {MentionIcon::member(std::nullopt, QStringLiteral("M")), R"({"member":{"_1":"M"}})"},
        {MentionIcon::logo(QStringLiteral("L")), R"({"logo":{"_0":"L"}})"},
    };
    for (const auto &[icon, json] : cases)
        EXPECT_EQ(icon.toJson().toObject(), parse(json)) << json;
}

TEST(MentionIconCoding, DecodingErrors)
{
    const char *invalidKeys = "Invalid number of keys found, expected one.";
    struct Case
    {
        const char *json;
        const char *message; // nullptr: any error
    };
    const Case cases[] = {
        {R"({})", invalidKeys},
        {R"({"other":{"_0":"x"}})", invalidKeys},
        {R"({"logo":{"_0":"a"},"task":{"_0":"done"}})", invalidKeys},
        {R"({"logo":{}})", nullptr},
        {R"({"logo":"a"})", nullptr},
        {R"({"task":{"_0":"finished"}})", nullptr},
        {R"({"list":{"_0":{"emoji":{"_0":"x"}},"_1":"teal"}})", nullptr},
        {R"({"list":{"_0":{"emoji":{"_0":"x"}}}})", nullptr},
        {R"({"list":{"_0":{},"_1":"primary"}})", nullptr},
        {R"({"member":{"_0":"https://x"}})", nullptr},
        {R"({"member":{"_0":3,"_1":"M"}})", nullptr},
        {R"({"agent":{}})", nullptr},
    };
    for (const Case &c : cases) {
        auto decoded = MentionIcon::fromJson(parse(c.json));
        ASSERT_FALSE(decoded.has_value()) << c.json;
        if (c.message) {
            EXPECT_EQ(decoded.error().message, QString::fromLatin1(c.message)) << c.json;
        }
    }
    EXPECT_FALSE(MentionIcon::fromJson(QJsonValue(1)).has_value());

    auto withExtra = MentionIcon::fromJson(parse(R"({"logo":{"_0":"a","x":1},"unrelated":2})"));
    ASSERT_TRUE(withExtra.has_value());
    EXPECT_EQ(withExtra->logoName(), QStringLiteral("a"));
    auto nullPhoto = MentionIcon::fromJson(parse(R"({"member":{"_0":null,"_1":"M"}})"));
    ASSERT_TRUE(nullPhoto.has_value());
    EXPECT_EQ(nullPhoto->memberPayload()->photoURL, std::nullopt);
}

} // namespace mention_test
