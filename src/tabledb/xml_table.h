#pragma once

// The XML table document's single rows and its partner signature; the whole tables are
// tabela::ExportXml and tabela::ImportXml.

#include <string>
#include <string_view>

#include "tabledb/tabela.h"

class SMLnode;

// Stores each child's text into the field of its name; children that name no field are skipped.
void XmlToRow(const tabela& table, const SMLnode& element, Record& record);

// The row whose key fields hold the children of `key_data`, in key order, written into `element`
// as RowToXml does; false, and the element untouched, when there is none.
bool FindRowAsXml(const tabela& table, const SMLnode& key_data, SMLnode& element);

// The settings key of the phrase that the program and its partners sign with. While it is empty
// no signed document is accepted.
inline constexpr std::string_view kPartnerSigningPhraseKey = "PartnerSigningPhrase";

// The partner's key: the MD5, in lowercase hex, of the phrase, "~", the partner and "~", the
// validity. Empty when there is no phrase or partner and validity are longer than 27 together.
std::string PartnerSignatureKey(std::string_view partner_id, std::string_view valid_thru);
