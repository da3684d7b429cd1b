#pragma once

// Where requests come from: each terminal and hand-held has a request origin.

int FindOriginForTerminal(int terminal);
