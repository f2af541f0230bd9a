#include "Vostrel/navigation/taskordering.h"

#include "Vostrel/records/task.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <vector>

namespace Vostrel {

namespace {

struct Keyed
{
    Task *task = nullptr;
    qint64 number = 0;   // date (us), creation (us) or priority weight
    bool hasNumber = false;
    QString text;        // the lowercased title for the title sort
    QString rank;
};

} // namespace

bool TaskOrdering::ranksByDate(const ItemCollection &collection)
{
    return collection.kind() == ItemCollection::Kind::scheduled || collection.kind() == ItemCollection::Kind::agenda;
}

bool TaskOrdering::lessByCodePoint(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        // Surrogates (D800-DFFF) stand for code points above FFFF, so they go after E000-FFFF.
        const auto fix = [](char16_t c) -> unsigned {
            if (c >= 0xD800 && c <= 0xDFFF)
                return unsigned(c) + 0x2000;
            if (c >= 0xE000)
                return unsigned(c) - 0x800;
            return c;
        };
        return fix(x) < fix(y);
    }
    return a.size() < b.size();
}

QList<Task *> TaskOrdering::sorted(const QList<Task *> &tasks, TaskSort sort, const ItemCollection &collection)
{
    const bool byDate = ranksByDate(collection);
    const QLocale locale;
    std::vector<Keyed> keyed;
    keyed.reserve(tasks.size());
    for (Task *task : tasks) {
        Keyed k;
        k.task = task;
        k.rank = byDate ? task->rankInDate() : task->rankInList();
        switch (sort) {
        case TaskSort::date:
            if (const auto date = task->effectiveDate()) {
                k.number = date->microsecondsSinceEpoch();
                k.hasNumber = true;
            }
            break;
        case TaskSort::creationDate:
            k.number = task->createdAt().microsecondsSinceEpoch();
            k.hasNumber = true;
            break;
        case TaskSort::priority:
            if (const auto priority = task->priority()) {
                k.number = static_cast<qint64>(*priority);
                k.hasNumber = true;
            }
            break;
        case TaskSort::title:
            k.text = locale.toLower(task->title()).normalized(QString::NormalizationForm_C);
            break;
        }
        keyed.push_back(std::move(k));
    }

    const auto rankLess = [](const Keyed &a, const Keyed &b) { return lessByCodePoint(a.rank, b.rank); };
    const auto less = [&](const Keyed &a, const Keyed &b) {
        switch (sort) {
        case TaskSort::date:
            if (a.hasNumber && b.hasNumber && a.number != b.number)
                return a.number < b.number;
            if (a.hasNumber != b.hasNumber)
                return a.hasNumber;
            return rankLess(a, b);
        case TaskSort::creationDate:
            if (a.number != b.number)
                return a.number > b.number;
            return rankLess(a, b);
        case TaskSort::priority:
            if (a.hasNumber != b.hasNumber)
                return a.hasNumber;
            if (a.hasNumber && a.number != b.number)
                return a.number > b.number;
            return rankLess(a, b);
        case TaskSort::title:
            if (a.text == b.text)
                return rankLess(a, b);
            return lessByCodePoint(a.text, b.text);
        }
        return false;
    };
    std::stable_sort(keyed.begin(), keyed.end(), less);
    QList<Task *> result;
    result.reserve(qsizetype(keyed.size()));
    for (const Keyed &k : keyed)
        result.append(k.task);
    return result;
}

} // namespace Vostrel
