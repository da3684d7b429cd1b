#pragma once

class Lista;

// The products that table events and other products add by themselves.
void ProductsInAutomaticScreen();

// The macros: an identifying product that makes the following request lines use another product.
void MacrosScreen();

// The lines of an owner key of the products in automatic: quantity, product, source table, price
// type and multiply factor, by product name. The list keeps its position.
void FillAutomaticProductsList(Lista& list, int owner);
