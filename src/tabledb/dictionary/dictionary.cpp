#include "tabledb/dictionary/dictionary.h"

#include <array>

#include "core/format.h"

#include "tabledb/config_keys.h"
#include "tabledb/dictionary/campaigns.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/devices.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/planning.h"
#include "tabledb/dictionary/printing.h"
#include "tabledb/dictionary/sensors.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/open_tables.h"

std::span<tabela* const> DictionaryTables() {
  // Naming every table here also brings each topic into the program, so that none is missing
  // from the list of open tables.
  static const auto tables = std::to_array<tabela*>({
      &gtrlsc01,         &gtrltprm,     &fdocheader,     &fdocdetail,    &fdocfooter,
      &fdochash,         &subdetail,    &subdocdetail,   &auxdocheader,  &auxdocmov,
      &refundedquantity, &gtrldlyc,     &gtrldata,       &gtrlcaix,      &gtrlses,
      &cashiertransport, &cashier,      &session,        &paymentmethod, &mobilepaytrans,
      &offlineloyalty,   &gtrlmemp,     &gtrlaccs,       &gtrlmcli,      &fiscaldata,
      &gtrlmart,         &gtrlmfam,     &unit,           &productpart,   &explodedproductpart,
      &gtrlprom,         &gtrlexcl,     &productbarcode, &gtrltpag,      &gtrltaut,
      &gtrlmarm,         &gtrltzar,     &gtrldiar,       &gtrltloc,      &localsetting,
      &gtrltmap,         &gtrltpoints,  &gtrlhapy,       &gtrlrsv,       &gtrltali,
      &cardseries,       &gtrltpos,     &gtrlttec,       &gtrltzon,      &gtrltcdc,
      &gtrldlvr,         &gtrltrct,     &doccounter,     &gtrltclk,      &gtrltwan,
      &message,          &comempcode,   &gtrllsdc,       &gtrllscp,      &fechofin,
      &fdocstatus,       &fcbalance,    &fps_dat,        &ccontas_dat,   &iva_dat,
      &gtrlenv,          &gtrlenvo,     &gtrlbev,        &uidcount,      &prodproduct,
      &prodchain,        &prodresusage, &prodresource,   &prodgroup,     &prodevents,
      &sensor,           &sensorarea,   &arealimit,      &measure,       &ticket,
      &tickettx,         &gtrlruas,     &fdocorder,      &gtrltres,
  });
  return tables;
}

bool RegisterTableDictionary() {
  // Naming the tables links every topic into the program, so that each table is open.
  static_cast<void>(DictionaryTables());
  return OpenDictionaryTables();
}

std::string ArchivedTableName(const tabela& table, DayNumber day, int store) {
  const char letter = table.info().archive_letter;
  if (letter == 0) return {};
  return Format("files.export.%c%s0_%03d", letter, DateToYymmdd(day), store);
}
