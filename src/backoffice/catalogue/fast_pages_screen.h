#pragma once

// The pages of products that the request screens open with one touch: pages 1 to 99, each a
// PAGR parameter row by its number, with its products in gtrltpag.

class Lista;

void FastPagesScreen();

// The products of one page and its "Show Extras Automaticaly" flag, inside the edit that
// FastPagesScreen opened; it has no Cancel of its own.
void FastPageScreen(int page);

// Refills the list with the page's products, keeping the selection: each by its short name, or
// "Invalid" when it is unknown or deleted, with the item code 16 x product + 8.
void FillFastPageProducts(Lista& list, int page);

// The first page number that is free in the working copy and as stored; -1 when all are taken.
int NextFreeFastPageCode();
