#pragma once

#include "platform/jsoncoder.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <expected>

namespace Vostrel {

// One item of a task's checklist. Identity is the UUID; equality compares every field.
class Subtask
{
public:
    // A new item with a fresh random id.
    explicit Subtask(QString title = {}, bool isCompleted = false);
    Subtask(QUuid id, bool isCompleted, QString title);

    QUuid id() const { return m_id; }
    void setId(QUuid id) { m_id = id; }
    bool isCompleted() const { return m_isCompleted; }
    void setIsCompleted(bool completed) { m_isCompleted = completed; }
    QString title() const { return m_title; }
    void setTitle(QString title) { m_title = std::move(title); }

    // {"id": upper-case UUID text, "isCompleted": bool, "title": text}; all three required.
    QJsonValue toJson(const Platform::JsonCoder &coder = {}) const;
    static std::expected<Subtask, Platform::JsonError> fromJson(const QJsonValue &value,
                                                                const Platform::JsonCoder &coder = {});

    bool operator==(const Subtask &) const = default;

private:
    QUuid m_id;
    bool m_isCompleted = false;
    QString m_title;
};

} // namespace Vostrel
