#pragma once

#include "Vostrel/navigation/presentedsheet.h"
#include "Vostrel/ui/presentation/modalpresenters.h"
#include "Vostrel/ui/presentation/presentedsheetrouter.h"

#include <QtWidgets/QLabel>

// Gives every sheet of a window's modal host a small labelled view, so that a command asking
// for a sheet whose real view comes later opens one (and its value stays set) instead of being
// cleared. Each view's object name is the modal's number or the sheet's case.
inline void placeholderSheets(Vostrel::ModalPresenters *modals)
{
    using namespace Vostrel;
    const auto label = [](const QString &name) {
        auto *view = new QLabel(name);
        view->setObjectName(name);
        view->setFixedSize(280, 120);
        view->setAlignment(Qt::AlignCenter);
        return view;
    };
    for (const ModalPresenters::Modal modal : ModalPresenters::allModals())
        modals->setContent(modal, [label, modal] { return label(QStringLiteral("modal-%1").arg(int(modal))); });
    if (PresentedSheetRouter *router = modals->router()) {
        for (int kind = 0; kind <= int(PresentedSheet::Kind::iPhoneApp); ++kind) {
            router->setRoute(PresentedSheet::Kind(kind),
                             [label](const PresentedSheet &sheet) { return label(sheet.id()); });
        }
    }
}
