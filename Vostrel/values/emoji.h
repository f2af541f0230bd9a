#pragma once

#include "Vostrel/values/skintone.h"
#include "platform/jsoncoder.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <expected>

namespace Vostrel {

// One entry of the emoji catalogue. Identified by its code points.
struct Emoji
{
    QList<qint64> code; // Unicode scalar values in order; several for sequences
    bool hasSkinTone = false;
    QString name;
    QString label; // search label and tooltip
    double version = 0; // the emoji version that introduced it
    QStringList searchKeywords;

    const QList<qint64> &id() const { return code; }

    // The emoji's text in `tone`: the tone's modifier goes right after the first code point
    // when the emoji takes one. Values that are not Unicode scalars are left out.
    QString string(SkinTone tone = SkinTone::none) const;

    // All six members are required; "code" holds JSON integers.
    static std::expected<Emoji, Platform::JsonError> fromJson(const QJsonValue &value,
                                                              const Platform::JsonCoder &coder = {});
};

} // namespace Vostrel
