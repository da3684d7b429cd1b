#pragma once

// "Number of copies": the number typed, or 1.
int AskNumberOfCopies();
