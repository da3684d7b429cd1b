#pragma once

// A lone server in the site that the figure made: terminal 1 on a network of its own, one area of
// tables 1 to 200, products 1 to `products` (request code n, 1.50 × n each) and the waiter in the
// employee file. The table list is built.
void StartLoneServer(int products, int waiter);
