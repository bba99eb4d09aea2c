/*
 * Declares one registration function per group of operations. Each adds its group's named
 * operations to an OperationTable, and registerCoreOperations calls them all, so only a forward
 * declaration of the table is needed.
 */
#pragma once
// One registration function per group of operations.
namespace tallyvane {

class OperationTable;

void registerPlatformOperations(OperationTable& table);
void registerSettingsOperations(OperationTable& table);
void registerDesignOperations(OperationTable& table);
void registerInvoiceOperations(OperationTable& table);
void registerPaymentOperations(OperationTable& table);
void registerProposalOperations(OperationTable& table);
void registerReportOperations(OperationTable& table);
void registerFileOperations(OperationTable& table);
void registerPartiesOperations(OperationTable& table);
void registerExchangeOperations(OperationTable& table);

}  // namespace tallyvane
