#pragma once

// The address zones of the clients and deliveries.
void AddressZonesScreen();
