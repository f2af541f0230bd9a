#include "Vostrel/ui/window/notesview.h"

#include "NoteEditor/editor/noteeditorcontroller.h"
#include "NoteEditor/store/notestore.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/navigation/navigationtab.h"
#include "Vostrel/navigation/taskmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/records/subtask.h"
#include "Vostrel/services/feature.h"
#include "Vostrel/services/featuremanager.h"
#include "Vostrel/services/notesmanager.h"
#include "Vostrel/services/screenobserver.h"
#include "Vostrel/store/datamanager.h"
#include "Vostrel/values/appearance.h"
#include "Vostrel/values/colorasset.h"
#include "Vostrel/ui/design/arcspinner.h"
#include "Vostrel/ui/design/iconsize.h"
#include "Vostrel/ui/design/iconview.h"
#include "Vostrel/values/theme.h"

#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace Vostrel {

NotesView::NotesView(NavigationManager *navigation, QUuid noteID, std::optional<ItemCollection> collection,
                     double pagePadding, double headerInset, QWidget *parent)
    : QWidget(parent)
    , m_navigation(navigation)
    , m_noteID(noteID)
    , m_collection(std::move(collection))
    , m_pagePadding(pagePadding)
    , m_headerInset(headerInset)
    , m_screenWidth([] { return ScreenObserver::shared().screenWidth(); })
{
    setObjectName(QStringLiteral("notesView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_editor = new NoteEditor::NoteEditor(configuration());
    column->addWidget(m_editor);

    if (m_navigation) {
        connect(m_navigation, &NavigationManager::selectedTabChanged, this, [this] {
            watchSelectedTab();
            evaluate();
        });
        connect(m_navigation, &NavigationManager::tabsChanged, this, &NotesView::evaluate);
        watchSelectedTab();
        if (DataManager *data = m_navigation->dataManager()) {
            connect(data, &DataManager::allListsChanged, this, &NotesView::scheduleEvaluation);
            connect(data, &DataManager::allNotesChanged, this, &NotesView::scheduleEvaluation);
        }
        if (FeatureManager *features = m_navigation->featureManager())
            connect(features, &FeatureManager::featuresChanged, this, &NotesView::evaluate);
    }
    connect(&Appearance::shared(), &Appearance::colorSchemeChanged, this, &NotesView::evaluate);
    evaluate();
}

void NotesView::setScreenWidthSource(std::function<double()> source)
{
    m_screenWidth = std::move(source);
    evaluate();
}

void NotesView::watchSelectedTab()
{
    if (NavigationTab *tab = m_navigation ? m_navigation->selectedTab() : nullptr) {
        connect(tab, &NavigationTab::focusedPaneIdChanged, this, &NotesView::evaluate, Qt::UniqueConnection);
        connect(tab, &NavigationTab::panesChanged, this, &NotesView::evaluate, Qt::UniqueConnection);
    }
}

void NotesView::scheduleEvaluation()
{
    // Cache changes come in bursts during a sync: one evaluation after them.
    if (m_evaluationScheduled)
        return;
    m_evaluationScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_evaluationScheduled = false;
            evaluate();
        },
        Qt::QueuedConnection);
}

NavigationPage NotesView::rootPage() const
{
    if (m_collection)
        return NavigationPage::items(*m_collection);
    DataManager *data = m_navigation ? m_navigation->dataManager() : nullptr;
    if (data) {
        if (List *list = data->listOfNote(m_noteID))
            return NavigationPage::items(ItemCollection::list(list));
    }
    FeatureManager *features = m_navigation ? m_navigation->featureManager() : nullptr;
    if (!features || features->isEnabled(Feature::tasks))
        return NavigationPage::items(ItemCollection::inbox());
    return NavigationPage::items(ItemCollection::notes());
}

NoteEditor::NoteEditorLayout NotesView::editorLayout(double screenWidth, double pagePadding, double headerInset,
                                                     ColorScheme scheme)
{
    const double base = screenWidth >= 1700 ? 650 : 580;
    NoteEditor::NoteEditorLayout layout;
    layout.contentMaxWidth = base - 2 * headerInset;
    layout.horizontalPadding = pagePadding + headerInset;
    layout.topPadding = 50;
    layout.showsWordCount = true;
    layout.backgroundColor = Theme::named(u"SourceBackgroundInverted", scheme);
    return layout;
}

NoteEditor::NoteEditorController *NotesView::editorController() const
{
    if (!m_navigation)
        return nullptr;
    const auto pane = m_navigation->focusedPane();
    if (!pane || pane->page.kind() != NavigationPage::Kind::note)
        return nullptr;
    const std::optional<QUuid> shown = NoteEditor::noteIdFromText(pane->page.recordId());
    if (!shown || *shown != m_noteID)
        return nullptr;
    NotesManager *notes = m_navigation->notesManager();
    return notes ? &notes->editorController() : nullptr;
}

QImage NotesView::rootIcon(ColorScheme scheme) const
{
    const NavigationPage root = rootPage();
    // A list's page shows the list's colour; every other root the first colour.
    ColorAsset tint = ColorAsset::primary;
    if (root.isItems()) {
        if (const List *list = root.collection()->listObject())
            tint = list->color();
    }
    const qreal ratio = devicePixelRatioF();
    QImage image(QSize(14, 14) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    IconView::paint(painter, QRectF(0, 0, 14, 14), root.icon(), IconSize::fixed(14), color(tint, scheme), scheme);
    return image;
}

void NotesView::openFromBreadcrumb(const std::optional<QUuid> &noteID)
{
    if (!m_navigation)
        return;
    if (noteID)
        m_navigation->openNote(*noteID);
    else
        m_navigation->setCurrentPage(rootPage());
}

void NotesView::groupIntoTask(const QList<NoteEditor::NoteTaskItem> &items, std::function<void(bool)> finish)
{
    TaskManager *tasks = m_navigation ? m_navigation->taskManager() : nullptr;
    if (!tasks) {
        if (finish)
            finish(false);
        return;
    }
    QList<Subtask> subtasks;
    subtasks.reserve(items.size());
    for (const NoteEditor::NoteTaskItem &item : items)
        subtasks << Subtask(QUuid::createUuid(), item.isDone, item.title);
    DataManager *data = m_navigation->dataManager();
    tasks->groupBlocksIntoTask(subtasks, data ? data->listOfNote(m_noteID) : nullptr, std::move(finish));
}

NoteEditor::NoteEditor::Configuration NotesView::configuration() const
{
    const ColorScheme scheme = Theme::scheme(this);
    DataManager *data = m_navigation ? m_navigation->dataManager() : nullptr;
    NoteEditor::NoteEditor::Configuration configuration;
    configuration.store = data ? data->noteStore() : nullptr;
    configuration.noteID = m_noteID;
    configuration.accentColor = Theme::accent(this);
    configuration.layout = editorLayout(m_screenWidth ? m_screenWidth() : 0, m_pagePadding, m_headerInset, scheme);
    configuration.controller = editorController();
    configuration.rootTitle = rootPage().title();
    configuration.rootIcon = rootIcon(scheme);
    QPointer<NotesView> self(const_cast<NotesView *>(this));
    configuration.onOpen = [self](const std::optional<QUuid> &noteID) {
        if (self)
            self->openFromBreadcrumb(noteID);
    };
    configuration.onGroupIntoTask = [self](const QList<NoteEditor::NoteTaskItem> &items, std::function<void(bool)> finish) {
        if (self)
            self->groupIntoTask(items, std::move(finish));
        else if (finish)
            finish(false);
    };
    configuration.makeSpinner = [](double side) -> QWidget * {
        auto *spinner = new ArcSpinner(side, 1.5);
        spinner->setFixedSize(int(side), int(side));
        return spinner;
    };
    return configuration;
}

void NotesView::evaluate()
{
    const ColorScheme scheme = Theme::scheme(this);
    m_evaluatedScheme = scheme;
    QPalette colours = palette();
    colours.setColor(QPalette::Text, Theme::primary(scheme));
    colours.setColor(QPalette::WindowText, Theme::primary(scheme));
    colours.setColor(QPalette::ButtonText, Theme::secondary(scheme));
    colours.setColor(QPalette::PlaceholderText, Theme::secondary(scheme));
    setPalette(colours);
    if (m_editor)
        m_editor->setConfiguration(configuration());
}

void NotesView::paintEvent(QPaintEvent *)
{
    // An appearance set on an ancestor reaches views only as a repaint.
    if (m_evaluatedScheme != Theme::scheme(this))
        QMetaObject::invokeMethod(this, &NotesView::evaluate, Qt::QueuedConnection);
}

} // namespace Vostrel
