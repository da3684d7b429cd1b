#pragma once

// The choice screen of a menu ordered on a table: one product for each choice position, pressed
// among the position's product buttons. A chosen product that is itself a menu opens its own
// choice screen, three cells lower and to the right.

#include <optional>
#include <vector>

#include "service/lines/linha_detalhe.h"
#include "tabledb/dictionary/site.h"

class Lista;
class ListaDetalhe;
struct Mesa;

// `menus_open` holds the menus whose choice screens are open above this one; it is as it was on
// return. None on Cancel, or for an unknown menu, one without valid rows, or a top-level menu that
// is not a normal or series product.
std::optional<LinhaDetalhe> ChoosePromotionProducts(int menu_code, int employee_code,
                                                    const Mesa& table, double quantity,
                                                    std::vector<int>& menus_open,
                                                    const AreaRow& area);

// Chooses the menu's products and appends its line to the request's lines, and to the widget when
// there is one. The request is left as it was when nothing was chosen.
std::optional<LinhaDetalhe> AddPromotionMenuToRequest(int menu_code, int employee_code,
                                                      ListaDetalhe& lines, Lista* widget,
                                                      const Mesa& table, double quantity);
