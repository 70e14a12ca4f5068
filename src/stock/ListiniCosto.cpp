/*
 * Writes an article's price into a price list from a new unit cost. AggArtListini opens a
 * savepoint on the caller's transaction and runs Aggiorna inside it. Aggiorna finds the list row
 * in force at the reference date or adds one, optionally raises the cost by the mark-ups in
 * psRicarichi, and adds VAT for VAT-inclusive lists. It then stores the euro and lire prices and,
 * for a new row, recomputes the list's end dates. Any exception from Aggiorna undoes only the
 * savepoint and becomes an error text or a message box, so AggArtListini itself returns normally.
 */
#include "stock/ListiniCosto.h"

#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"
#include "company/ConversioneValute.h"
#include "company/Listini.h"
#include "company/Sconti.h"
#include "frame/ConfrontaValori.h"
#include "frame/MsgCom.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

namespace {

// The origin attached to every error raised in this file.
const QString kOrigine = QStringLiteral("AggArtListini");

// A number the price needs: a Null is no number (invalid use of Null).
double NonNullo(const Variant& v, const char* campo) {
    // A Null raises ErrUsoNull naming the field; any other value is converted by
    // UtilDbase::Valore.
    if (v.isNull()) {
        throw Errore(ErrUsoNull, QStringLiteral("Valore mancante: ") + QLatin1String(campo),
                     kOrigine);
    }
    return UtilDbase::Valore(v);
}

// A host parameter that must be a number.
double NumeroParametro(const ContestoAzienda& az, const QString& nome) {
    // The text is trimmed before parsing; an empty or non-numeric parameter raises ErrTipo
    // carrying both the name and the text.
    const QString testo = az.Host().LeggiParametro(nome).testo().trimmed();
    const std::optional<double> n = LeggiNumero(testo);
    if (!n) {
        throw Errore(ErrTipo, QStringLiteral("Parametro %1 non numerico: %2").arg(nome, testo),
                     kOrigine);
    }
    return *n;
}

void Aggiorna(const ContestoAzienda& az, const QString& psArticolo, const QString& psLivello1,
              const QString& psLivello2, const QString& psListino, const Data& ptDataRif,
              double pdCosto, double pdCostoLire, const QString& psSconto,
              const QString& psScoSomSost, const QString& psRicarichi, const QString& psGruppo,
              const QString& psMastro, const QString& psConto) {
    GestRecordset recs;

    // 1-3. The row in force, or a new one.
    const QString k = recs.ApriRs(
        az.db, {},
        az.db.DialettoDb().PrimeRighe(
            QStringLiteral("Select ArtListini.* from ArtListini Where Articolo = ") +
                UtilDbase::FormattaSql(psArticolo) + QStringLiteral(" AND ArtListini.Listino = ") +
                UtilDbase::FormattaSql(psListino) + QStringLiteral(" AND Livello1 = ") +
                UtilDbase::FormattaSql(psLivello1) + QStringLiteral(" AND Livello2 = ") +
                UtilDbase::FormattaSql(psLivello2) + QStringLiteral(" AND DataInizio <= ") +
                UtilDbase::FormattaSql(ptDataRif.soloData()) +
                QStringLiteral(" ORDER BY DataInizio Desc"),
            1),
        false, kRsModificabile);
    // The query keeps only the newest row whose DataInizio is on or before the date part of
    // ptDataRif, so a row found is the one in force. No row means a new period starts.
    const bool nuova = recs.NessunRecord(k);
    // A new row starts at the reference date without its time, unless the host parameter selects
    // the fixed list date below.
    Data inizio = ptDataRif.soloData();
    if (nuova) {
        // Only "D", after trimming, switches to Mag.DataListino. A date that does not convert is
        // refused with ErrTipo before any row is added.
        if (Uguale(az.Host().LeggiParametro(QStringLiteral("Mag.QualeDataLis")).testo().trimmed(),
                   "D")) {
            const Variant d = UtilDbase::ConvertiData(
                az.Host().LeggiParametro(QStringLiteral("Mag.DataListino")), 7);
            if (d.isNull()) {
                throw Errore(ErrTipo, QStringLiteral("Data listino (Mag.DataListino) non valida"),
                             kOrigine);
            }
            inizio = d.data();
        }
        // Key fields are written only on a new row. An existing row keeps its key and its period,
        // and only its price fields are overwritten below.
        recs.Aggiungi(k);
        recs.ScriviCampo(k, u"Articolo", psArticolo);
        recs.ScriviCampo(k, u"Livello1", psLivello1);
        recs.ScriviCampo(k, u"Livello2", psLivello2);
        recs.ScriviCampo(k, u"Listino", psListino);
        recs.ScriviCampo(k, u"DataInizio", inizio);
    } else {
        recs.Modifica(k);
    }

    // 4-11. The price.
    double euro = pdCosto;
    // Without mark-ups the euro and lire costs are stored exactly as passed, each independently.
    double lire = pdCostoLire;
    // Mark-ups need the list's currency decimals, currency and VAT flag. A list with no match in
    // Listini joined to Monete leaves the costs unchanged.
    if (!psRicarichi.isEmpty()) {
        const QString kl = recs.ApriRs(
            az.db, {},
            QStringLiteral("SELECT Monete.NumDecGest, Monete.Moneta, Listini.Ivato FROM Listini "
                           "INNER JOIN Monete ON Listini.Moneta = Monete.Moneta Where "
                           "Listini.Listino = ") +
                UtilDbase::FormattaSql(psListino),
            false, kRsSoloLettura);
        if (!recs.NessunRecord(kl)) {
            // NumDecGest sets the rounding for every mark-up and for the VAT. A Null value raises.
            const int16_t decimali =
                static_cast<int16_t>(NonNullo(recs.ValoreCampo(kl, u"NumDecGest"), "NumDecGest"));
            const bool inLire = Uguale(recs.LeggiCampo(kl, u"Moneta").testo(), az.gsCodLira);
            const bool ivato = Uguale(recs.LeggiCampo(kl, u"Ivato").testo().trimmed(), "S");
            recs.ChiudiRs(kl);
            // Mark-ups are computed in the list's own currency, so a list in lire starts from the
            // lire cost and the other currency is derived only at the end.
            double base = inLire ? pdCostoLire : pdCosto;

            double maggior = 0;
            double aliquota = 0;
            // The article's Maggior and VAT rate are read only when something needs them: a
            // VAT-inclusive list or an "A" mark-up. An article with no matching row leaves both at
            // 0.
            if (ivato || psRicarichi.contains(u'A', Qt::CaseInsensitive)) {
                const QString ka = recs.ApriRs(
                    az.db, {},
                    QStringLiteral("SELECT Articoli.Maggior, TabIva.Aliquota FROM Articoli INNER "
                                   "JOIN TabIva ON Articoli.IvaVendite = TabIva.Iva Where "
                                   "Articolo = ") +
                        UtilDbase::FormattaSql(psArticolo),
                    false, kRsSoloLettura);
                if (!recs.NessunRecord(ka)) {
                    maggior = NonNullo(recs.ValoreCampo(ka, u"Maggior"), "Maggior");
                    aliquota = NonNullo(recs.ValoreCampo(ka, u"Aliquota"), "Aliquota");
                }
                recs.ChiudiRs(ka);
            }

            bool ricaricato = false;
            // The account's percentage is read at most once, on the first character other than
            // "A", and reused for every later one.
            std::optional<double> percConto;
            // Each character applies one mark-up to the running base, so several characters act
            // one after another on the already raised value.
            for (const QChar c : psRicarichi) {
                double perc = 0;
                if (c.toUpper() == u'A') {
                    perc = maggior;
                } else {
                    if (!percConto) {
                        const QString kc = recs.ApriRs(
                            az.db, {},
                            QStringLiteral("SELECT PianoConti.PercRicListClie From PianoConti "
                                           "WHERE PianoConti.Gruppo = ") +
                                UtilDbase::FormattaSql(psGruppo) +
                                QStringLiteral(" AND PianoConti.Mastro = ") +
                                UtilDbase::FormattaSql(psMastro) +
                                QStringLiteral(" AND PianoConti.Conto = ") +
                                UtilDbase::FormattaSql(psConto),
                            false, kRsSoloLettura);
                        // No account row counts as 0, which then falls back to the host parameter;
                        // a Null percentage raises.
                        percConto = recs.NessunRecord(kc)
                                        ? 0.0
                                        : NonNullo(recs.ValoreCampo(kc, u"PercRicListClie"),
                                                   "PercRicListClie");
                        recs.ChiudiRs(kc);
                    }
                    perc = *percConto;
                    // An exact zero, whether it comes from the account or from a missing account,
                    // takes Mag.PercRicListClie, which must be numeric.
                    if (perc == 0) {
                        perc = NumeroParametro(az, QStringLiteral("Mag.PercRicListClie"));
                    }
                }
                // A percentage counts as a real mark-up only when ConfrontaValori, with the
                // tolerance passed here, finds it different from zero.
                if (ConfrontaValori(perc, 0.0, -8) != 0) {
                    ricaricato = true;
                }
                base = ApplicaSconto(base, -perc, decimali, false);
            }
            // Only the single character "F" with an effectively zero percentage returns here. This
            // happens before any price field is written and before the periods are recomputed.
            if (Uguale(psRicarichi, "F") && !ricaricato) {
                return;  // nothing to set: the list keeps what it has
            }
            // VAT is added after all mark-ups, on the raised price, using the article's sales VAT
            // rate.
            if (ivato) {
                base = AggiungiIva(az, base, aliquota, decimali, QStringLiteral("A"));
            }
            // The other currency is converted from the final base, rounded to the company's
            // management decimals for that currency.
            if (inLire) {
                lire = base;
                euro = ConvLireEuro(az, base, true, true, az.giNumDecGestEuro);
            } else {
                euro = base;
                lire = ConvEuroLire(az, base, true, true, az.giNumDecGestLire);
            }
        } else {
            // For an unmatched list the recordset is closed, and the costs stay as passed.
            recs.ChiudiRs(kl);
        }
    }

    // 12-13. Stored; a new row's period and its neighbour's.
    recs.ScriviCampo(k, u"Prezzo", euro);
    recs.ScriviCampo(k, u"PrezzoLire", lire);
    recs.ScriviCampo(k, u"Sconto", psSconto);
    recs.ScriviCampo(k, u"ScoSomSost", psScoSomSost);
    // The row is stored before the periods are recomputed, so AggDataFineListini sees the new
    // start.
    recs.Aggiorna(k);
    recs.ChiudiRs(k);
    if (nuova) {
        // Only a new row changes the sequence of periods; an overwritten row keeps its dates. The
        // start date is passed as text.
        AggDataFineListini(az, psArticolo, psLivello1, psLivello2, psListino, inizio.testo());
    }
}

}  // namespace

void AggArtListini(const ContestoAzienda& az, const QString& psArticolo, const QString& psLivello1,
                   const QString& psLivello2, const QString& psListino, const Data& ptDataRif,
                   double pdCosto, double pdCostoLire, const QString& psSconto,
                   const QString& psScoSomSost, const QString& psRicarichi, const QString& psGruppo,
                   const QString& psMastro, const QString& psConto, QString* psErrore) {
    // The savepoint lives inside the caller's transaction. Conferma runs only after Aggiorna
    // returns, including the early return for "F".
    AmbitoTrans punto = az.db.PuntoSalvataggio();
    try {
        Aggiorna(az, psArticolo, psLivello1, psLivello2, psListino, ptDataRif, pdCosto, pdCostoLire,
                 psSconto, psScoSomSost, psRicarichi, psGruppo, psMastro, psConto);
        punto.Conferma();
    } catch (...) {
        const QString testo = TestoErrore(std::nullopt, std::nullopt, QString(),
                                          QStringLiteral("\nListino non aggiornato"));
        punto.AnnullaSilenzioso();
        // With psErrore the text is only stored and no box is shown, so a caller inside a
        // transaction can show it later. Without psErrore the error box opens at once.
        if (psErrore) {
            *psErrore = testo;
        } else {
            MsgErrfrm(std::nullopt, std::nullopt, QString(),
                      QStringLiteral("\nListino non aggiornato"));
        }
    }
}
