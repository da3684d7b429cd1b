#pragma once

class Lista;

enum class DeletedFamilies { kLeftOut = 0, kShown = 1, kAsConfigured = -1 };

// Refills the list with every family in code order, keeping the selected item: a family by its
// short name and its sub-families indented under it, each with its code. Deleted families are
// left out unless shown, and then in the grey of deleted entries; kAsConfigured asks GSFANU.
void FillFamilyList(Lista& list, DeletedFamilies deleted);

// Adds the families (codes in hundreds) that are not deleted, by short name, each with the item
// code 16 x its code + `offset`, and sorts the list by text.
void FillTopFamilyList(Lista& list, int offset);

// Whether the code is a sub-family whose family has no row.
bool FamilyCodeChecks(int family_code);
// Whether the code is a family that still has a sub-family that is not deleted.
bool HasLiveSubFamilies(int family_code);
