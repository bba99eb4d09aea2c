#pragma once
// Replacing the whole database with a backup's rows, all or nothing.
#include "exchange/backup_reader.h"

namespace tallyvane {

class Database;

// The backup's exportedAt when it is a text. Fails with "invalid" when the
// document is not JSON, its app is not "tallyvane", its data is missing or
// not an object (an array passes, holding no tables), or a table member is
// not an array of objects; or with the file's read error.
std::optional<std::string> checkBackup(BackupInput& input);

// Deletes every row of every backup table and inserts the backup's rows, in
// one transaction: on any failure (an invalid document, a row the database
// refuses, a reference to a missing row) the database is left as it was and
// the failure's text is thrown. Ids are inserted as stored; columns a row
// lacks take their defaults; members that are not columns are ignored. A
// backup without companies gets the legacy company built from its settings.
void restoreBackup(Database& db, BackupInput& input);

// Company 1 from the settings keys of a backup made before companies
// existed; every customer, product and invoice without a company joins it,
// and it becomes the active company.
void createLegacyCompany(Database& db);

}  // namespace tallyvane
