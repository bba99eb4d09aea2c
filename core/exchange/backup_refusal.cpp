/*
 * Turns a BackupFault into the refusal's message: "backupRefused " followed by the fault as
 * single-line JSON.
 */
#include "exchange/backup_refusal.h"

#include <nlohmann/json.hpp>

namespace tallyvane {
namespace {

std::string describe(const BackupFault& fault) {
    nlohmann::ordered_json j{{"table", fault.table}, {"row", fault.row}};
    // The id member is left out when unknown; ordered_json keeps the members in the order they are
    // added here.
    if (fault.id) j["id"] = *fault.id;
    j["field"] = fault.field;
    j["reason"] = fault.reason;
    j["detail"] = fault.detail;
    return "backupRefused " + j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

BackupRefusal::BackupRefusal(const BackupFault& fault) : Error(describe(fault)) {}

}  // namespace tallyvane
