#pragma once

#include "Vostrel/ui/design/appstyle.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>


namespace Vostrel {

// The application's style for one test, as the program installs it, and the test program's
// style and menu settings back afterwards.
class ScopedAppStyle
{
public:
    ScopedAppStyle()
        : m_previous(QApplication::style()->name()),
          m_hintShows(QGuiApplication::styleHints()->showShortcutsInContextMenus()),
          m_attributeHides(QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
    {
        AppStyle::install(*static_cast<QApplication *>(QCoreApplication::instance()));
    }
    ~ScopedAppStyle()
    {
        QApplication::setStyle(QStyleFactory::create(m_previous));
        QGuiApplication::styleHints()->setShowShortcutsInContextMenus(m_hintShows);
        QCoreApplication::setAttribute(Qt::AA_DontShowShortcutsInContextMenus, m_attributeHides);
    }
    ScopedAppStyle(const ScopedAppStyle &) = delete;
    ScopedAppStyle &operator=(const ScopedAppStyle &) = delete;

private:
    QString m_previous;
    bool m_hintShows;
    bool m_attributeHides;
};

} // namespace Vostrel
