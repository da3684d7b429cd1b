#pragma once

// The remote screen: any viewer of the Remote Framebuffer protocol 3.3 watches the frame and works
// the terminal with its keys and pointer. Only a viewer that knows the password VNCPassword of the
// settings file gets in; without one every connection is refused.
//
// Settings (gastrel.ini): VNCCOMPRESSION, VNCWINDOW, VNCNetworkBufferSize, VNCRawImageBufferSize,
// VNCWaitUpdateRequest and VNCPassword; VNCServer switches the server on at start-up.

#include "screen/geometry.h"

// The port of VNCServer: itself, or 5900 + the terminal's number when it is below 1025. 0 when the
// server is off.
int VncPortFromSettings();

// Listens on every local address; false, and logged, when the port is taken. Port 0 takes a free
// one.
bool VncServerStart(int port);
void VncServerStop();
// The port listened on, 0 when stopped.
int VncServerPort();

// What the screen tells every viewer. The server follows the screen by itself; these are its
// entries.
void VncMarkDirtyRect(CellRect cells);
// Rings every viewer's bell.
void VncRefreshAllClients();
void VncDisconnectAllClients();
int VncClientCount();
