#pragma once

// Production macros: zero-price products that stand, on the production ticket, for the group of
// lines that follow them. Registration marks those lines with the macro's number in their
// `operation`; production puts the group back after the macro line.

class ListaDetalhe;

// Each line of `lines`, and after a macro line the clones of the group lines that carry its
// number, into `expanded`. Nothing changes where no macro is configured.
void ExpandMacros(ListaDetalhe& expanded, const ListaDetalhe& lines,
                  const ListaDetalhe& group_lines);
