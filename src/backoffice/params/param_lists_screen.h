#pragma once

// The parameter rows of a type as the items of a list.

#include <string_view>

class Lista;

// Refills the list with the rows of the type that are not deleted, by description, each with the
// item code 16 x its code + `offset`, and selects again the item that was selected.
void FillParamList(Lista& list, std::string_view type, int offset = 15);
// The client discount groups that are not deferred, by description, with the item code 16 x code
// + 15.
void FillClientDiscountGroups(Lista& list);
