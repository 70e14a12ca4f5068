#pragma once

#include <QString>
#include <cstdint>

class GestRecordset;
struct ContestoAzienda;

// The row work of the charge rows (headers/AggSpeBan.h): the expense rows of a document in
// the expense table named (FatSpese, DdtSpese, OrdVenSpese; key Anno, NumRif, Riga). Every
// recordset lives in the module's one set, RsSpese(); the source key names there a read of
// the payment terms joined to their expense ("Spese.*" columns). None of them handles its own
// errors: a failure reaches the entry operation.

// The module's set of recordsets, created on first use.
GestRecordset& RsSpese();

// Opens, changeable, the first row of the document with that expense code and returns its key
// in psChiave; an empty code stands for "Spese.Spesa" of the source recordset.
void EsisteRigaSpesa(const ContestoAzienda& az, QString& psChiave, const QString& psTabella,
                     int16_t piAnno, int32_t plNumRif, const QString& psChiaveOrig,
                     QString psSpesa);
// The last Riga of the document (0 when it has no expense row).
int32_t ProssimaRigaSpesa(const ContestoAzienda& az, const QString& psTabella, int16_t piAnno,
                          int32_t plNumRif);
// Appends the source's expense after the document's last row: through the recordset the key
// names, or (empty key) a new empty changeable one whose key comes back in psChiave.
void InsRigaSpesa(const ContestoAzienda& az, QString& psChiave, const QString& psTabella,
                  int16_t piAnno, int32_t plNumRif, const QString& psChiaveOrig, int16_t piNumScad,
                  const QString& psMoneta, const QString& psIva);
// Writes Iva, Percentuale, Importo (per due date times piNumScad), ImportoMax and ImportoMin
// into the row being added or edited under psChiave; a document in lire takes the lire
// amounts. A blank psIva leaves the expense's own VAT code.
void CopiaCampiSpesa(const ContestoAzienda& az, const QString& psChiave,
                     const QString& psChiaveOrig, int16_t piNumScad, const QString& psMoneta,
                     const QString& psIva);
