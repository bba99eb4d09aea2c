#pragma once
// The rules between the rows of a restored backup, checked inside the
// restore's transaction before it is kept: every reference names a row of
// the same company, every document's figures are what its lines and
// payments give, and every stored status agrees with its payments.
namespace tallyvane {

class Database;

// Fails with a BackupRefusal naming the first row at fault by its id.
void checkRestoredRecords(Database& db);

}  // namespace tallyvane
