#pragma once

// The functions of the program that an access level may or may not use, and the tree in which
// the access control screen shows them.

#include <span>
#include <string_view>

// A mode's option is its number times 100.
enum class AccessOption : int {
  kTableMap = 100,
  kTableTotals = 101,
  kReservations = 102,
  kReservationEdition = 103,
  kBlacklist = 104,
  kPlugins = 200,
  kRemoteNetworks = 201,
  kDeleteRemoteMessages = 202,
  kSendRemoteMessages = 203,
  kRequests = 300,
  kToCurrentAccount = 301,
  kTransfers = 302,
  kChooseClient = 303,
  kOrder = 304,
  kDistribute = 305,
  kDeliver = 306,
  kOthersSelfRequests = 307,
  kCancelLines = 308,
  kRequestWithSubtotalPrinted = 309,
  kOtherEmployeesTables = 310,
  kMakeRequests = 311,
  kDeleteRequests = 312,
  kDeleteWithSubtotalPrinted = 313,
  kCloseTables = 314,
  kCloseOnRadioTerminal = 315,
  kPrintSubtotals = 316,
  kPrintReceipts = 317,
  kMakeDiscounts = 318,
  kSelfConsumption = 319,
  kOverCreditLimit = 320,
  kRequestWithDrawerOpen = 321,
  kTransferWithSubtotalPrinted = 322,
  kCloseBeforeSubtotal = 323,
  kFiles = 400,
  kFastPages = 401,
  kTableData = 402,
  kEmployees = 403,
  kClients = 404,
  kProducts = 405,
  kFamilies = 406,
  kStorage = 407,
  kViewRegisters = 408,
  kProductsInAutomatic = 409,
  kPrintDuplicate = 410,
  kCancelDocuments = 411,
  kPrintRecords = 412,
  kHappyHour = 413,
  kExclusions = 414,
  kPromotions = 415,
  kShowRecordDetail = 416,
  kEditRecordEmployees = 417,
  kEditRecordPayMethod = 418,
  kDailies = 419,
  kEditPoints = 420,
  kProductionPlanning = 421,
  kProductionPlanningConfiguration = 422,
  kCardSeries = 423,
  kCashier = 500,
  kOpenCashier = 501,
  kOpenSessionAnyone = 502,
  kCurrentAccountPayment = 503,
  kHandlingFunds = 504,
  kLoan = 505,
  kShopping = 506,
  kWithdrawal = 507,
  kBond = 508,
  kProductTransfer = 509,
  kShiftTransfer = 510,
  kCloseSessionAnyone = 511,
  kCloseCashier = 512,
  kCloseDay = 513,
  kReportAnyClockIn = 514,
  kReportCashier = 515,
  kReportShift = 516,
  kReportDaily = 517,
  kVisualizeStatistics = 518,
  kOpenSessionSelf = 519,
  kCloseSessionSelf = 520,
  kReportSelfClockIn = 521,
  kReports = 522,
  kTimeClock = 523,
  kReportShortcuts = 524,
  kTimeClockNeedsBiometry = 525,
  kTimeClockRegistersAnyone = 526,
  kSuperviseSafebagWithdrawals = 527,
  kReportPreviousDays = 528,
  kChangeReopenedQuantities = 529,
  kCreateCreditNotes = 530,
  kSystem = 600,
  kReceiver = 601,
  kReprintDocuments = 602,
  kSetClock = 603,
  kToolbar = 700,
  kTill = 701,
  kConsoleSwitch = 702,
  kMessageInterface = 704,
  kSendMessages = 705,
  kSendMessagesToPrinters = 706,
  kReceiveMessages = 707,
};

inline constexpr int kModeOptionStep = 100;

// The option of a mode of the main loop, 1 to 7.
constexpr AccessOption ModeAccessOption(int mode) {
  return static_cast<AccessOption>(mode * kModeOptionStep);
}

struct AccessOptionEntry {
  int depth = 0;  // 0 for the modes and the toolbar; deeper rows stand under the row above.
  AccessOption option{};
  std::string_view text;  // A translation key.
};

// The 99 rows in the order of the tree.
std::span<const AccessOptionEntry> AccessOptionTable();
