/*
 * Fills one operation table with every group's operations by calling each group's registration
 * function once, in a fixed order.
 */
#include "api/groups.h"
#include "api/operation_table.h"

namespace tallyvane {

void registerCoreOperations(OperationTable& table) {
    registerPlatformOperations(table);
    registerSettingsOperations(table);
    registerDesignOperations(table);
    registerInvoiceOperations(table);
    registerPaymentOperations(table);
    registerProposalOperations(table);
    registerReportOperations(table);
    registerFileOperations(table);
    registerPartiesOperations(table);
    registerExchangeOperations(table);
}

}  // namespace tallyvane
