#pragma once

// Regrouping a table's lines into menus at the best price: incomplete menus are filled with
// products ordered as plain lines or left over in other menus, and the arrangement with the lowest
// total becomes the table's lines. The same lines regroup the same way on every terminal.

class ListaDetalhe;
struct Mesa;
struct LinhaDetalhe;

// Rearranges the lines in place. Without a complete arrangement they stay exactly as they were.
void RegroupMenusAndPromotions(ListaDetalhe& lines, const Mesa* table);

// A menu line whose every position holds a component of the menu's whole quantity.
bool IsMenuComplete(const LinhaDetalhe& menu, int area);
// The menu's own unit price with its components taken out, their extra prices left in.
double MenuBasePrice(const LinhaDetalhe& menu, const Mesa* table);
// The 1-based position of the menu that alone allows the product, else 0.
int ComponentPosition(const LinhaDetalhe& menu, int product_code, int area);
