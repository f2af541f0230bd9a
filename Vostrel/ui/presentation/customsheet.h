#pragma once

#include "Vostrel/ui/presentation/itempresenter.h"

#include <QtCore/QPointer>

class QWidget;

namespace Vostrel {

class ModalPanel;

// A sheet over the main window bound to an optional item: it opens while the binding holds an
// item and clears the binding once it has closed by itself (Escape, a click beside the card,
// `dismissSheet`). Clearing the binding closes the sheet even when its content would refuse,
// so a sheet never outlives its binding. An item whose content is empty opens nothing and is
// cleared.
class CustomSheet : public ItemPresenter
{
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget *(const QString &identifier)>;

    // The main window is the top-level widget with this object name.
    static constexpr const char *mainWindowName = "mainWindow";
    // The identifier a flag-bound sheet shows under.
    static QString flagIdentifier() { return QStringLiteral("customSheet"); }

    // `presentingView` lends the sheet its managers and presentation entries.
    CustomSheet(QWidget *presentingView, PresentationBinding binding, ContentFactory content);

    ModalPanel *sheet() const;
    static QWidget *mainWindow();

protected:
    QObject *openPanel(const QString &identifier, std::function<void()> onDismissed) override;
    void closePanel(QObject *panel) override;

private:
    QPointer<QWidget> m_presentingView;
    ContentFactory m_content;
};

} // namespace Vostrel
