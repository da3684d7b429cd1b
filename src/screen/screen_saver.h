#pragma once

// The screen saver: after the terminal's minutes without input (SCRSVR, 0 never) the screen goes
// dark but for the name and the time, which wander so that nothing burns in. Any input ends it,
// and is not passed on.

#include <functional>

// Reads the terminal's delay from its configuration each time it looks.
void InstallScreenSaver(std::function<int()> idle_minutes, std::function<bool()> use_video = {});
// The video screen saver, which the video window provides.
void SetVideoScreenSaver(std::function<void()> run);

// Runs the video screen saver when it is chosen and there is one, else the ordinary one, until
// the next input.
void StartScreenSaver();
bool ScreenSaverRunning();
// The video fills the screen, and nothing else can be shown over it.
bool VideoScreenSaverRunning();
