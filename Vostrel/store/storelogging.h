#pragma once

#include <QtCore/QLoggingCategory>

// The store room's log: failed flushes, skipped rows, values that could not be written.
// Messages name tables, columns and ids, never values.
Q_DECLARE_LOGGING_CATEGORY(lcStore)
