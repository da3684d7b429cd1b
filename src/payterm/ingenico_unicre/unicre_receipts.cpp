#include "payterm/ingenico_unicre/unicre_receipts.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/card_number.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

constexpr std::string_view kMargin = "        ";
constexpr int kColumns = 24;

void Left(PrintJob& job, std::string_view text) {
  job.AddLine(std::string(kMargin) + std::string(text));
}

void Right(PrintJob& job, std::string_view text) {
  job.AddLine(Format("%s%*.*s", kMargin, kColumns, kColumns, text));
}

void Centre(PrintJob& job, std::string_view text, int columns = kColumns) {
  text = text.substr(0, static_cast<std::size_t>(columns));
  const int before = (columns - static_cast<int>(text.size())) / 2;
  job.AddLine(Format("%s%*s%s", kMargin, before, "", text));
}

void Feed(PrintJob& job) { job.AddCode(PrintJobCode::kLineFeed); }

double Amount(std::string_view cents) { return static_cast<double>(ParseInt64(cents)) / 100; }

// "ddmmyyhhmmss" as "dd/mm/yy hh:mm:ss GMT".
std::string DateTime(std::string_view digits) {
  const auto pairs = [&](std::size_t at, char separator) {
    std::string joined;
    for (std::size_t n = 0; n < 3; ++n) {
      if (n > 0) joined += separator;
      joined += SibsField(digits, {at + 2 * n, 2});
    }
    return joined;
  };
  return Format("%8.8s %8.8s GMT", pairs(0, '/'), pairs(6, ':'));
}

// A field of the reply as a text, cut at its first zero byte and trimmed.
std::string Text(std::string_view reply, std::size_t at, std::size_t length) {
  std::string_view field = SibsField(reply, {at, length});
  return StrTrim(field.substr(0, field.find('\0')));
}

void Emphasised(PrintJob& job, std::string_view line) {
  job.AddCode(PrintJobCode::kEmphasis);
  Left(job, line);
  job.AddCode(PrintJobCode::kEmphasisOff);
}

constexpr std::string_view kAmountLine = "            %12.2f";

}  // namespace

PrintJob UnicrePurchaseReceipt(const UnicrePurchase& p) {
  const bool dcc = p.dcc == 1;
  const bool rate = dcc && p.HasDccRate();
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  Centre(job, p.merchantName);
  Centre(job, p.addressInformation);
  Feed(job);
  Centre(job, "COMPRA");
  Feed(job);
  Left(job, Format("ID COMERCIANTE:%09d", ParseInt(p.merchantId)));
  Left(job, Format("ID TERMINAL:%08d", ParseInt(p.terminalId)));
  Feed(job);
  Centre(job, DateTime(p.dateTime));
  Feed(job);
  Centre(job, MaskCardNumber(p.cardNumber));
  if (p.commandCode == "P155") Centre(job, p.aidName);
  Centre(job, p.issuerName);
  Centre(job, p.cardholderName);
  Left(job, Format("VALIDADE: %02d/%02d", p.cardExpiredDate / 100, p.cardExpiredDate % 100));
  if (dcc) {
    Feed(job);
    Left(job, "RETRIEVAL ID:");
    Right(job, Format("%18s", p.retrievalId));
    Left(job, "REFERENCE NO:");
    Right(job, Format("%14s", p.referenceNo));
    Feed(job);
  }
  Feed(job);
  Left(job, Format("AUDIT NO:         %6s", p.auditNumber));
  Left(job, Format("REF NO:     %12s", p.referenceNumber));
  Left(job, Format(Format("%16s: %%6s", TranslateText("NUM. AUTHORIZATION\aTPA")),
                   p.authorizationNumber));
  if (p.commandCode == "P155") {
    Feed(job);
    Left(job, Format("TVR: %10s", p.tvr));
    Left(job, Format("TC: %16s", p.tc));
  }
  if (dcc) {
    Feed(job);
    Left(job, "Valor LOCAL:");
    Left(job, Format("EUR        %12.2f", Amount(p.localAmount)));
    if (rate) {
      Left(job, "Taxa de CAMBIO");
      Left(job, Format("%3.3d %3s=%6.2fEUR", p.exchangeRateUnit, p.exchangeRateForeignCurrency,
                       p.exchangeRateInverted / 100.0));
      Left(job,
           Format(Format("%8s   %%12.2f", TranslateText("COMMISSION\aTPA")), Amount(p.commision)));
      Left(job, Format("MARK-UP : %2.2f%%", p.markup / 100.0));
    }
  }
  if (p.tip == 1) {
    Feed(job);
    Left(job, "Valor Grat.:");
    if (rate) {
      Right(job, Format("%3s     %12.2f", p.exchangeRateForeignCurrency,
                        Amount(p.tipAmountInForeignCurrency)));
    }
    Right(job, Format("EUR     %12.2f", Amount(p.tipAmountInLocalCurrency)));
    Right(job, "---------------");
    Feed(job);
  }
  Left(job, Format("TOTAL      %12.2f", Amount(p.totalAmount)));
  if (rate) {
    Feed(job);
    Left(job, TranslateText("TOTAL Trans.Currency"));
    Right(job, Format("%3s     %12.2f", p.exchangeRateForeignCurrency,
                      Amount(p.totalTransactionsCurrency)));
  }
  if (rate || dcc || !StrIsBlank(p.signatureLine)) {
    Feed(job);
    Left(job, "Assinatura");
    Left(job, "x_______________________");
  }
  if (dcc) {
    Feed(job);
    for (const std::string& line : SplitLines(p.dccdisclaimer)) Left(job, line);
  }
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}

PrintJob UnicreReconciliationReport(std::string_view reply) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  Feed(job);
  Centre(job, "*  *  *", 40);
  Feed(job);
  Centre(job, Text(reply, 29, 24));
  Centre(job, Text(reply, 53, 24));
  Feed(job);
  Centre(job, "CONSULTA DE MOVIMENTOS");
  Feed(job);
  Left(job, Format("ID COMERCIANTE:%09d", ParseInt(Text(reply, 77, 15))));
  Left(job, Format("ID TERMINAL:%08d", ParseInt(Text(reply, 92, 15))));
  Centre(job, DateTime(Text(reply, 107, 12)));
  Left(job, Format("AUDIT NO:         %6s", Text(reply, 119, 6)));
  Left(job, Format("REF NO:     %12s", Text(reply, 125, 12)));
  Feed(job);
  Left(job, "------------------------");
  Left(job, Format("Moeda Reconc.:       %3s", Text(reply, 137, 3)));
  struct Group {
    std::string_view count_title;
    std::string_view amount_title;
    std::size_t at;
  };
  constexpr Group kGroups[] = {
      {"N.Payment Credit:\aTPA", "Amount Payment Credit:\aTPA", 140},
      {"N.Payment Debit:\aTPA", "Amount Payment Debit:\aTPA", 169},
      {"N.Refunds:\aTPA", "Amount Refunds:\aTPA", 198},
      {"N.Cancelamentos:", "Valor Cancelamentos:", 227},
  };
  for (const Group& group : kGroups) {
    Feed(job);
    Emphasised(job, TranslateText(group.count_title));
    Left(job, Format("                   %5s", Text(reply, group.at, 5)));
    Emphasised(job, TranslateText(group.amount_title));
    Left(job, Format(kAmountLine, Amount(Text(reply, group.at + 5, 12))));
    Emphasised(job, "Valor TSC:");
    Left(job, Format(kAmountLine, Amount(Text(reply, group.at + 17, 12))));
  }
  Feed(job);
  constexpr std::pair<std::string_view, std::size_t> kTotals[] = {
      {"Valor Total:", 256}, {"Total TSC:", 268}, {"Valor a Creditar:", 280}};
  for (const auto& [title, at] : kTotals) {
    Emphasised(job, title);
    job.AddCode(PrintJobCode::kEmphasis);
    Left(job, Format(kAmountLine, Amount(Text(reply, at, 12))));
    job.AddCode(PrintJobCode::kEmphasisOff);
  }
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}

PrintJob UnicreLastReceipt(std::string_view reply) {
  constexpr std::size_t kTextAt = 107;
  constexpr char kEsc = 0x1b;
  std::string text(reply.size() > kTextAt ? reply.substr(kTextAt) : std::string_view());
  std::ranges::replace(text, '\r', '\n');
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (std::string line : SplitLines(text)) {
    const auto has = [&](char code) {
      return line.find(std::string{kEsc, code}) != std::string::npos;
    };
    const bool emphasis = has(0x1a);
    const bool centred = has(0x17);
    for (const char code : {'\x17', '\x19', '\x1a'}) {
      for (std::size_t at; (at = line.find(std::string{kEsc, code})) != std::string::npos;)
        line.erase(at, 2);
    }
    line = MaskCardNumbersInText(line);
    if (emphasis) job.AddCode(PrintJobCode::kEmphasis);
    if (centred) {
      Centre(job, line);
    } else {
      Left(job, line);
    }
    if (emphasis) job.AddCode(PrintJobCode::kEmphasisOff);
  }
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}

PrintJob UnicreRefundDocument() {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}
