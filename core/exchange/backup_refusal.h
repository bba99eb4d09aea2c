#pragma once
// Why a restore refused a backup, precisely enough for the user to find the
// value in the file: the table, the row, the field and what is wrong with it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "error.h"

namespace tallyvane {

struct BackupFault {
    std::string table;
    std::size_t row = 0;                // 1-based place in the table's array; 0 when only the id is known
    std::optional<std::int64_t> id;     // the row's id, when it has one
    std::string field;
    // notNumber, notPositive, notInteger, outOfRange, notText, missing, notDate, notAllowed,
    // notPicture, noSuchRow, otherCompany, linesDisagree, paymentsDisagree,
    // duplicate or refused.
    std::string reason;
    std::string detail;                 // what the reason refers to: a range, the allowed values, the expected value
};

// Thrown with the text "backupRefused " followed by the fault as a JSON
// object, which the interface turns into a sentence in the user's language.
class BackupRefusal : public Error {
public:
    explicit BackupRefusal(const BackupFault& fault);
};

}  // namespace tallyvane
