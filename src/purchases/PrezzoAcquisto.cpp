// The unit purchase price of an article: the supplier's data, the yearly costs, a promotion
// of the price list, or the price list itself.
#include "purchases/scCreaAcq.h"

#include "company/AiutoUtilPrg.h"
#include "company/CalcoliIva.h"
#include "company/ContestoAzienda.h"
#include "company/ConversioneValute.h"
#include "company/Listini.h"
#include "company/Livelli.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/ErroreCorrente.h"

namespace {

// A prices-include-VAT flag left empty means the prices do not include it.
QString FlagIvato(const QString& psFlag) {
    // Only an empty flag becomes "N"; "S" or any other non-empty value passes through unchanged.
    // This lets an unset document or list flag compare equal to the "N" assumed for supplier data
    // and costs in the VAT step.
    return psFlag.isEmpty() ? QStringLiteral("N") : psFlag;
}

}  // namespace

// Tries sources in a fixed order. With Mag.GesArtFor set, a "U" request for an intestatario of
// type "2" reads that supplier's ArticoliFor row. If no usable row is found, "M" and "U" read the
// year's ArticoliCosti. Any other request with a listino reads an active promotion, falling back
// to the latest price list row. The price is then brought in line with the document's VAT flag.
// When nothing matches, the result is 0.
double scCreaAcq::CercaListinoDettAcq(
    QString psQualeImporto, QString psIntTipo, QString psIntest, int16_t piAnno, QString psArticolo,
    QString psListino, QString psListIvato, QString psPrzIvato, QString psDataReg, QString psMoneta,
    int16_t piNumDecMonGes, double pdFatConv, QString psUM, double pdPercIva, QString& psSconto,
    QString& psModSconto, QString& psPrezzoSconto, const std::optional<Variant>& pvFlagLivLis,
    const std::optional<Variant>& pvLiv1, const std::optional<Variant>& pvLiv2) {
    // Every value stored in prezzo goes through this, so the price always has piNumDecMonGes
    // decimals of the document currency.
    const auto arrotonda = [&](double v) {
        return UtilDbase::Arrotonda(v, u"A", 1, -piNumDecMonGes);
    };
    double prezzo = 0;
    // "M" is returned as the discount mode whenever no promotion or price list row sets one, which
    // includes the supplier and cost paths.
    QString modoSconto = QStringLiteral("M");
    QString scontoListino;
    // Supplier data and costs count as net of VAT; only the price list path replaces this with
    // psListIvato.
    QString ivatoFonte = QStringLiteral("N");
    bool trovato = false;
    QString prefisso;
    // Cleared before anything can fail, so a caller never keeps a supplier discount from an
    // earlier call.
    psPrezzoSconto.clear();
    try {
        const ContestoAzienda& azienda = Azienda();
        const BaseDati& db = azienda.db;
        GestRecordset rs;
        QString chiave;
        const bool gesArtFor =
            Uguale(Azienda().Host().LeggiParametro(QStringLiteral("Mag.GesArtFor")).testo(),
                   QStringLiteral("S"));
        // Without a level flag, both levels are pinned to kLivelloVuoto, so only rows of articles
        // without levels match.
        const QString livelli =
            pvFlagLivLis ? PrepSqlLivelli(azienda, UtilDbase::Intero(*pvFlagLivLis, true, true),
                                          pvLiv1, pvLiv2)
                         : QStringLiteral(" AND Livello1 = ") +
                               UtilDbase::FormattaSql(kLivelloVuoto, kTipoTesto) +
                               QStringLiteral(" AND Livello2 = ") +
                               UtilDbase::FormattaSql(kLivelloVuoto, kTipoTesto);
        const bool docLire = Uguale(psMoneta, azienda.gsCodLira);
        const bool docEuro = Uguale(psMoneta, azienda.gsCodEuro);

        // The supplier's own data, in the row's unit.
        if (gesArtFor && Uguale(psQualeImporto, QStringLiteral("U")) && psIntTipo == u"2") {
            // psIntest is split into the three parts of the supplier account, which key
            // ArticoliFor together with the article and levels.
            QString gruppo, mastro, conto;
            SeparaConto(psIntest, gruppo, mastro, conto);
            chiave = rs.ApriRs(db, {},
                               QStringLiteral("Select * from ArticoliFor Where Articolo = ") +
                                   UtilDbase::FormattaSql(psArticolo, kTipoTesto) + livelli +
                                   QStringLiteral(" AND GruppoFor = ") +
                                   UtilDbase::FormattaSql(gruppo, kTipoTesto) +
                                   QStringLiteral(" AND MastroFor = ") +
                                   UtilDbase::FormattaSql(mastro, kTipoTesto) +
                                   QStringLiteral(" AND ContoFor = ") +
                                   UtilDbase::FormattaSql(conto, kTipoTesto),
                               false, kRsSoloLettura);
            const QString um = rs.LeggiCampo(chiave, u"UltUM").testo();
            // The row is used only when its last unit UltUM is set and equal to psUM. Otherwise
            // trovato stays false and the costs or price list are tried instead.
            if (!rs.NessunRecord(chiave) && !um.isEmpty() && Uguale(um, psUM)) {
                trovato = true;
                const QString moneta = rs.LeggiCampo(chiave, u"Moneta").testo();
                const double prezzoAcq = rs.LeggiCampo(chiave, u"PrezzoAcq").numero();
                // A purchase price that rounds to zero at 8 decimals counts as missing, and
                // CostoUltimo is read in its place.
                const bool suPrezzo = UtilDbase::Arrotonda(prezzoAcq, u"A", 1, -8) != 0;
                const double importo =
                    suPrezzo ? prezzoAcq : rs.LeggiCampo(chiave, u"CostoUltimo").numero();
                // The amount is taken as it is in the same currency, or converted euro to lire or
                // lire to euro. Any other currency pair leaves prezzo at 0 while trovato is
                // already true, so no other source is consulted.
                bool daMoneta = true;
                if (!moneta.isEmpty() && Uguale(moneta, psMoneta)) {
                    prezzo = arrotonda(importo);
                } else if (Uguale(moneta, azienda.gsCodEuro) && docLire) {
                    prezzo = arrotonda(ConvEuroLire(azienda, importo, false, true));
                } else if (Uguale(moneta, azienda.gsCodLira) && docEuro) {
                    prezzo = arrotonda(ConvLireEuro(azienda, importo, false, true));
                } else {
                    daMoneta = false;
                }
                // The supplier discount goes back only with a real PrezzoAcq in a usable currency;
                // CostoUltimo never carries one.
                if (daMoneta && suPrezzo) {
                    psPrezzoSconto = rs.LeggiCampo(chiave, u"Sconto").testo();
                }
            }
        }

        if (!trovato) {
            if (Uguale(psQualeImporto, QStringLiteral("M")) ||
                Uguale(psQualeImporto, QStringLiteral("U"))) {
                // Costs are kept in lire and euro only.
                if (docLire || docEuro) {
                    chiave = rs.ApriRs(db, {},
                                       QStringLiteral("Select * from ArticoliCosti Where anno = ") +
                                           UtilDbase::FormattaSql(piAnno, kTipoIntero) +
                                           QStringLiteral(" AND Articolo = ") +
                                           UtilDbase::FormattaSql(psArticolo, kTipoTesto) + livelli,
                                       false, kRsSoloLettura);
                    if (!rs.NessunRecord(chiave)) {
                        const bool medio = Uguale(psQualeImporto, QStringLiteral("M"));
                        // Field choice: "M" on a lire document reads MedioPonderaleLire, while "U"
                        // on a euro document reads CostoUltimo.
                        const QString campo = (medio ? QStringLiteral("MedioPonderale")
                                                     : QStringLiteral("CostoUltimo")) +
                                              (docLire ? QStringLiteral("Lire") : QString());
                        // The cost is multiplied by pdFatConv to express it in the row's unit: a
                        // cost of 2.50 with factor 12 gives 30.00.
                        prezzo = arrotonda(rs.LeggiCampo(chiave, campo).numero() * pdFatConv);
                    }
                } else {
                    // Not an error, but a purchase row at price 0 should not pass unnoticed.
                    MsgErrCreaAcq(0, QStringLiteral("Articolo %1: costo non disponibile nella "
                                                    "moneta %2, prezzo di acquisto a zero")
                                         .arg(psArticolo, psMoneta));
                }
            } else if (!psListino.trimmed().isEmpty()) {
                // Only promotions whose period contains psDataReg qualify. PrimeRighe keeps a
                // single row, the one with the latest start.
                chiave = rs.ApriRs(
                    db, {},
                    db.DialettoDb().PrimeRighe(
                        QStringLiteral("Select * from ArtLisPromozioni Where Articolo = ") +
                            UtilDbase::FormattaSql(psArticolo, kTipoTesto) +
                            QStringLiteral(" AND Listino = ") +
                            UtilDbase::FormattaSql(psListino, kTipoTesto) + livelli +
                            QStringLiteral(" AND DataInizioProm <= ") +
                            UtilDbase::FormattaSql(psDataReg, kTipoData) +
                            QStringLiteral(" AND DataFineProm >= ") +
                            UtilDbase::FormattaSql(psDataReg, kTipoData) +
                            QStringLiteral(" ORDER BY DataInizioProm Desc"),
                        1),
                    false, kRsSoloLettura);
                if (!rs.NessunRecord(chiave)) {
                    // This prefix turns the price field read below into PromPrezzo or
                    // PromPrezzoLire.
                    prefisso = QStringLiteral("Prom");
                    // Shown by the engine once the quote has committed.
                    const QString avviso = TestoPromozione(rs, chiave);
                    if (!avviso.isEmpty()) {
                        osAvvisi << avviso;
                    }
                    // ScontoClie "S" gives mode "Q", and anything else gives "P". A promotion
                    // leaves the discount text empty.
                    modoSconto =
                        Uguale(rs.LeggiCampo(chiave, u"ScontoClie").testo(), QStringLiteral("S"))
                            ? QStringLiteral("Q")
                            : QStringLiteral("P");
                    scontoListino.clear();
                } else {
                    // Takes the latest ArtListini row already started by psDataReg. The LEFT JOIN
                    // brings the list header's mode and discount as aliased fallbacks.
                    chiave = rs.ApriRs(
                        db, {},
                        db.DialettoDb().PrimeRighe(
                            QStringLiteral("Select ArtListini.*, Listini.ScoSomSost AS "
                                           "LisScoSomSost, Listini.Sconto AS LisSconto from "
                                           "ArtListini LEFT JOIN Listini ON ArtListini.Listino "
                                           "= Listini.Listino Where Articolo = ") +
                                UtilDbase::FormattaSql(psArticolo, kTipoTesto) +
                                QStringLiteral(" AND ArtListini.Listino = ") +
                                UtilDbase::FormattaSql(psListino, kTipoTesto) + livelli +
                                QStringLiteral(" AND DataInizio <= ") +
                                UtilDbase::FormattaSql(psDataReg, kTipoData) +
                                QStringLiteral(" ORDER BY DataInizio Desc"),
                            1),
                        false, kRsSoloLettura);
                }
                if (!rs.NessunRecord(chiave)) {
                    const QString campo = prefisso + (docLire ? QStringLiteral("PrezzoLire")
                                                              : QStringLiteral("Prezzo"));
                    prezzo = arrotonda(rs.LeggiCampo(chiave, campo).numero());
                    if (prefisso.isEmpty()) {
                        // An article mode of "L" defers to the list header's LisScoSomSost.
                        modoSconto = rs.LeggiCampo(chiave, u"ArtListini.ScoSomSost").testo();
                        if (Uguale(modoSconto, QStringLiteral("L"))) {
                            modoSconto = rs.LeggiCampo(chiave, u"LisScoSomSost").testo();
                        }
                        const Variant sconto = rs.LeggiCampo(chiave, u"ArtListini.Sconto");
                        // An empty article discount falls back to the one of the list header.
                        scontoListino = UtilDbase::Vuoto(sconto)
                                            ? rs.LeggiCampo(chiave, u"LisSconto").testo()
                                            : sconto.testo();
                    }
                }
                // Set whenever a listino was named, whether or not a row was found.
                ivatoFonte = FlagIvato(psListIvato);
            }
        }

        const QString ivatoDoc = FlagIvato(psPrzIvato);
        // Conversion runs only when the flags differ. A document with VAT and a source without it
        // gets AggiungiIva at pdPercIva; the opposite case gets ScorporaIva. Both results are
        // rounded again.
        if (!Uguale(ivatoDoc, ivatoFonte)) {
            prezzo = Uguale(ivatoDoc, QStringLiteral("S"))
                         ? arrotonda(AggiungiIva(azienda, prezzo, pdPercIva, piNumDecMonGes,
                                                 QStringLiteral("A")))
                         : arrotonda(ScorporaIva(azienda, prezzo, pdPercIva, piNumDecMonGes));
        }
        rs.ChiudiRs(chiave);
    } catch (...) {
        // Inside the quote's transaction no box is shown: the error is a line of the log.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        // Logged rather than thrown. The function returns 0 and leaves psSconto and psModSconto as
        // they were before the call.
        MsgErrCreaAcq(errore.numero, errore.descrizione);
        return 0;
    }
    // The discount outputs are written only on the success path.
    psModSconto = modoSconto;
    psSconto = scontoListino;
    return prezzo;
}
