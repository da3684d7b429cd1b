// The coupon that a money movement prints, and the drawers that it opens.

#include "core/clock.h"
#include "core/company.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::uint32_t kDrawerKind = 0x07010000;
constexpr std::uint8_t kOpenDrawerMessage = 1;

// The printer of the cashier on the cashier side, the receiving one first.
int CouponPrinter(const CashierMovement& movement) {
  int cashier_code = 0;
  if (movement.debt_entity_type == CashierEntity::kCashier) {
    cashier_code = movement.debt_entity_number;
  } else if (movement.credit_entity_type == CashierEntity::kCashier) {
    cashier_code = movement.credit_entity_number;
  } else {
    return GetSystemPrinter();
  }
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  if (!definition) return GetSystemPrinter();
  return definition->impr;
}

}  // namespace

void PrintMovementCoupon(const CashierMovement& movement, std::string_view title) {
  const PaperLanguage paper;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCentredLine(Company.name);
  job.AddCentredLine(TranslateText(title));
  job.AddDoubleCentredLine(TranslateText(MovementCouponName(movement)));
  const HmsTime now = GetNowSplit().time;
  job.AddLine(TranslateText("Doc.N %d Day %s Hour %02d:%02d\aLEN 40", movement.doc_number,
                            DateToText(GetLogicDate()), now.hour, now.minute));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddLine(TranslateText(
      "from: %s", FormatEntityName(movement.credit_entity_type, movement.credit_entity_number)));
  job.AddLine(TranslateText(
      "to  : %s", FormatEntityName(movement.debt_entity_type, movement.debt_entity_number)));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddDoubleCentredLine(FormatMoney(movement.cashier_value));
  job.AddCentredLine(Format("(%s)", paymentmethod.RowOrEmpty(movement.pay_method).name));
  job.AddCentredLine(movement.description);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCentred(TranslateText("Ass. __________________________________"));
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(CouponPrinter(movement), nullptr);
}

bool OpenDrawerWithAudit(int cashier_code, int drawer, int employee, bool automatic) {
  const CashierDefinition definition = gtrlcaix.RowOrEmpty(cashier_code);
  if (drawer == -1) {
    if (definition.auto_ == 0) return false;
    drawer = definition.gaveta;
  }
  const std::uint32_t device = kDrawerKind + static_cast<std::uint32_t>(drawer);
  const DriverInfo* info = FindDeviceInfo(device);
  const std::string drawer_name = info != nullptr ? info->GetText("NAME") : std::string();
  LogLine(LogClass::kControl, 2,
          Format("[AUTO] DRAWER_OPEN, emp_code:%d, cx_code:%d, dr_code:%d, automatic:%d [DESC] "
                 "%s, %s:%s, %s:%s, %s:%s, %s:%s",
                 employee, cashier_code, drawer, automatic ? 1 : 0,
                 TranslateText("Drawer open\acontrol data"),
                 TranslateText("employee name\acontrol data"),
                 gtrlmemp.RowOrEmpty(employee).internal_name,
                 TranslateText("cashier name\acontrol data"), definition.dscr,
                 TranslateText("drawer name\acontrol data"), drawer_name,
                 TranslateText("automatic\acontrol data"),
                 TranslateText(automatic ? "justified" : "not justified")));
  const std::uint8_t message[] = {kOpenDrawerMessage};
  return SendDeviceMessage(device, message);
}
