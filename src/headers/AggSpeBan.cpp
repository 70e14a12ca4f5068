// The bank-charge and stamp-duty rows of a document: two twins that differ only in the
// customer flag, the charge kind and the value that must not be 0.
#include "headers/AggSpeBan.h"

#include "company/AiutoUtilPrg.h"
#include "company/ContestoAzienda.h"
#include "headers/RigheSpesa.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <exception>

namespace {

// What makes one twin differ from the other; both run through the same SpesaApplicabile and
// AggSpesa.
struct Gemello {
    const char16_t* flagCliente;    // column of PianoConti: the customer pays this charge
    const char16_t* tipoAddebito;   // Spese.TipoAddebito of the charge
    const char16_t* valoreNonZero;  // what the expense must charge
};

// The column names are spliced into the SQL and read back by name, so each must exist in its
// table.
constexpr Gemello kBancarie{u"SpeseBan", u"R", u"Spese.Importo"};
constexpr Gemello kBolli{u"Bolli", u"T", u"Spese.Percentuale"};

// The lira and the euro count as one currency; an empty code is neither.
bool LiraOEuro(const ContestoAzienda& az, const QString& moneta) {
    // A document in the lira and an expense in the euro count as the same currency; an unset lira
    // or euro code matches nothing.
    return !moneta.isEmpty() && ((!az.gsCodLira.isEmpty() && Uguale(moneta, az.gsCodLira)) ||
                                 (!az.gsCodEuro.isEmpty() && Uguale(moneta, az.gsCodEuro)));
}

// One side (previous or new) of a document.
struct Lato {
    // References only: a Lato must not outlive the strings it is built from; the entry functions
    // build both sides from their own arguments for the length of the call.
    const QString& segno;
    const QString& conto;
    const QString& pagamento;
    const QString& moneta;
};

// Whether the side's charge applies. The reads it opens are left under their keys (the
// payment's, joined to its expense, is the source of the row); piNumScad gets the number of
// due dates.
bool SpesaApplicabile(const ContestoAzienda& az, const Gemello& g, const Lato& lato,
                      QString& chiaveConto, QString& chiavePag, int16_t& piNumScad) {
    // The shared set of the charge code; each read is kept under its key so the caller can go on
    // reading the payment row and close it later.
    GestRecordset& rs = RsSpese();
    // A side with no sign, or the sign "-", never carries the charge.
    if (lato.segno.isEmpty() || lato.segno == u"-") {
        return false;
    }
    if (lato.conto.isEmpty()) {
        return false;
    }
    QString gruppo, mastro, conto;
    SeparaConto(lato.conto, gruppo, mastro, conto);
    chiaveConto = rs.ApriRs(
        az.db, chiaveConto,
        QStringLiteral("Select PianoConti.") + QString::fromUtf16(g.flagCliente) +
            QStringLiteral(" from PianoConti where Gruppo = ") +
            UtilDbase::FormattaSql(gruppo, kTipoTesto) + QStringLiteral(" and Mastro = ") +
            UtilDbase::FormattaSql(mastro, kTipoTesto) + QStringLiteral(" and Conto = ") +
            UtilDbase::FormattaSql(conto, kTipoTesto),
        false, kRsSoloLettura);
    // The charge applies only when the account exists and its customer flag reads "S".
    if (rs.NessunRecord(chiaveConto) ||
        !Uguale(rs.LeggiCampo(chiaveConto, g.flagCliente).testo(), u"S")) {
        return false;
    }
    if (lato.pagamento.isEmpty()) {
        return false;
    }
    chiavePag = rs.ApriRs(az.db, chiavePag,
                          QStringLiteral("Select Pagamenti.*,Spese.* from Pagamenti left join "
                                         "Spese on Pagamenti.Spesa = Spese.Spesa where "
                                         "Pagamento = ") +
                              UtilDbase::FormattaSql(lato.pagamento, kTipoTesto),
                          false, kRsSoloLettura);
    // With the left join a payment without an expense still returns a row, but with an empty
    // Spese.Spesa.
    if (rs.NessunRecord(chiavePag) || UtilDbase::Vuoto(rs.LeggiCampo(chiavePag, u"Spese.Spesa"))) {
        return false;
    }
    if (!Uguale(rs.LeggiCampo(chiavePag, u"Spese.TipoAddebito").testo(),
                QStringView(g.tipoAddebito))) {
        return false;
    }
    const int16_t numScad = rs.LeggiCampo(chiavePag, u"Pagamenti.NumScad").intero16();
    // No due dates, or a zero amount (bank) or percentage (stamps), means nothing to charge.
    if (numScad == 0 || rs.LeggiCampo(chiavePag, g.valoreNonZero).numero() == 0) {
        return false;
    }
    const QString monetaSpesa = rs.LeggiCampo(chiavePag, u"Spese.Moneta").testo();
    // An empty document currency never matches; otherwise the expense currency must be the same,
    // or both must be lira/euro.
    if (lato.moneta.isEmpty() || !(Uguale(lato.moneta, monetaSpesa) ||
                                   (LiraOEuro(az, lato.moneta) && LiraOEuro(az, monetaSpesa)))) {
        return false;
    }
    // piNumScad is written only when the charge applies.
    piNumScad = numScad;
    return true;
}

int32_t AggSpesa(const ContestoAzienda& az, const Gemello& g, const QString& psTabella,
                 int16_t piAnno, int32_t plNumRif, const Lato& prima, const Lato& dopo,
                 const QString& psIva, int32_t& plNumErr, QString& psDescErr) {
    plNumErr = 0;
    psDescErr.clear();
    GestRecordset& rs = RsSpese();
    QString chiaveRiga, contoPrima, contoDopo, pagPrima, pagDopo;
    try {
        int16_t scadPrima = 0, scadDopo = 0;
        // Both sides are checked before anything is written; the keys they open are closed at the
        // end.
        const bool applicaPrima = SpesaApplicabile(az, g, prima, contoPrima, pagPrima, scadPrima);
        const bool applicaDopo = SpesaApplicabile(az, g, dopo, contoDopo, pagDopo, scadDopo);
        bool rigaVecchia = false;
        // The old row is looked up only if the previous side carried the charge, and by the
        // previous payment.
        if (applicaPrima) {
            EsisteRigaSpesa(az, chiaveRiga, psTabella, piAnno, plNumRif, pagPrima, QString());
            rigaVecchia = !chiaveRiga.isEmpty() && !rs.NessunRecord(chiaveRiga);
        }
        // No old row means insert when the new side applies, else nothing; an old row is deleted
        // when the new side does not apply, updated in place when both payments point to the same
        // expense, or deleted and reinserted otherwise.
        if (!rigaVecchia) {
            if (applicaDopo) {
                InsRigaSpesa(az, chiaveRiga, psTabella, piAnno, plNumRif, pagDopo, scadDopo,
                             dopo.moneta, psIva);
            }
        } else if (!applicaDopo) {
            rs.Elimina(chiaveRiga);
        } else if (Uguale(rs.LeggiCampo(pagPrima, u"Spese.Spesa").testo(),
                          rs.LeggiCampo(pagDopo, u"Spese.Spesa").testo())) {
            rs.Modifica(chiaveRiga);
            CopiaCampiSpesa(az, chiaveRiga, pagDopo, scadDopo, dopo.moneta, psIva);
            rs.Aggiorna(chiaveRiga);
        } else {
            rs.Elimina(chiaveRiga);
            InsRigaSpesa(az, chiaveRiga, psTabella, piAnno, plNumRif, pagDopo, scadDopo,
                         dopo.moneta, psIva);
        }
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        // A failure never reads as "done", whatever raised it.
        plNumErr = errore.numero != 0 ? errore.numero : ErrDriver;
        psDescErr = errore.descrizione;
    }
    // Every key opened is closed, on success or failure; a close that throws a std::exception is
    // ignored, so the error returned stays the first one.
    for (const QString* chiave : {&chiaveRiga, &contoPrima, &contoDopo, &pagPrima, &pagDopo}) {
        if (!chiave->isEmpty()) {
            try {
                rs.ChiudiRs(*chiave);
            } catch (const std::exception&) {
                // Closing what is open cannot be helped further.
            }
        }
    }
    return plNumErr;
}

}  // namespace

// Bank charges: the kBancarie twin, with the two sides built from the paired arguments.
int32_t AggSpeseBancarie(const ContestoAzienda& az, const QString& psTabella, int16_t piAnno,
                         int32_t plNumRif, const QString& psSegnoPrima, const QString& psSegnoDopo,
                         const QString& psContoPrima, const QString& psContoDopo,
                         const QString& psPagPrima, const QString& psPagDopo,
                         const QString& psMonetaPrima, const QString& psMonetaDopo,
                         const QString& psIva, int32_t& plNumErr, QString& psDescErr) {
    return AggSpesa(az, kBancarie, psTabella, piAnno, plNumRif,
                    {psSegnoPrima, psContoPrima, psPagPrima, psMonetaPrima},
                    {psSegnoDopo, psContoDopo, psPagDopo, psMonetaDopo}, psIva, plNumErr,
                    psDescErr);
}

// Stamp duty: the same run with the kBolli twin.
int32_t AggSpeseBolli(const ContestoAzienda& az, const QString& psTabella, int16_t piAnno,
                      int32_t plNumRif, const QString& psSegnoPrima, const QString& psSegnoDopo,
                      const QString& psContoPrima, const QString& psContoDopo,
                      const QString& psPagPrima, const QString& psPagDopo,
                      const QString& psMonetaPrima, const QString& psMonetaDopo,
                      const QString& psIva, int32_t& plNumErr, QString& psDescErr) {
    return AggSpesa(az, kBolli, psTabella, piAnno, plNumRif,
                    {psSegnoPrima, psContoPrima, psPagPrima, psMonetaPrima},
                    {psSegnoDopo, psContoDopo, psPagDopo, psMonetaDopo}, psIva, plNumErr,
                    psDescErr);
}
