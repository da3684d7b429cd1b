#pragma once

// Who runs the site, as its documents and reports name it. Read from the settings file at start.

#include <string>

class Ini;

struct CompanyData {
  std::string name;             // NOME, the first line of coupons and displays.
  std::string legal_name;       // DESSOC
  std::string address;          // MORADA
  std::string town;             // LOCALIDADE
  std::string postal_code;      // CODIGOPOSTAL
  std::string country;          // PAIS
  std::string telephone;        // TELEFONE
  std::string fax;              // FAX
  std::string registry_office;  // CONSERVATORIA
  std::string registry_number;  // NREGISTO
  std::string share_capital;    // CAPITALSOCIAL
  std::string taxpayer_number;  // NCONTRIBUINTE
  std::string store_code;       // STORECODE, the site's code for the accounting program.

  bool operator==(const CompanyData&) const = default;
};

extern CompanyData Company;

// Each text is cut to the length that documents leave it; an absent one is empty.
CompanyData ReadCompanyData(const Ini& settings);
// Sets Company from ProgramSettings.
void LoadCompanyData();
