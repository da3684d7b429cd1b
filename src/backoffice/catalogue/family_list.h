#pragma once

class Lista;

enum class DeletedFamilies { kLeftOut = 0, kShown = 1, kAsConfigured = -1 };

// Refills the list with every family in code order, keeping the selected item: a family by its
// short name and its sub-families indented under it, each with its code. Deleted families are
// left out unless shown, and then in the grey of deleted entries; kAsConfigured asks GSFANU.
void FillFamilyList(Lista& list, DeletedFamilies deleted);
