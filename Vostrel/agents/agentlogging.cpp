#include "Vostrel/agents/agentlogging.h"

Q_LOGGING_CATEGORY(lcAgents, "vostrel.agents")
