#pragma once

class Lista;

// Adds the sub-families that are not deleted, by their short names, each with its code.
void FillSubFamilyList(Lista& list);
