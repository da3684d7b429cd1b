#pragma once

// The windows that find or create the client of a delivery. Each gives a client's code, or 999999
// (kNoClient) when none was chosen.

#include <string>
#include <string_view>

class Lista;

// The pending caller-ID number, or the one typed in the "Phone" window; empty when cancelled.
std::string AskDeliveryPhone();
// Adds "name<tab>phone" for every client whose phone or fax matches, coded by the client's code.
void FillClientsByPhone(std::string_view phone, Lista& list);
// One client with the number is taken at once; several are listed. Without one, and unless the
// number came from the caller ID, the search by name is offered.
int SelectClientDialog(std::string_view text, bool select_only, bool caller_id);
int SearchClientDialog(bool select_only);
// The street form when the street table has rows, else the free-address form.
int NewClientForm(std::string_view phone);
int NewClientFreeAddressForm(std::string_view phone);
int NewClientStreetForm(std::string_view phone);
