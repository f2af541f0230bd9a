#include "Vostrel/ui/presentation/customsheet.h"

#include "Vostrel/ui/presentation/modalpanel.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace Vostrel {

CustomSheet::CustomSheet(QWidget *presentingView, PresentationBinding binding, ContentFactory content)
    : ItemPresenter(std::move(binding), presentingView), m_presentingView(presentingView), m_content(std::move(content))
{
}

ModalPanel *CustomSheet::sheet() const
{
    return qobject_cast<ModalPanel *>(panel());
}

QWidget *CustomSheet::mainWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->objectName() == QLatin1String(mainWindowName))
            return window;
    }
    return nullptr;
}

QObject *CustomSheet::openPanel(const QString &identifier, std::function<void()> onDismissed)
{
    QWidget *window = mainWindow();
    if (!window || !m_content)
        return nullptr;
    QWidget *content = m_content(identifier);
    if (!content)
        return nullptr;
    return ModalPanel::present(content, m_presentingView, window, std::move(onDismissed));
}

void CustomSheet::closePanel(QObject *panel)
{
    if (auto *open = qobject_cast<ModalPanel *>(panel))
        open->dismiss(true);
}

} // namespace Vostrel
