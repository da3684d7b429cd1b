#pragma once

// At start-up, the window "Network" waits until the site's watched terminals have connected. It
// closes by itself when they are all in; "OK" closes it earlier once every terminal that must be
// connected is.
void WaitForTerminalsWindow();
