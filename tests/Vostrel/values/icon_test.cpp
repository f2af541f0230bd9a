#include "Vostrel/values/icon.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

QJsonValue parse(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document.object();
}

QByteArray compact(const QJsonValue &value)
{
    return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

const AgentAvatar sampleAvatar{AgentAvatarShape::owl, ColorAsset::vividPink, QUrl("https://img.example/a.png")};

std::vector<Icon> everyCase()
{
    return {
        Icon::imageURL("https://img.example/x.png"),
        Icon::symbol("ryx.checklist.fill"),
        Icon::systemSymbol("macbook"),
        Icon::emoji(QStringLiteral("\U0001F680")),
        Icon::circle(),
        Icon::avatar(std::nullopt, "AB"),
        Icon::avatar(QUrl("https://img.example/me.jpg"), ""),
        Icon::workspaceAvatar(std::nullopt, ColorAsset::brightCoral, "W"),
        Icon::workspaceAvatar(QUrl("https://img.example/ws.jpg"), ColorAsset::palePink, "W"),
        Icon::cover(Cover{QStringLiteral("Ann"), QStringLiteral("https://photos.example/ann"),
                          CoverSource::urlString("https://photos.example/1.jpg")}),
        Icon::cover(Cover{std::nullopt, std::nullopt, CoverSource::resourceName("Dunes")}),
        Icon::agentAvatar(sampleAvatar),
        Icon::agentAvatar(AgentAvatar{AgentAvatarShape::blob, ColorAsset::deepPeriwinkle, std::nullopt}),
        Icon::groupAvatar({"b", "a", "b"}),
        Icon::groupAvatar({}),
        Icon::notePreview("6f1c7c4e-3b0e-4a57-9a51-0f3c8f0c1d2e"),
        Icon::logo("ClaudeLogo"),
        Icon::completion(StatusCategory::review),
        Icon::symbol(""),
        Icon::emoji("  padded  "),
    };
}

} // namespace

TEST(IconJson, EveryCaseSurvivesARoundTripThroughText)
{
    for (const Icon &icon : everyCase()) {
        const QJsonValue json = icon.toJson();
        const auto text = Platform::encodeJSONText(json);
        ASSERT_TRUE(text.has_value());
        const auto reparsed = Platform::decodeJSONText(*text);
        ASSERT_TRUE(reparsed.has_value());
        const auto decoded = Icon::fromJson(*reparsed);
        ASSERT_TRUE(decoded.has_value()) << qPrintable(*text) << " " << qPrintable(decoded.error().message);
        EXPECT_EQ(*decoded, icon) << qPrintable(*text);
        // The outer object always holds exactly the case name.
        EXPECT_EQ(json.toObject().keys(), QStringList{Icon::kindName(icon.kind())});
    }
}

TEST(IconJson, EncodesTheSharedForm)
{
    struct Case
    {
        Icon icon;
        const char *json;
    };
    const Case cases[] = {
        {Icon::symbol("ryx.checklist.fill"), R"({"symbol":{"_0":"ryx.checklist.fill"}})"},
        {Icon::circle(), R"({"circle":{}})"},
        {Icon::avatar(std::nullopt, "JD"), R"({"avatar":{"initial":"JD"}})"},
        {Icon::avatar(QUrl("https://a.example/p.png"), "JD"),
         R"({"avatar":{"initial":"JD","url":"https://a.example/p.png"}})"},
        {Icon::workspaceAvatar(std::nullopt, ColorAsset::brightBlue, "V"),
         R"({"workspaceAvatar":{"color":"brightBlue","initial":"V"}})"},
        {Icon::groupAvatar({"x", "y"}), R"({"groupAvatar":{"memberIds":["x","y"]}})"},
        {Icon::completion(StatusCategory::notStarted), R"({"completion":{"_0":"notStarted"}})"},
        {Icon::cover(Cover{std::nullopt, std::nullopt, CoverSource::resourceName("Dunes")}),
         R"({"cover":{"_0":{"source":{"resourceName":{"_0":"Dunes"}}}}})"},
        {Icon::agentAvatar(AgentAvatar{AgentAvatarShape::cat, ColorAsset::warmTaupe, std::nullopt}),
         R"({"agentAvatar":{"_0":{"color":"warmTaupe","shape":"cat"}}})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(compact(c.icon.toJson()), QByteArray(c.json));
}

TEST(IconJson, DecodesAcceptedVariants)
{
    struct Case
    {
        const char *json;
        Icon expected;
    };
    const Case cases[] = {
        // Members that name no case are ignored.
        {R"({"emoji":{"_0":"x"},"extra":1,"Symbol":{"_0":"y"}})", Icon::emoji("x")},
        // A circle ignores whatever its inner object holds.
        {R"({"circle":{"radius":3}})", Icon::circle()},
        {R"({"avatar":{"initial":"Q","url":null}})", Icon::avatar(std::nullopt, "Q")},
        {R"({"avatar":{"initial":""}})", Icon::avatar(std::nullopt, "")},
        // Members of the inner object that are not named for the case are ignored.
        {R"({"logo":{"_0":"GeminiLogo","_1":"ignored"}})", Icon::logo("GeminiLogo")},
        {R"({"groupAvatar":{"memberIds":["a","a"]}})", Icon::groupAvatar({"a", "a"})},
        {R"({"completion":{"_0":"cancelled"}})", Icon::completion(StatusCategory::cancelled)},
    };
    for (const Case &c : cases) {
        const auto decoded = Icon::fromJson(parse(c.json));
        ASSERT_TRUE(decoded.has_value()) << c.json << " " << qPrintable(decoded.error().message);
        EXPECT_EQ(*decoded, c.expected) << c.json;
    }
}

TEST(IconJson, RefusesMalformedObjects)
{
    struct Case
    {
        QJsonValue json;
        const char *expectedMessage; // empty: any message
    };
    const Case cases[] = {
        {parse("{}"), "Invalid number of keys found, expected one."},
        {parse(R"({"square":{}})"), "Invalid number of keys found, expected one."},
        {parse(R"({"symbol":{"_0":"a"},"emoji":{"_0":"b"}})"), "Invalid number of keys found, expected one."},
        {parse(R"({"circle":true})"), ""},
        {parse(R"({"symbol":"ryx.plus"})"), ""},
        {parse(R"({"symbol":{}})"), "No value associated with key \"_0\"."},
        {parse(R"({"symbol":{"_0":7}})"), ""},
        {parse(R"({"avatar":{"url":"https://a.example"}})"), "No value associated with key \"initial\"."},
        {parse(R"({"workspaceAvatar":{"color":"BrightBlue","initial":"W"}})"), ""},
        {parse(R"({"workspaceAvatar":{"color":"navy","initial":"W"}})"), ""},
        {parse(R"({"workspaceAvatar":{"initial":"W"}})"), "No value associated with key \"color\"."},
        {parse(R"({"completion":{"_0":"finished"}})"), ""},
        {parse(R"({"groupAvatar":{"memberIds":["a",1]}})"), ""},
        {parse(R"({"groupAvatar":{}})"), "No value associated with key \"memberIds\"."},
        {parse(R"({"cover":{"_0":{}}})"), ""},
        {parse(R"({"agentAvatar":{"_0":{"shape":"owl"}}})"), ""},
        {QJsonValue("symbol"), ""},
        {QJsonValue(QJsonArray{}), ""},
    };
    for (const Case &c : cases) {
        const auto decoded = Icon::fromJson(c.json);
        ASSERT_FALSE(decoded.has_value()) << compact(c.json).constData();
        EXPECT_FALSE(decoded.error().message.isEmpty());
        if (*c.expectedMessage) {
            EXPECT_EQ(decoded.error().message, QString::fromUtf8(c.expectedMessage)) << compact(c.json).constData();
        }
    }
}

TEST(IconEquality, ComparesCaseAndPayload)
{
    EXPECT_NE(Icon::symbol("ryx.checklist.fill"), Icon::systemSymbol("ryx.checklist.fill"));
    EXPECT_NE(Icon::symbol("a"), Icon::emoji("a"));
    EXPECT_NE(Icon::groupAvatar({"a", "b"}), Icon::groupAvatar({"b", "a"}));
    EXPECT_NE(Icon::avatar(std::nullopt, "A"), Icon::avatar(QUrl("https://x.example"), "A"));
    EXPECT_NE(Icon::workspaceAvatar(std::nullopt, ColorAsset::brightBlue, "A"),
              Icon::workspaceAvatar(std::nullopt, ColorAsset::lightSkyBlue, "A"));
    EXPECT_NE(Icon::completion(StatusCategory::done), Icon::completion(StatusCategory::cancelled));
    EXPECT_NE(Icon::symbol("A"), Icon::symbol("a"));
    EXPECT_EQ(Icon::circle(), Icon::circle());
    EXPECT_EQ(Icon(), Icon::circle());
    EXPECT_EQ(Icon::groupAvatar({"a", "b"}), Icon::groupAvatar({"a", "b"}));
}

TEST(IconPayload, AccessorsAnswerOnlyForTheirCase)
{
    const Icon avatar = Icon::avatar(QUrl("https://x.example/p.png"), "JD");
    ASSERT_TRUE(avatar.avatarPayload().has_value());
    EXPECT_EQ(avatar.avatarPayload()->initial, "JD");
    EXPECT_FALSE(avatar.workspaceAvatarPayload().has_value());
    EXPECT_TRUE(avatar.text().isEmpty());

    const Icon symbol = Icon::symbol("ryx.plus");
    EXPECT_EQ(symbol.text(), "ryx.plus");
    EXPECT_FALSE(symbol.avatarPayload().has_value());
    EXPECT_TRUE(symbol.memberIds().isEmpty());
    EXPECT_FALSE(symbol.completionCategory().has_value());

    EXPECT_EQ(Icon::groupAvatar({"z", "y"}).memberIds(), (QStringList{"z", "y"}));
    EXPECT_EQ(Icon::completion(StatusCategory::active).completionCategory(), StatusCategory::active);
    EXPECT_EQ(Icon::agentAvatar(sampleAvatar).agentAvatarPayload(), sampleAvatar);
}
