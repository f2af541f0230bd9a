#include "Vostrel/navigation/taskordering.h"

#include "Vostrel/records/list.h"
#include "Vostrel/records/listsection.h"
#include "Vostrel/records/task.h"

#include <QtCore/QHash>

#include <QtCore/QLocale>

#include <algorithm>
#include <vector>

namespace Vostrel {

namespace {

// A code unit as it ranks in code-point order: surrogates (D800-DFFF) stand for code points
// above FFFF, so they go after E000-FFFF.
inline unsigned codePointRank(char16_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return unsigned(c) + 0x2000;
    if (c >= 0xE000)
        return unsigned(c) - 0x800;
    return c;
}

// The first four code units, ranked, packed so that integer order is text order; a shorter
// text packs zeros, which rank no higher than any unit. Equal prefixes fall back to the full text.
inline quint64 prefixKey(const QString &text)
{
    quint64 key = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        const unsigned unit = i < text.size() ? codePointRank(text.at(i).unicode()) : 0;
        key = (key << 16) | unit;
    }
    return key;
}

// Kept small: the sort moves these, while the texts stay put in their own arrays.
struct Keyed
{
    qint64 number = 0; // date (us), creation (us) or priority weight
    quint64 rankPrefix = 0;
    quint64 textPrefix = 0;
    quint32 index = 0;
    qint32 section = -1; // the section's position in the list, -1 outside a section
    bool hasNumber = false;
};

// Section positions of the lists met so far, each list's sections read once.
class TaskOrderingSections
{
public:
    qint32 of(const Task &task)
    {
        const std::optional<QString> sectionId = task.sectionId();
        const List *list = task.list();
        if (!sectionId || !list)
            return -1;
        if (list != m_list) {
            m_list = list;
            m_positions.clear();
            const QList<ListSection *> sections = list->sections();
            for (qsizetype i = 0; i < sections.size(); ++i) {
                if (sections[i])
                    m_positions.insert(sections[i]->id(), qint32(i));
            }
        }
        return m_positions.value(*sectionId, -1);
    }

private:
    const List *m_list = nullptr;
    QHash<QString, qint32> m_positions;
};

} // namespace

bool TaskOrdering::ranksByDate(const ItemCollection &collection)
{
    return collection.kind() == ItemCollection::Kind::scheduled || collection.kind() == ItemCollection::Kind::agenda;
}

bool TaskOrdering::lessByCodePoint(const QString &a, const QString &b)
{
    const char16_t *x = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *y = reinterpret_cast<const char16_t *>(b.constData());
    const qsizetype n = std::min(a.size(), b.size());
    const auto [i, j] = std::mismatch(x, x + n, y);
    if (i == x + n)
        return a.size() < b.size();
    return codePointRank(*i) < codePointRank(*j);
}

QList<Task *> TaskOrdering::sorted(const QList<Task *> &tasks, TaskSort sort, const ItemCollection &collection,
                                   TieBreak tieBreak)
{
    TaskOrderingSections sections;
    const bool byDate = ranksByDate(collection);
    const QLocale locale;
    const qsizetype count = tasks.size();
    std::vector<Keyed> keyed(static_cast<size_t>(count));
    // The tasks outlive the sort, so their ranks are read in place.
    std::vector<const QString *> ranks(static_cast<size_t>(count));
    std::vector<QString> texts(sort == TaskSort::title ? size_t(count) : 0);
    for (qsizetype n = 0; n < count; ++n) {
        const Task *task = tasks.at(n);
        Keyed &k = keyed[size_t(n)];
        k.index = quint32(n);
        ranks[size_t(n)] = byDate ? &task->rankInDate() : &task->rankInList();
        k.rankPrefix = prefixKey(*ranks[size_t(n)]);
        if (tieBreak == TieBreak::listSections)
            k.section = sections.of(*task);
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
            texts[size_t(n)] = locale.toLower(task->title()).normalized(QString::NormalizationForm_C);
            k.textPrefix = prefixKey(texts[size_t(n)]);
            break;
        }
    }

    const auto rankLess = [&ranks](const Keyed &a, const Keyed &b) {
        if (a.rankPrefix != b.rankPrefix)
            return a.rankPrefix < b.rankPrefix;
        const QString &x = *ranks[a.index];
        const QString &y = *ranks[b.index];
        if (x != y)
            return lessByCodePoint(x, y);
        return a.section < b.section;
    };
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
        case TaskSort::title: {
            if (a.textPrefix != b.textPrefix)
                return a.textPrefix < b.textPrefix;
            const QString &x = texts[a.index];
            const QString &y = texts[b.index];
            if (x == y)
                return rankLess(a, b);
            return lessByCodePoint(x, y);
        }
        }
        return false;
    };
    std::stable_sort(keyed.begin(), keyed.end(), less);
    QList<Task *> result;
    result.reserve(count);
    for (const Keyed &k : keyed)
        result.append(tasks.at(k.index));
    return result;
}

} // namespace Vostrel
