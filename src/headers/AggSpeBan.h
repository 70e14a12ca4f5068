#pragma once

#include <QString>
#include <cstdint>

struct ContestoAzienda;

// The charge rows a document's payment terms impose and the stamp data of its electronic
// invoice, in the company database of az. The two entry operations compare the document's previous
// situation (sign, customer account "gruppo-mastro-conto", payment terms, currency) with its new
// one and keep, update, replace or remove the one expense row of the document that concerns them. A
// conversion run passes an empty previous situation for a new invoice, so each either appends
// its row or does nothing.
//
// Both return the error number (0 done); on failure plNumErr/psDescErr carry the number and
// the description, which the caller logs.
int32_t AggSpeseBancarie(const ContestoAzienda& az, const QString& psTabella, int16_t piAnno,
                         int32_t plNumRif, const QString& psSegnoPrima, const QString& psSegnoDopo,
                         const QString& psContoPrima, const QString& psContoDopo,
                         const QString& psPagPrima, const QString& psPagDopo,
                         const QString& psMonetaPrima, const QString& psMonetaDopo,
                         const QString& psIva, int32_t& plNumErr, QString& psDescErr);
int32_t AggSpeseBolli(const ContestoAzienda& az, const QString& psTabella, int16_t piAnno,
                      int32_t plNumRif, const QString& psSegnoPrima, const QString& psSegnoDopo,
                      const QString& psContoPrima, const QString& psContoDopo,
                      const QString& psPagPrima, const QString& psPagDopo,
                      const QString& psMonetaPrima, const QString& psMonetaDopo,
                      const QString& psIva, int32_t& plNumErr, QString& psDescErr);

// ---- Stamp data of the electronic invoice ----

// Writes into the invoice's FatTestFe row (added when missing) whether stamp duty applies:
// "SI" and the amount as a positive number when psBollo is "S" and the amount is not 0 at 8
// decimals, otherwise an empty FENumeroBollo and a Null FEImportoBollo. Returns the error
// number (0 done); on failure plNumErr/psDescErr carry the number and the description for the
// caller to log (nothing is shown) and the row is not written.
int32_t AggBolloFatTestFe(const ContestoAzienda& az, int16_t piAnno, int32_t plNumRif,
                          const QString& psBollo, double pdImporto, int32_t& plNumErr,
                          QString& psDescErr);
