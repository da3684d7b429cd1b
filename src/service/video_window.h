#pragma once

// The full-screen video window: the video screen saver, and the face of the graphical customer
// display, where the display content slides in over the video.

// Runs the window with the display's content box until it closes.
void ShowDisplayContentWindow();

// Raise and lower the hold count that keeps the video screen saver from starting: the graphical
// customer display holds it from its start to its stop.
void ScreenSaverSuspend();
void ScreenSaverResume();
