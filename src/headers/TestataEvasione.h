#pragma once

#include "run/ServiziEvasione.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class GestRecordset;
class scEvaPrev;

// What the first stage settles for the rest of the phase.
struct ValoriTestata {
    double cambio = 0;  // rate of the quote's currency
    QString lingua;     // the quote's language
    bool nuova = false;
    int32_t numRif = 0;  // NumRif of the target header
};

// The header phase of a normal run: for the quote the selection stands on, the target header
// it joins or the one it creates (numbered, locked, filled from the quote, the customer, the
// document types and the host parameters), its notes, its registration among the run's
// documents in progress (DocDaElab) and, for a new invoice, its charge rows. The header stays
// open under msKeyTesDoc for the rows.
//
// Everything runs inside the quote's transaction (see run/ServiziEvasione.h): a failure logs
// and sets pbEsci, and the engine rolls the quote back, so no header, lock or DocDaElab row of
// a failed quote is left. A document in use asks "Riprova"/"Esci" through RiprovaDopoAnnullo.
class TestataEvasione : public ServizioTestata {
public:
    EsitoTestata EvadoPreTest(scEvaPrev& e, bool& pbEsci) override;
    // A header this quote created and gave no row is removed again, with its expense rows,
    // its DocDaElab row and its lock: a quote with nothing left to deliver leaves no document.
    bool DopoDettagli(scEvaPrev& e, int16_t piRigheCreate, bool& pbEsci) override;

private:
    // The phase's steps, in order; those that return false logged why and end the quote.
    // 1. Currency, rate and language of the quote.
    static ValoriTestata LeggiCambioELingua(scEvaPrev& e, PreventivoInCorso& s,
                                            GestRecordset& recs);
    // 2. An open header to join (grouping "S" or "C"), or none: v.nuova.
    static void CercaTestataDaUnire(const scEvaPrev& e, PreventivoInCorso& s, GestRecordset& recs,
                                    ValoriTestata& v);
    // 3. The new header stored with its number, or the joined one's number: v.numRif.
    bool CreaONumeraTestata(scEvaPrev& e, PreventivoInCorso& s, GestRecordset& recs,
                            ValoriTestata& v);
    // 4. The header's lock: the one this run holds, or a new one.
    static bool BloccaTestata(scEvaPrev& e, PreventivoInCorso& s, GestRecordset& recs,
                              const ValoriTestata& v);
    // 5. Edit mode; the fields of a new header, the re-sets of a joined one.
    static void ScriviCampiTestata(const scEvaPrev& e, const PreventivoInCorso& s,
                                   GestRecordset& recs, const ValoriTestata& v);
    // 6. Notes and the intent-declaration note of an invoice; the document type's sign.
    static QString ScriviNoteEDichIntenti(scEvaPrev& e, const PreventivoInCorso& s,
                                          GestRecordset& recs, const ValoriTestata& v);
    // 7. Storage, and registration among the run's documents in progress once a run.
    static void SalvaERegistraTestata(const scEvaPrev& e, const PreventivoInCorso& s,
                                      GestRecordset& recs, const ValoriTestata& v);
    // 8. Bank charge and stamp duty of a new invoice; their failures are logged only.
    static void AggiungiSpeseNuovaFattura(scEvaPrev& e, const PreventivoInCorso& s,
                                          GestRecordset& recs, const ValoriTestata& v,
                                          const QString& segno);

    // Of the quote being converted: the header it created (0: none, or joined).
    int16_t m_annoNuova = 0;
    int32_t m_numNuova = 0;
};

// ---- The stages, one group a file; each works on the engine's state and recordsets ----

// The rate of the quote's currency: its own for the lira, the euro and member currencies,
// otherwise the run's (raises 9 when the run holds none for it).
double CambioPreventivo(const scEvaPrev& e, const PreventivoInCorso& s, GestRecordset& recs);

// The search for an open header the quote may join (TestataRicerca.cpp).
QString PrepSqlRicercaTestata(const scEvaPrev& e, const PreventivoInCorso& s, GestRecordset& recs,
                              double cambio, const QString& lingua);

// Columns of the document type with that code, as texts ("" without a row).
QStringList LeggiFattDocumento(const ContestoAzienda& az, const QString& codice,
                               const QStringList& colonne);

// The fields of a new header, and the re-sets of a joined one (TestataValori.cpp). The header
// row is in edit mode under msKeyTesDoc.
void ScriviValoriTestata(const scEvaPrev& e, const PreventivoInCorso& s, GestRecordset& recs,
                         double cambio);
void ReimpostaTestataUnita(const PreventivoInCorso& s, GestRecordset& recs);

// Fixed notes, free note, payment note (TestataNote.cpp). psSegno receives the document
// type's sign, for the charge rows.
void ScriviNoteTestata(const scEvaPrev& e, const PreventivoInCorso& s, GestRecordset& recs,
                       bool nuova, QString& psSegno);
