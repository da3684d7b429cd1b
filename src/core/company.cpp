#include "core/company.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "core/settings.h"

CompanyData Company;

namespace {

struct CompanyField {
  std::string CompanyData::*text;
  std::string_view key;
  std::size_t longest;
};

constexpr std::array<CompanyField, 13> kFields = {{
    {&CompanyData::name, "NOME", 40},
    {&CompanyData::legal_name, "DESSOC", 40},
    {&CompanyData::address, "MORADA", 40},
    {&CompanyData::town, "LOCALIDADE", 40},
    {&CompanyData::postal_code, "CODIGOPOSTAL", 20},
    {&CompanyData::country, "PAIS", 20},
    {&CompanyData::telephone, "TELEFONE", 20},
    {&CompanyData::fax, "FAX", 20},
    {&CompanyData::registry_office, "CONSERVATORIA", 25},
    {&CompanyData::registry_number, "NREGISTO", 20},
    {&CompanyData::share_capital, "CAPITALSOCIAL", 20},
    {&CompanyData::taxpayer_number, "NCONTRIBUINTE", 20},
    {&CompanyData::store_code, "STORECODE", 10},
}};

}  // namespace

CompanyData ReadCompanyData(const Ini& settings) {
  CompanyData company;
  for (const CompanyField& field : kFields) {
    company.*field.text = settings.GetString(field.key).substr(0, field.longest);
  }
  return company;
}

void LoadCompanyData() { Company = ReadCompanyData(ProgramSettings); }
