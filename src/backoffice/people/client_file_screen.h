#pragma once

// The "Client File".
void ClientFileScreen();
