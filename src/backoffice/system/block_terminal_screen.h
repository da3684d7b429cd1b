#pragma once

// Keeps this terminal shut until the block password (PASSBP) is typed; a shutdown requested
// meanwhile waits.
void BlockTerminalScreen();
// The blocked window itself, once the question was answered.
void RunBlockedTerminal();

// The setting that stands for the block password on a site without PASSBP.
inline constexpr const char* kBlockPasswordSetting = "BlockPassword";
