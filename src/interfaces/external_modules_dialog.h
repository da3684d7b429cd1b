#pragma once

// "External Modules", opened from General Definitions: marks which modules are active and opens
// their configuration. The keys are written into the open edit of the configuration keys, and
// stored with General Definitions.
void ExternalModulesDialog();
