#pragma once
// What each column of a backup may hold, checked row by row as a restore
// reads the file: a value the program itself could never have stored is
// refused before it can break a later read, total or backup.
#include <cstddef>

#include "exchange/backup_reader.h"

namespace tallyvane {

// Checks every member of `row` (of table number `table`, at the 1-based
// place `position` in its array) against its column's rule, and turns a
// whole number given as a real into the integer an integer column stores.
// Fails with a BackupRefusal naming the first member at fault.
void checkBackupRow(std::size_t table, std::size_t position, BackupRow& row);

}  // namespace tallyvane
