// The quote's expenses the user ticked, carried into the target document's expense rows.
#include "details/DettagliEvasione.h"

#include "company/ContestoAzienda.h"
#include "headers/RigheSpesa.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"

namespace {

// The columns a new expense row takes from the quote's expense. CassaPrev too: without it a
// pension-fund row would reach the footer as an ordinary expense.
constexpr const char16_t* kCampiSpesa[] = {u"Spesa",      u"Iva",        u"Percentuale",
                                           u"Importo",    u"ImportoMax", u"ImportoMin",
                                           u"SoggRitAcc", u"CassaPrev"};

}  // namespace

// The counter starts from the value returned here. EvadeSpese adds one before each new row, so the
// first row written gets this value plus one.
int32_t DettagliEvasione::CercaUltRigaSpese(scEvaPrev& e, int32_t plNumRif) {
    const PreventivoInCorso& s = Preventivo(e);
    Passo(e, QStringLiteral("Ricerca ultima Riga Spese"));
    // Shared with the charge rows of the header phase, which number in the same table.
    return ProssimaRigaSpesa(Azienda(e), s.msTabSpese, e.oiAnno, plNumRif);
}

// Numbering uses the target header's NumRif. pbEsci is checked before every expense, and once it
// is set the remaining expenses are left unwritten.
void DettagliEvasione::EvadeSpese(scEvaPrev& e, bool& pbEsci) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    GestRecordset& doc = RsSpese();
    const BaseDati& db = Azienda(e).db;
    Passo(e, QStringLiteral("Evasione spese"));
    const int32_t numRif = recs.LeggiCampo(s.msKeyTesDoc, u"NumRif").intero();
    try {
        const QString utente = UtenteRun(Azienda(e));
        // Only the expenses this user ticked (Selez "S") for the quote's year and NumRif are
        // selected, in quote row order. Spese is left-joined, so an expense code missing from
        // Spese comes back with Null Spese columns.
        msKeySpesePre = recs.ApriRs(
            db, msKeySpesePre,
            QStringLiteral("Select PreVenEvaSpese.Selez, PreVenSpese.*, Spese.*") +
                QStringLiteral(" from PreVenEvaSpese left join PreVenSpese") +
                QStringLiteral(" on PreVenEvaSpese.Anno = PreVenSpese.Anno") +
                QStringLiteral(" and PreVenEvaSpese.NumRif = PreVenSpese.NumRif") +
                QStringLiteral(" and PreVenEvaSpese.Riga = PreVenSpese.Riga") +
                QStringLiteral(" left join Spese on PreVenSpese.Spesa = Spese.Spesa") +
                QStringLiteral(" Where PreVenSpese.Anno = ") +
                Lett(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.Anno"), kTipoIntero) +
                QStringLiteral(" AND PreVenSpese.NumRif = ") +
                Lett(recs.LeggiCampo(s.msKeyPre, u"PreVenTest.NumRif"), kTipoLungo) +
                QStringLiteral(" AND PreVenEvaSpese.Utente = ") + Lett(utente, kTipoTesto) +
                QStringLiteral(" AND PreVenEvaSpese.Selez = ") +
                Lett(QStringLiteral("S"), kTipoTesto) +
                QStringLiteral(" Order by PreVenSpese.Riga"),
            false, kRsSoloLettura);
        if (!recs.NessunRecord(msKeySpesePre)) {
            recs.MuoviPrimo(msKeySpesePre);
            // Read once, and only when there is at least one expense, so every new row of this run
            // takes the next number in turn.
            int32_t riga = CercaUltRigaSpese(e, numRif);
            Passo(e, QStringLiteral("Evasione spese: Creazione spese fattura"));
            for (; !recs.Eof(msKeySpesePre) && !pbEsci; recs.MuoviSucc(msKeySpesePre)) {
                const QString spesa = recs.LeggiCampo(msKeySpesePre, u"PreVenSpese.Spesa").testo();
                bool nuova = false;
                bool somma = false;
                // Only invoices judge each expense by its Spese.TipoEvasione. Every other kind of
                // document always adds a new row.
                if (Uguale(e.osDocEvaTipo, "F")) {
                    // Without its code the expense cannot be judged for an invoice: none of it
                    // is written. Other documents copy it as it stands.
                    if (recs.ValoreCampo(msKeySpesePre, u"Spese.Spesa").isVuotoONull()) {
                        AggiungiErrore(e, 0,
                                       QStringLiteral("Spesa \"%1\" del preventivo non trovata "
                                                      "nella tabella Spese: non riportata nel "
                                                      "documento")
                                           .arg(spesa));
                        // The for step still moves to the next expense, so one missing code skips
                        // just that expense.
                        continue;
                    }
                    const int16_t tipo =
                        recs.LeggiCampo(msKeySpesePre, u"Spese.TipoEvasione").intero16();
                    // Kind 2 always adds a row. Kinds 1 and 3 look for a target row with the same
                    // expense code: 1 adds one only when none exists, and 3 adds its amount to an
                    // existing one. Any other kind writes nothing.
                    if (tipo == 2) {
                        nuova = true;
                    } else if (tipo == 1 || tipo == 3) {
                        EsisteRigaSpesa(Azienda(e), msKeySpeseDoc, s.msTabSpese, e.oiAnno, numRif,
                                        QString(), spesa);
                        nuova = doc.NessunRecord(msKeySpeseDoc);
                        somma = !nuova && tipo == 3;
                    }
                } else {
                    nuova = true;
                }
                if (nuova) {
                    // Where 0=1 opens an empty updatable recordset that serves only to append the
                    // new row. It is reopened for each new row.
                    msKeySpeseDoc = doc.ApriRs(db, msKeySpeseDoc,
                                               QStringLiteral("Select * from ") + s.msTabSpese +
                                                   QStringLiteral(" Where 0=1"),
                                               false, kRsModificabile);
                    // Checked before the increment, so the number can never wrap past INT32_MAX.
                    if (riga == INT32_MAX) {
                        SollevaErrore(ErrOverflow, QStringLiteral("EvadeSpese"));
                    }
                    ++riga;
                    doc.Aggiungi(msKeySpeseDoc);
                    doc.ScriviCampo(msKeySpeseDoc, u"Anno", e.oiAnno);
                    doc.ScriviCampo(msKeySpeseDoc, u"NumRif", numRif);
                    doc.ScriviCampo(msKeySpeseDoc, u"Riga", riga);
                    for (const char16_t* campo : kCampiSpesa) {
                        doc.ScriviCampo(
                            msKeySpeseDoc, campo,
                            recs.ValoreCampo(msKeySpesePre, QStringLiteral("PreVenSpese.") +
                                                                QString::fromUtf16(campo)));
                    }
                    doc.Aggiorna(msKeySpeseDoc);
                } else if (somma) {
                    // Adds the quote's amount to the target row found above. For example, an
                    // existing 10 plus a quote expense of 5 is stored as 15.
                    doc.Modifica(msKeySpeseDoc);
                    doc.ScriviCampo(
                        msKeySpeseDoc, u"Importo",
                        doc.LeggiCampo(msKeySpeseDoc, u"Importo").valuta() +
                            recs.LeggiCampo(msKeySpesePre, u"PreVenSpese.Importo").valuta());
                    doc.Aggiorna(msKeySpeseDoc);
                }
            }
        }
    } catch (...) {
        // Both recordsets are closed on failure as well, and the error is then passed on.
        ChiudiSpese(e);
        throw;
    }
    ChiudiSpese(e);
}

// Each close has its own try, so a failure closing the quote's recordset does not leave the target
// one open. Close errors are dropped.
void DettagliEvasione::ChiudiSpese(scEvaPrev& e) {
    for (auto [set, chiave] : {std::pair{&Recs(e), &msKeySpesePre}, {&RsSpese(), &msKeySpeseDoc}}) {
        try {
            set->ChiudiRs(*chiave);
        } catch (...) {
        }
    }
}
