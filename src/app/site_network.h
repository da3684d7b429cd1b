#pragma once

// The parts of the start-up that the site's tables share with the terminal network.

// Wires the network's messages to their rooms and joins the network: the server listens, a
// client connects and is taken in.
void JoinTerminalNetwork();
// A client waits until the server has done its start-up imports.
void WaitForImports();
// The server's last imports, after which the clients may go on.
void FinishServerImports();
// A terminal in a folder of its own works on the server's files from here on.
void UseRemoteFiles();
