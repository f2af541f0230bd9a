#pragma once

#include "platform/sync/syncschema.h"

namespace Vostrel {

// The synchronised tables of the local database, in declaration order. The same table and
// column names are those of the backend, the watched queries, the row mappings and the row
// writes. Built anew at each open; no side effects.
Platform::SyncSchema makeLocalSchema();

} // namespace Vostrel
