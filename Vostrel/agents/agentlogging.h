#pragma once

#include <QtCore/QLoggingCategory>

// The agent records' log: refused values and rows. Messages name ids and fields, never
// message texts or secrets.
Q_DECLARE_LOGGING_CATEGORY(lcAgents)
