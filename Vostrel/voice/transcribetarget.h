#pragma once

#include <QtCore/QString>

#include <functional>

namespace Vostrel {

// A receiver inside the application that takes the finished transcript instead of the focused
// field ("feedback", a conversation id). `insert` runs on the GUI thread.
struct TranscribeTarget
{
    QString id;
    std::function<void(const QString &text)> insert;
};

} // namespace Vostrel
