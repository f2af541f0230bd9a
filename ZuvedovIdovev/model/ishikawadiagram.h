#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace ZuvedovIdovev {

// A fishbone diagram: the problem at the head of the spine and its causes as ribs, each with a
// flat list of sub-causes.
struct IshikawaDiagram
{
    struct Cause
    {
        QString label;
        QList<QString> subCauses;

        friend bool operator==(const Cause &, const Cause &);
    };

    QString problem;
    QList<Cause> causes;

    friend bool operator==(const IshikawaDiagram &, const IshikawaDiagram &);
};

size_t qHash(const IshikawaDiagram::Cause &value, size_t seed = 0);
size_t qHash(const IshikawaDiagram &value, size_t seed = 0);

} // namespace ZuvedovIdovev
