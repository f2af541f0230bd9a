#pragma once

#include <QtCore/QSizeF>
#include <QtGui/QPageSize>

namespace NoteEditor {

// The page set-up of every export: the default paper with 64 points of margin on every side.
struct NoteExportPageSetup
{
    QPageSize paper = QPageSize(QPageSize::A4); // the paper a new PDF writer starts with
    double margin = 64;

    double paperWidth() const { return paper.size(QPageSize::Point).width(); }
    double paperHeight() const { return paper.size(QPageSize::Point).height(); }
    double printableWidth() const { return paperWidth() - 2 * margin; }
    double printableHeight() const { return paperHeight() - 2 * margin; }
};

} // namespace NoteEditor
