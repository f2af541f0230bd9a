#include "Vostrel/agents/agentquestion.h"

#include "Vostrel/agents/agentjson.h"
#include "platform/try.h"

namespace Vostrel {

QString AgentQuestion::answerText(const QList<int> &chosen) const
{
    QStringList texts;
    for (int position : chosen) {
        if (position >= 0 && position < options.size())
            texts.append(options.at(position));
    }
    if (customAnswer)
        texts.append(*customAnswer);
    return texts.join(QStringLiteral(", "));
}

QJsonValue AgentQuestion::toJson(const Platform::JsonCoder &) const
{
    QJsonObject object;
    object.insert(QStringLiteral("text"), text);
    object.insert(QStringLiteral("options"), QJsonArray::fromStringList(options));
    object.insert(QStringLiteral("allowsMultiple"), allowsMultiple);
    if (selection) {
        QJsonArray positions;
        for (int position : *selection)
            positions.append(position);
        object.insert(QStringLiteral("selection"), positions);
    }
    if (customAnswer)
        object.insert(QStringLiteral("customAnswer"), *customAnswer);
    return object;
}

std::expected<AgentQuestion, Platform::JsonError> AgentQuestion::fromJson(const QJsonValue &value,
                                                                          const Platform::JsonCoder &)
{
    const QJsonObject object = VTRY(ValueCoding::object(value));
    AgentQuestion question;
    question.text = VTRY(ValueCoding::requiredString(object, u"text"));
    for (const QJsonValue &option : VTRY(AgentJson::requiredArray(object, u"options")))
        question.options.append(VTRY(ValueCoding::string(option)));
    question.allowsMultiple = VTRY(AgentJson::requiredBool(object, u"allowsMultiple"));
    const QJsonValue selection = object.value(u"selection");
    if (!selection.isUndefined() && !selection.isNull()) {
        if (!selection.isArray())
            return std::unexpected(ValueCoding::typeMismatch(u"Array", selection));
        QList<int> positions;
        for (const QJsonValue &position : selection.toArray()) {
            const double number = position.toDouble(0.5);
            if (!position.isDouble() || number != std::floor(number) || std::abs(number) > 1e9)
                return std::unexpected(ValueCoding::typeMismatch(u"Int", position));
            positions.append(int(number));
        }
        question.selection = positions;
    }
    question.customAnswer = VTRY(ValueCoding::optionalString(object, u"customAnswer"));
    return question;
}

} // namespace Vostrel
