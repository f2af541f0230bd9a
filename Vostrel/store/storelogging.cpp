#include "Vostrel/store/storelogging.h"

Q_LOGGING_CATEGORY(lcStore, "vostrel.store")
