#include "Vostrel/agents/agentavatar.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

QJsonValue parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

TEST(AgentAvatar, RoundTripsEveryShape)
{
    for (AgentAvatarShape shape : allAgentAvatarShapes()) {
        for (const std::optional<QUrl> &image : {std::optional<QUrl>(), std::optional<QUrl>(QUrl("https://i.example/a.png"))}) {
            const AgentAvatar avatar{shape, ColorAsset::lightPurple, image};
            const QJsonObject json = avatar.toJson({}).toObject();
            EXPECT_EQ(json.contains("imageURL"), image.has_value());
            const auto decoded = AgentAvatar::fromJson(json, {});
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(*decoded, avatar);
        }
    }
    EXPECT_EQ(allAgentAvatarShapes().size(), 12);
    EXPECT_EQ(allAgentAvatarShapes().constFirst(), AgentAvatarShape::blob);
    EXPECT_EQ(allAgentAvatarShapes().constLast(), AgentAvatarShape::hood);
}

TEST(AgentAvatar, UnknownShapeReadsAsBlobButUnknownColourFails)
{
    const auto unknownShape = AgentAvatar::fromJson(parse(R"({"shape":"dragon","color":"vividPink"})"), {});
    ASSERT_TRUE(unknownShape.has_value());
    EXPECT_EQ(unknownShape->shape, AgentAvatarShape::blob);
    EXPECT_FALSE(agentAvatarShapeFromString(u"dragon").has_value());

    for (const char *json : {R"({"shape":"owl","color":"VividPink"})", R"({"shape":"owl"})", R"({"color":"vividPink"})",
                             R"({"shape":"owl","color":"vividPink","imageURL":""})"})
        EXPECT_FALSE(AgentAvatar::fromJson(parse(json), {}).has_value()) << json;
}
