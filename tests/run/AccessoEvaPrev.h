#pragma once
// What the engine's tests reach of its private state: the run log, the step caption, the
// level setting, and the quote selection the row queries stand on.

#include "AziendaPreventivi.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/ui/IndicatoreAvanz.h"

#include <algorithm>

struct AccessoEvaPrev {
    static void AggiungiErrore(scEvaPrev& e, int32_t numero, const QString& testo) {
        e.AggiungiErrore(numero, testo);
    }
    static void ImpostaPasso(scEvaPrev& e, const QString& passo) { e.msPasso = passo; }
    static void ImpostaGesTaglie(scEvaPrev& e, const QString& valore) { e.msGesTaglie = valore; }
    static GestRecordset& Recs(scEvaPrev& e) { return e.Recs(); }
    static StatoEvaPrev& Stato(scEvaPrev& e) { return e; }
    static IndicatoreAvanz& Avanz(scEvaPrev& e) { return e.Avanz(); }
    // The state a quote starts from, and its return after a rollback, as the pipeline has them.
    static StatoEvaPrev StatoSenzaLock(scEvaPrev& e) { return e.StatoSenzaLock(); }
    static void DopoAnnullo(scEvaPrev& e, const StatoEvaPrev& salvato) { e.DopoAnnullo(salvato); }
    // Opens the selection of one quote, as the run does, and stands on it.
    static void SuPreventivo(scEvaPrev& e, int anno, int numRif) {
        e.msKeyPre = e.Recs().ApriRs(e.Azienda().db, e.msKeyPre,
                                     e.PrepSqlSelPre(false, static_cast<int16_t>(anno), numRif));
    }
};

// The keys of the quotes a selection on the database returns, in order.
inline std::vector<ChiavePrev> ChiaviSelezione(const BaseDati& db, const QString& sql) {
    GestRecordset rs;
    const QString k = rs.ApriRs(db, QString(), sql, false, kRsSoloLettura);
    std::vector<ChiavePrev> chiavi;
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        chiavi.emplace_back(rs.LeggiCampo(k, u"PreVenTest.Anno").intero(),
                            rs.LeggiCampo(k, u"PreVenTest.NumRif").intero());
    }
    rs.ChiudiRs(k);
    return chiavi;
}

inline std::vector<ChiavePrev> Ordinate(std::vector<ChiavePrev> chiavi) {
    std::sort(chiavi.begin(), chiavi.end());
    return chiavi;
}
