#pragma once

// How a delivery finds its client: by the phone the caller gives, then by name, address or code.

#include <string>
#include <string_view>
#include <vector>

#include "tabledb/dictionary/people.h"

// At most 63 characters, of "0123456789,/" only.
std::string KeepPhoneCharacters(std::string_view text);
// The numbers that a stored phone field stands for: one per comma-separated part (at most 32), and
// for "212345678/79" also 212345679. Empty parts stand for no number.
std::vector<std::string> StoredPhoneNumbers(std::string_view stored);
// Whether one of the stored numbers ends with the searched one, or is its ending.
bool PhoneNumbersMatch(std::string_view searched, std::string_view stored);

// Plain capitals, digits and single blanks, at most 63 characters.
std::string NormaliseSearchText(std::string_view text);
// Whether every word searched occurs in the stored text.
bool ClientTextMatches(std::string_view searched, std::string_view stored);

// The clients not deleted whose phone or fax matches, in table order.
std::vector<ClientRow> ClientsByPhone(std::string_view phone);

// What the search window looks for; a blank criterion takes every client.
struct ClientSearch {
  std::string phone;
  std::string name;
  std::string address;
  int code = 0;
};
// At most 101 clients, in table order.
std::vector<ClientRow> SearchClients(const ClientSearch& search);

// The address of the street form: the street, a comma, the door number, a blank and the floor, in
// 35 characters, the street cut to make room.
std::string StreetAddress(std::string_view street, int door, std::string_view floor);
