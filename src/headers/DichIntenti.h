#pragma once

#include "suite/values/Variant.h"

#include <QString>

class GestRecordset;
struct ContestoAzienda;

// The intent-declaration note of an invoice: the customer's declarations of intent quoted
// through a note template, or "NO" when there is nothing to quote.
//
// Template language. Everything that is not a marker is copied unchanged. Markers (found
// without regard to case):
//  - sections "§TAG§" ... "§/TAG§", kept without their markers or dropped with their content:
//    "M0" one declaration, "Mn" more than one (both resolved once on the whole template);
//    inside each row part, for each declaration, "M1" first, "MUL" last, "M2" second or
//    later, "M-UL" not the last (all four only with more than one declaration), and "Rif1",
//    "Rif2", "Rif3" by the declaration's RifComunicIntenti;
//  - row parts "§RigIni§" ... "§RigFin§", produced once per declaration; a template without
//    any is one single row part; a "§RigIni§" without a "§RigFin§" after it makes the rest
//    of the text, from the end of the previous row part, one row part (marker included);
//  - placeholders (exact case), replaced in each copy of a row part by the declaration's
//    values: "§Codice§", "§Descr§", "§ProtRicez§", "§AnnoRicAgEn§", "§DtRicAgEn§", "§NrRic§",
//    "§DtRic§", "§NrDich§", "§DtDich§", "§Importo§", "§DataDa§", "§DataA§". Whole numbers
//    are written with their digits only and a zero gives ""; dates as dd/mm/yyyy; the
//    amount in Italian format with the euro's decimals (az.giNumDecEuro); an empty column
//    gives "".
// A closing marker pairs with the first one that follows its opening marker; a closing
// marker with no opening marker before it, and an opening marker with no closing marker
// after it, stay in the text as they are. Positions are not limited in width.

// The text with every section of the tag resolved: kept without markers, or dropped.
QString TrattaSezioneTesto(const QString& testo, const QString& tag, bool tieni);

// The row part produced for every declaration of the recordset, in its order, concatenated.
// The recordset is read from its first row and left past its last; it is never written.
// A database error raises.
QString CompilaTestoDichIntenti(const ContestoAzienda& az, const QString& testoRiga,
                                GestRecordset& rs, const QString& chiave);

// The whole template filled for the declarations of the recordset (at least one).
QString CompilaModelloDichIntenti(const ContestoAzienda& az, const QString& modello,
                                  GestRecordset& rs, const QString& chiave);

// What PrepTestoDichIntenti gives back. On success numErr is 0 and testo is the note or "NO",
// never empty. On failure numErr is the program's error number, descrErr its text and testo
// is empty: the caller adds a run-log line with them (AggiungiErrore(numErr, descrErr)) and
// leaves the header's ElePdcDicIntenti as it was, so that no empty note is stored as if it
// were valid.
struct EsitoDichIntenti {
    QString testo;
    int numErr = 0;
    QString descrErr;

    bool Riuscito() const { return numErr == 0; }
};

// The error number of a note that came out empty (an empty template, or one whose sections
// all dropped out): the note has no value to store.
inline constexpr int kErrNotaDichIntentiVuota = 94;

// The intent-declaration note for the customer account gruppo/mastro/conto.
//  - dicIntentiCli: the account's DicIntenti: "§template§" is the customer's own template,
//    "£passage£" replaces the "£...£" passage of the template, other text is the
//    declaration in words (used only when the table has no declaration for the customer);
//  - chiaveModello: the key of the template in the personal settings section "Fatture";
//  - modelloRiserva: the template when that setting is empty ("" gives the standard one);
//  - codice: the declaration the document names, or 0 for every active one.
// Declarations come from PdcDicIntenti (none active: "NO"); without the table, or without
// rows for the account (with that code), from the account's own data in PianoConti. Reads
// the company database of az and never writes to it; every failure is returned.
EsitoDichIntenti PrepTestoDichIntenti(const ContestoAzienda& az, const QString& gruppo,
                                      const QString& mastro, const QString& conto,
                                      const QString& dicIntentiCli, const QString& chiaveModello,
                                      const QString& modelloRiserva, const Variant& codice);
