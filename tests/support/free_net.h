#pragma once

#include <string>

// A network number whose port (6500 plus the number) the system has just found free for TCP and
// UDP, so that each test site has a network of its own.
int FreeNetNumber();
std::string FreeNetText();
// A loopback TCP port that the system has just found free.
int FreeTcpPort();
