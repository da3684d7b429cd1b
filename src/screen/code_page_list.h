#pragma once

// The list of code pages that device settings offer.

#include <string_view>

class Lista;

// "ascii" and every known page, with `selected` chosen, else "ascii".
void FillCodePageList(Lista& list, std::string_view selected);
