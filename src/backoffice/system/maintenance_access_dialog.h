#pragma once

// The two ways to prove the right to the Maintenance menu. A site with a maintenance password
// (PASSBM) asks for it on a shuffled keypad; one without asks the technician's challenge.

#include "backoffice/system/maintenance_access.h"

enum class KeypadOutcome { kAccepted, kRefused };

KeypadOutcome MaintenancePasswordDialog();
ChallengeOutcome TechnicianChallengeDialog();

// The number shown by the challenge, different at each opening.
int ChallengeSequentialNumber();
