#include "Vostrel/services/notesmanager.h"

#include "NoteEditor/editor/noteeditorcontroller.h"
#include "NoteEditor/store/notestore.h"
#include "Vostrel/navigation/navigationmanager.h"
#include "Vostrel/records/list.h"
#include "Vostrel/records/note.h"
#include "Vostrel/services/soundmanager.h"
#include "Vostrel/store/datamanager.h"

namespace Vostrel {

NotesManager::NotesManager(QObject *parent)
    : QObject(parent), m_editorController(std::make_unique<NoteEditor::NoteEditorController>())
{
}

NotesManager::~NotesManager() = default;

DataManager *NotesManager::dataManager() const
{
    return m_dataManager;
}

void NotesManager::setDataManager(DataManager *manager)
{
    m_dataManager = manager;
}

NavigationManager *NotesManager::navigationManager() const
{
    return m_navigationManager;
}

void NotesManager::setNavigationManager(NavigationManager *manager)
{
    m_navigationManager = manager;
}

void NotesManager::createNote(List *list)
{
    if (m_navigationManager) {
        if (const auto pane = m_navigationManager->focusedPane(); pane && pane->page.kind() == NavigationPage::Kind::note) {
            m_editorController->insertSubpage();
            return;
        }
    }
    if (!m_dataManager)
        return;
    NoteEditor::NoteStore *store = m_dataManager->noteStore();
    if (!store)
        return;
    m_dataManager->soundManager().playVariation(QStringLiteral("page_create"), 1, 5);
    const QUuid id = store->create(QStringLiteral("# \n"));
    if (id.isNull())
        return;
    if (Note *note = m_dataManager->findNote(id))
        note->setListId(list ? std::optional<QString>(list->id()) : std::nullopt);
    if (m_navigationManager)
        m_navigationManager->openNote(id);
}

} // namespace Vostrel
