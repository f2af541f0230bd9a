#include "NoteEditor/editor/noteeditorcontroller.h"

#include <gtest/gtest.h>

#include <memory>

using namespace NoteEditor;

namespace {

TEST(NoteEditorControllerTest, ExportsReachOnlyTheAttachedLivingEditor)
{
    NoteEditorController controller;
    QList<std::pair<int, NoteExportFormat>> calls;
    // Nothing attached: nothing happens.
    controller.exportDocument(NoteExportFormat::pdf);
    EXPECT_FALSE(controller.hasEditor());

    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    controller.attachEditor(first.get(), [&calls](NoteExportFormat format) { calls.append({1, format}); });
    controller.exportDocument(NoteExportFormat::word);
    controller.attachEditor(second.get(), [&calls](NoteExportFormat format) { calls.append({2, format}); });
    controller.exportDocument(NoteExportFormat::pdf);
    // Detaching an editor that is no longer attached leaves the current one.
    controller.detachEditor(first.get());
    controller.exportDocument(NoteExportFormat::word);
    const QList<std::pair<int, NoteExportFormat>> expected{
        {1, NoteExportFormat::word}, {2, NoteExportFormat::pdf}, {2, NoteExportFormat::word}};
    EXPECT_EQ(calls, expected);

    // An editor destroyed without detaching takes its exporter with it.
    second.reset();
    EXPECT_FALSE(controller.hasEditor());
    controller.exportDocument(NoteExportFormat::pdf);
    EXPECT_EQ(calls.size(), 3);

    controller.attachEditor(first.get(), [&calls](NoteExportFormat format) { calls.append({1, format}); });
    controller.detachEditor(first.get());
    controller.exportDocument(NoteExportFormat::pdf);
    EXPECT_EQ(calls.size(), 3);
}

} // namespace
