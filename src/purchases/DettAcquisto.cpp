// The purchase rows: one row of the open order per bought quote row, its size/colour level
// rows, the ordered stock progressives and the marks on the quote.
#include "company/ContestoAzienda.h"
#include "company/ConversioneValute.h"
#include "company/Monete.h"
#include "company/Sconti.h"
#include "details/ProgImpegni.h"
#include "purchases/scCreaAcq.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/db/Dialetto.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <cmath>
#include <limits>

namespace {

// A failure already in the log (a step with its own handler): the row is rolled back only.
struct GiaRegistrato {};

// nearbyint rounds in the current rounding mode (ties to even by default, so 2.5 gives 2); values
// beyond int32 throw an overflow Errore.
int32_t Lungo(const Variant& v) {
    const double d = std::nearbyint(v.numero());
    if (d > std::numeric_limits<int32_t>::max() || d < std::numeric_limits<int32_t>::min()) {
        throw Errore(ErrOverflow, QStringLiteral("Overflow"), QStringLiteral("scCreaAcq"));
    }
    return static_cast<int32_t>(d);
}

// The largest int32 throws instead of wrapping to a negative number.
int32_t Successivo(int32_t n) {
    if (n == std::numeric_limits<int32_t>::max()) {
        throw Errore(ErrOverflow, QStringLiteral("Overflow"), QStringLiteral("scCreaAcq"));
    }
    return n + 1;
}

// Only an exact zero divisor throws; a tiny one divides.
double Dividi(double a, double b) {
    if (b == 0) {
        throw Errore(ErrDivisioneZero, QStringLiteral("Divisione per zero"),
                     QStringLiteral("scCreaAcq"));
    }
    return a / b;
}

double ArrQta(const ContestoAzienda& az, double v) {
    // Rounded to the company's quantity decimals, giNumDecQta.
    return UtilDbase::Arrotonda(v, u"A", 1, -az.giNumDecQta);
}

}  // namespace

// Read from the current source row through CampoRiga; fatVen is taken as stored, even 0.
scCreaAcq::UnitaArticolo scCreaAcq::LeggiUnita() {
    UnitaArticolo u;
    u.articolo = CampoRiga(u"PreVenDett.Articolo").testo();
    u.umRiga = CampoRiga(u"PreVenDett.UM").testo();
    u.umAcq = CampoRiga(u"Articoli.ArtUMAcq").testo();
    u.umVen = CampoRiga(u"Articoli.ArtUMVen").testo();
    u.umBase = CampoRiga(u"Articoli.ArtUM").testo();
    // An article without a purchase factor buys in base units: everywhere on this road.
    const double fatAcq = CampoRiga(u"Articoli.FatConAcq").numero();
    // Example: a factor of 0 or below becomes 1, so every quantity divided by fatAcq is left
    // unchanged.
    u.fatAcq = fatAcq > 0 ? fatAcq : 1;
    u.fatVen = CampoRiga(u"Articoli.FatConVen").numero();
    return u;
}

double scCreaAcq::QtaInAcquisto(const UnitaArticolo& u, double pdAperta, double pdDisponibile,
                                double pdScortaMinima) const {
    // Mode 1 converts the row's open quantity into purchase units; modes 2 and 3 start from stock;
    // any other mode buys nothing.
    switch (oiCreAcq) {
        case 1:
            // Checked before the sales unit, so when base and sales units coincide this branch
            // wins. Example: 12 base units with fatAcq 6 gives 2.
            if (Uguale(u.umRiga, u.umBase)) {
                return ArrQta(Azienda(), Dividi(pdAperta, u.fatAcq));
            }
            if (Uguale(u.umRiga, u.umVen)) {
                // Example: 9 sales units, fatVen 2, fatAcq 6: 18 / 6 = 3 purchase units.
                return ArrQta(Azienda(), Dividi(pdAperta * u.fatVen, u.fatAcq));
            }
            // A row in any other unit is bought as written, unconverted.
            return pdAperta;
        case 2:
        case 3: {
            // The stock difference is in base units; the row is written in the purchase unit
            // with its factor, so it is converted the same way.
            const double base =
                oiCreAcq == 2 ? pdScortaMinima - pdDisponibile : std::fabs(pdDisponibile);
            return ArrQta(Azienda(), base / u.fatAcq);
        }
        default:
            return 0;
    }
}

// The price is kept as given; the amount uses the management decimals and is then rounded to
// miNumDec; lire and euro come from ConvertiValori with the head's exchange rate and the
// currency's operator.
scCreaAcq::ValoriRiga scCreaAcq::ValoriAcquisto(double pdPrezzo, double pdQta) {
    GestRecordset& rs = Rs();
    ValoriRiga v;
    v.prezzo = pdPrezzo;
    // The purchase rows carry no discount of their own (the supplier's price is net).
    const double sconto = CalcScontoEquivalente(QString(), nullptr, 0, 6);
    v.importo = UtilDbase::Arrotonda(
        CalcImportoRiga(pdPrezzo, pdQta, sconto, Azienda().gbArrUnitIntermedio, miNumDecGest), u"A",
        1, -miNumDec);
    QString operatore;
    LeggiMoneta(Azienda(), msMoneta, nullptr, nullptr, &operatore);
    Variant moneta;
    ConvertiValori(Azienda(), v.importo, rs.LeggiCampo(msKeyRsTesta, u"Cambio"), operatore,
                   Variant(msMoneta), v.lire, v.euro, moneta, true, true, true, std::nullopt,
                   std::nullopt, std::nullopt, false, false, QStringLiteral("E"),
                   QStringLiteral("E"), false);
    return v;
}

// Both calls pass the same listino, warehouse, VAT and unit; the level call adds the article's
// FlagLivLis and the two levels, so the price can be looked up per level.
double scCreaAcq::PrezzoAcquisto(const UnitaArticolo& u, bool pbLivello) {
    GestRecordset& rs = Rs();
    QString sconto, modo, prezzoSconto;
    const auto testa = [&](QStringView campo) {
        return rs.LeggiCampo(msKeyRsTesta, campo).testo();
    };
    const QString qualeImporto = rs.LeggiCampo(msKeyRsTabAcq, u"MagCausali.QualeImporto").testo();
    const QString data = Variant(mtDataAcq).testo();
    const double iva = CampoRiga(u"TabIva.Aliquota").numero();
    if (!pbLivello) {
        return CercaListinoDettAcq(qualeImporto, QStringLiteral("2"), testa(u"MagazzProv"),
                                   miAnnoAcq, u.articolo, testa(u"Listino"), msPrezziIvati,
                                   testa(u"PrezziIvati"), data, msMoneta, miNumDecGest, u.fatAcq,
                                   u.umAcq, iva, sconto, modo, prezzoSconto);
    }
    return CercaListinoDettAcq(qualeImporto, QStringLiteral("2"), testa(u"MagazzProv"), miAnnoAcq,
                               u.articolo, testa(u"Listino"), msPrezziIvati, testa(u"PrezziIvati"),
                               data, msMoneta, miNumDecGest, u.fatAcq, u.umAcq, iva, sconto, modo,
                               prezzoSconto, CampoRiga(u"Articoli.FlagLivLis"),
                               CampoRiga(u"PreVenLiv.Livello1"), CampoRiga(u"PreVenLiv.Livello2"));
}

void scCreaAcq::AggOrdinato(const QString& psArticolo, const QString& psLiv1, const QString& psLiv2,
                            double pdQtaBase, const ValoriRiga& pvValori) {
    GestRecordset& rs = Rs();
    // "where 1=2" opens an empty, updatable set under msKeyRsProg for AggProgImpegniRs to write
    // through; it is closed after each call.
    msKeyRsProg =
        rs.ApriRs(Azienda().db, msKeyRsProg, QStringLiteral("Select * from ArticoliProg where 1=2"),
                  false, kRsModificabile);
    // The same base quantity is passed as row, run and quantity, with nothing run before, no
    // reversal and ASaldo N, on the supplier side, in the head's destination warehouse; a missing
    // progressive is created.
    ArgProgImpegni a;
    a.pbStorno = false;
    a.piAnno = miAnnoAcq;
    a.psMagazzino = rs.LeggiCampo(msKeyRsTesta, u"MagazzDest").testo();
    a.psArticolo = psArticolo;
    a.psLivello1 = psLiv1;
    a.psLivello2 = psLiv2;
    a.pvQtaRiga = pdQtaBase;
    a.pvQtaEvasa = pdQtaBase;
    a.pvQtaEvasaPrec = 0;
    a.pvQta = pdQtaBase;
    a.pvValEuro = pvValori.euro;
    a.pvValLire = pvValori.lire;
    a.psASaldo = QStringLiteral("N");
    a.pbResiduo = false;
    a.psTipoIva = CampoRiga(u"TabIva.TipoIva").testo();
    a.pvAliquota = CampoRiga(u"TabIva.Aliquota");
    a.psPrezziIvati = msPrezziIvati;
    a.psArtMag = CampoRiga(u"Articoli.ArtMag").testo();
    a.psCarScar = rs.LeggiCampo(msKeyRsTabAcq, u"MagCausali.CarScar").testo();
    a.pbFornitore = true;
    a.pbCreaMancante = true;
    AggProgImpegniRs(Azienda(), a, rs, msKeyRsProg, true);
    rs.ChiudiRs(msKeyRsProg);
}

// Highest RigDet and highest RigLiv are looked up separately, each with its own top-1 query.
// Example: rows with RigDet 3 and RigLiv 7 lead ScriviRigaAcq to write 4 and 8; an empty order
// leaves both at 0.
void scCreaAcq::CercaUltRigDetLiv() {
    GestRecordset& rs = Rs();
    msPasso = QStringLiteral("Ricerca ultimo RigDet e RigLiv");
    // The first row by the order asked for: "top 1" in the engine's own words.
    const auto prima = [&](const char* ordine) {
        return Azienda().db.DialettoDb().PrimeRighe(
            QStringLiteral("Select * from ") + msTabDett + QStringLiteral(" where anno = ") +
                UtilDbase::FormattaSql(miAnnoAcq, kTipoIntero) + QStringLiteral(" AND NumRif = ") +
                UtilDbase::FormattaSql(mlNumRifAcq, kTipoLungo) + QStringLiteral(" order by ") +
                QLatin1String(ordine) + QStringLiteral(" DESC"),
            1);
    };
    msKeyRsUltRig = rs.ApriRs(Azienda().db, msKeyRsUltRig, prima("RigDet"), false, kRsSoloLettura);
    if (rs.NessunRecord(msKeyRsUltRig)) {
        mlRigDet = 0;
        mlRigLiv = 0;
    } else {
        mlRigDet = Lungo(rs.LeggiCampo(msKeyRsUltRig, u"RigDet"));
        rs.ChiudiRs(msKeyRsUltRig);
        msKeyRsUltRig =
            rs.ApriRs(Azienda().db, msKeyRsUltRig, prima("RigLiv"), false, kRsSoloLettura);
        mlRigLiv = Lungo(rs.LeggiCampo(msKeyRsUltRig, u"RigLiv"));
    }
    rs.ChiudiRs(msKeyRsUltRig);
}

// One source row becomes one purchase row, plus its level rows when sizes apply, inside one
// transaction scope; plRighe is 1 when it commits and 0 on failure. The quote row's FlagStato is
// written in the same scope, so both stand or fall together.
void scCreaAcq::CreaDettAcq(double pdDisponibile, double pdScortaMinima, int32_t& plRighe) {
    msPasso = QStringLiteral("Evasione dettagli");
    plRighe = 0;
    GestRecordset& rs = Rs();
    // One quote row is bought whole or not at all: a savepoint inside the quote's (or the
    // order's) transaction, a transaction of its own where none is open.
    AmbitoTrans riga;
    try {
        riga = Azienda().db.IniziaTrans();
        // An always-false condition: the sets are opened only to add rows.
        const QString vuoto = QStringLiteral(" Where 0=1");
        msKeyRsDett =
            rs.ApriRs(Azienda().db, msKeyRsDett,
                      QStringLiteral("Select * from ") + msTabDett + vuoto, false, kRsModificabile);
        const bool gesTaglie = Uguale(msGesTaglie, QStringLiteral("S"));
        if (gesTaglie) {
            msKeyRsLiv = rs.ApriRs(Azienda().db, msKeyRsLiv,
                                   QStringLiteral("Select * from ") + msTabLiv + vuoto, false,
                                   kRsModificabile);
        }
        msPasso = QStringLiteral("Creazione dettagli documento: Creazione dettaglio");
        const UnitaArticolo u = LeggiUnita();
        // Levels only when sizes are managed and the row carries a first level.
        const bool livelli = gesTaglie && !CampoRiga(u"PreVenLiv.Livello1").testo().isEmpty();

        double aperta = 0;
        double qta = 0;
        ValoriRiga valori;
        // The level path leaves these zero values on the parent row until CreaLivelliAcq writes
        // its totals.
        valori.lire = Variant(int16_t(0));
        valori.euro = Variant(int16_t(0));
        if (!livelli) {
            // Example: without manual selection, Qta 10 and QtaEvasa 3 give 7; with it, whatever
            // the user typed in QtaDaEva.
            aperta = obEvasManule ? CampoRiga(u"PreVenEvaDett.QtaDaEva").numero()
                                  : CampoRiga(u"PreVenDett.Qta").numero() -
                                        CampoRiga(u"PreVenDett.QtaEvasa").numero();
            qta = QtaInAcquisto(u, aperta, pdDisponibile, pdScortaMinima);
            valori = ValoriAcquisto(PrezzoAcquisto(u, false), qta);
        }

        msKeyRsPreDett = rs.ApriRs(
            Azienda().db, msKeyRsPreDett,
            // With its key: a changeable set writes through it.
            QStringLiteral("Select PreVenDett.Anno, PreVenDett.NumRif, PreVenDett.RigLiv,"
                           " PreVenDett.FlagStato from PreVenDett Where PreVenDett.Anno =") +
                UtilDbase::FormattaSql(CampoRiga(u"PreVenDett.Anno"), kTipoIntero) +
                QStringLiteral(" and PreVenDett.NumRif =") +
                UtilDbase::FormattaSql(CampoRiga(u"PreVenDett.NumRif"), kTipoLungo) +
                QStringLiteral(" and PreVenDett.RigLiv =") +
                UtilDbase::FormattaSql(CampoRiga(u"PreVenDett.RigLiv"), kTipoLungo),
            false, kRsModificabile);

        ScriviRigaAcq(u, aperta, qta, valori);
        ++plRighe;
        if (!livelli) {
            // Stock progressives are in base units: 3 purchase units with fatAcq 6 book 18.
            AggOrdinato(u.articolo, QString(), QString(), qta * u.fatAcq, valori);
        }
        rs.Modifica(msKeyRsPreDett);
        // "B" while the levels are still to be written; CreaLivelliAcq replaces it once they are
        // done.
        rs.ScriviCampo(msKeyRsPreDett, u"FlagStato",
                       livelli ? QStringLiteral("B") : SegnoAcquistata());
        rs.Aggiorna(msKeyRsPreDett);

        if (livelli) {
            CreaLivelliAcq(u, pdScortaMinima);
        }
        rs.ChiudiRs(msKeyRsPreDett);
        riga.Conferma();
    } catch (const GiaRegistrato&) {
        // The failure was logged where it happened (obEsci already set), so only the rollback is
        // needed.
        riga.AnnullaSilenzioso();
        plRighe = 0;
    } catch (...) {
        // Read before the rollback, so the message carries the failure that stopped the row.
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        riga.AnnullaSilenzioso();
        MsgErrCreaAcq(errore.numero, errore.descrizione);
        obEsci = true;
        plRighe = 0;
    }
    msPasso = QStringLiteral("Evasione dettagli: Chiusura recordset");
    // Each close is tried on its own, so one failing does not leave the others open.
    for (QString* k : {&msKeyRsDett, &msKeyRsLiv, &msKeyRsProg, &msKeyRsPreDett}) {
        try {
            rs.ChiudiRs(*k);
        } catch (...) {
        }
    }
}

void scCreaAcq::ScriviRigaAcq(const UnitaArticolo& u, double pdAperta, double pdQta,
                              const ValoriRiga& pvValori) {
    GestRecordset& rs = Rs();
    // Numbers are read fresh from the order inside the same transaction, then raised by one each.
    CercaUltRigDetLiv();
    mlRigDet = Successivo(mlRigDet);
    mlRigLiv = Successivo(mlRigLiv);
    const auto da = [&](QStringView campo) {
        return CampoRiga(QString(QStringLiteral("PreVenDett.") + campo.toString()));
    };
    const auto scrivi = [&](QStringView campo, const Variant& valore) {
        rs.ScriviCampo(msKeyRsDett, campo, valore);
    };
    rs.Aggiungi(msKeyRsDett);
    scrivi(u"Anno", miAnnoAcq);
    scrivi(u"NumRif", mlNumRifAcq);
    scrivi(u"RigDet", mlRigDet);
    scrivi(u"RigLiv", mlRigLiv);
    // Type "A"; format, description, discounts, VAT and dimensions come from the quote row.
    scrivi(u"TipoRiga", QStringLiteral("A"));
    scrivi(u"FormatoRiga", da(u"FormatoRiga"));
    scrivi(u"Articolo", u.articolo);
    // The supplier's article code only when a supplier-article set is open and holds a row.
    if (!msKeyRsArtFor.isEmpty() && !rs.NessunRecord(msKeyRsArtFor)) {
        scrivi(u"ArticoloFor", rs.LeggiCampo(msKeyRsArtFor, u"ArticoloFor"));
    }
    scrivi(u"Descrizione", da(u"Descrizione"));
    scrivi(u"DoveStampoDesLung", da(u"DoveStampoDesLung"));
    scrivi(u"UM", u.umAcq);
    scrivi(u"Qta", pdQta);
    scrivi(u"FatCon", u.fatAcq);
    scrivi(u"Colli", ColliAcquisto(pdAperta, pdQta));
    scrivi(u"FlScontoPag", da(u"FlScontoPag"));
    scrivi(u"Promozione", da(u"Promozione"));
    scrivi(u"ValUnitario", pvValori.prezzo);
    scrivi(u"ValTotale", pvValori.importo);
    scrivi(u"ValLire", pvValori.lire);
    scrivi(u"ValEuro", pvValori.euro);
    scrivi(u"Iva", da(u"Iva"));
    // Accounts come from the article's purchase accounts when it has a group, else from the
    // defaults held in msGruppoIvaAcq, msMastroIvaAcq and msContoIvaAcq; they go into the *Ven
    // columns.
    if (!CampoRiga(u"Articoli.GruppoMerAcq").testo().isEmpty()) {
        scrivi(u"GruppoVen", CampoRiga(u"Articoli.GruppoMerAcq"));
        scrivi(u"MastroVen", CampoRiga(u"Articoli.MastroMerAcq"));
        scrivi(u"ContoVen", CampoRiga(u"Articoli.ContoMerAcq"));
    } else {
        scrivi(u"GruppoVen", msGruppoIvaAcq);
        scrivi(u"MastroVen", msMastroIvaAcq);
        scrivi(u"ContoVen", msContoIvaAcq);
    }
    scrivi(u"Omaggio", QStringLiteral("N"));
    scrivi(u"PercProvv1", da(u"PercProvv1"));
    scrivi(u"PercProvv2", da(u"PercProvv2"));
    scrivi(u"TipoProv", QStringLiteral("P"));
    // The link back to the source: document type, year, number and the quote row's RigLiv.
    scrivi(u"FattDocumentoProv", CampoRiga(u"PreVenTest.FattDocumento"));
    scrivi(u"AnnoRifProv", da(u"Anno"));
    scrivi(u"NumRifProv", da(u"NumRif"));
    scrivi(u"RigaRifProv", da(u"RigLiv"));
    scrivi(u"Lunghezza", da(u"Lunghezza"));
    scrivi(u"Larghezza", da(u"Larghezza"));
    scrivi(u"Altezza", da(u"Altezza"));
    // DescPers1 to DescPers10 are copied one by one.
    for (int i = 1; i <= 10; ++i) {
        const QString campo = QStringLiteral("DescPers") + QString::number(i);
        scrivi(campo, da(campo));
    }
    scrivi(u"NotaSopraStamp", QStringLiteral("N"));
    scrivi(u"NotaSottoStamp", QStringLiteral("N"));
    // The stored row stays current: the level stage edits it.
    rs.Aggiorna(msKeyRsDett);
}

int32_t scCreaAcq::ColliAcquisto(double pdAperta, double pdQta) {
    // No packages on the quote row means none on the purchase row.
    const int16_t n = UtilDbase::Intero(CampoRiga(u"PreVenDett.Colli"));
    if (n <= 0) {
        return 0;
    }
    const int32_t p = Lungo(CampoRiga(u"Articoli.PezziPerConf"));
    if (p == 0) {
        // A row with levels has no quantity yet: no packages rather than 0 / 0.
        if (pdAperta == 0) {
            return 0;
        }
        // Without pieces per pack, the quote's packages scale with the quantity: 4 packages, 8
        // open, 2 bought gives 1.
        return Lungo(UtilDbase::Arrotonda(pdQta * n / pdAperta, u"S", 1));
    }
    // Example: 12 pieces per pack, mdDivPezziConf 1, 24 bought gives 2; an mdDivPezziConf of 0
    // throws a division error.
    return Lungo(UtilDbase::Arrotonda(Dividi(pdQta, Dividi(p, mdDivPezziConf)), u"S", 1));
}

// Walks msKeyRsRighe forward from the current level row while RigLiv stays the same, writing one
// level row under the parent's mlRigLiv for each short level and adding up its quantity and
// values. It then writes the totals on the parent and marks the quote.
void scCreaAcq::CreaLivelliAcq(const UnitaArticolo& u, double pdScortaMinima) {
    GestRecordset& rs = Rs();
    msPasso = QStringLiteral("Evasione dettagli: Creazione dettagli fattura: Creazione livello");
    const int32_t rigLiv = Lungo(CampoRiga(u"PreVenLiv.RigLiv"));
    double totQta = 0, totImporto = 0, totLire = 0, totEuro = 0;
    do {
        double disponibile = 0;
        // CalcDisponibile sets obEsci when it fails; throwing GiaRegistrato rolls back the row
        // without a second message.
        CalcDisponibile(disponibile);
        if (obEsci) {
            throw GiaRegistrato{};
        }
        // Only the short levels are bought: the driver's test, level by level.
        if (DaAcquistare(disponibile, pdScortaMinima)) {
            // Same rule as the parent row, applied to the level's own quantities.
            const double aperta = obEvasManule ? CampoRiga(u"PreVenEvaDett.QtaDaEva").numero()
                                               : CampoRiga(u"PreVenLiv.Qta").numero() -
                                                     CampoRiga(u"PreVenLiv.QtaEvasa").numero();
            const double qta = QtaInAcquisto(u, aperta, disponibile, pdScortaMinima);
            const QString liv1 = CampoRiga(u"PreVenLiv.Livello1").testo();
            const QString liv2 = CampoRiga(u"PreVenLiv.Livello2").testo();
            const ValoriRiga v = ValoriAcquisto(PrezzoAcquisto(u, true), qta);
            totQta += qta;
            totImporto += v.importo;
            totLire += v.lire.numero();
            totEuro += v.euro.numero();
            rs.Aggiungi(msKeyRsLiv);
            rs.ScriviCampo(msKeyRsLiv, u"Anno", miAnnoAcq);
            rs.ScriviCampo(msKeyRsLiv, u"NumRif", mlNumRifAcq);
            rs.ScriviCampo(msKeyRsLiv, u"RigLiv", mlRigLiv);
            // As read: an empty second level stays the same empty value, not a Null.
            rs.ScriviCampo(msKeyRsLiv, u"Livello1",
                           rs.ValoreCampo(msKeyRsRighe, u"PreVenLiv.Livello1"));
            rs.ScriviCampo(msKeyRsLiv, u"Livello2",
                           rs.ValoreCampo(msKeyRsRighe, u"PreVenLiv.Livello2"));
            // RigLivOrig keeps the quote's RigLiv, the same for every level of the group.
            rs.ScriviCampo(msKeyRsLiv, u"RigLivOrig", CampoRiga(u"PreVenLiv.RigLiv"));
            rs.ScriviCampo(msKeyRsLiv, u"UM", u.umAcq);
            rs.ScriviCampo(msKeyRsLiv, u"FatCon", u.fatAcq);
            rs.ScriviCampo(msKeyRsLiv, u"Qta", qta);
            rs.ScriviCampo(msKeyRsLiv, u"ValUnitario", v.prezzo);
            rs.ScriviCampo(msKeyRsLiv, u"ValTotale", v.importo);
            rs.ScriviCampo(msKeyRsLiv, u"FlagStato", int16_t(0));
            rs.ScriviCampo(msKeyRsLiv, u"ValLire", v.lire);
            rs.ScriviCampo(msKeyRsLiv, u"ValEuro", v.euro);
            rs.Aggiorna(msKeyRsLiv);
            // Each level books its own base quantity, with its own levels, in the ordered
            // progressives.
            AggOrdinato(u.articolo, liv1, liv2, qta * u.fatAcq, v);
        }
        rs.MuoviSucc(msKeyRsRighe);
    } while (!rs.Eof(msKeyRsRighe) && Lungo(CampoRiga(u"PreVenLiv.RigLiv")) == rigLiv);
    // The cursor is left on the group's last row: one step back from the next group's first, or
    // the set's last row when the walk ran past the end.
    if (rs.Eof(msKeyRsRighe)) {
        rs.MuoviUlt(msKeyRsRighe);
    } else {
        rs.MuoviPrec(msKeyRsRighe);
    }

    // The totals replace the parent's zero values. Example: 2 at 10 and 3 at 12 give Qta 5,
    // ValTotale 56, ValUnitario 11.2.
    rs.Modifica(msKeyRsDett);
    rs.ScriviCampo(msKeyRsDett, u"Qta", totQta);
    rs.ScriviCampo(msKeyRsDett, u"ValTotale", totImporto);
    // With nothing bought, the unit price stays as ScriviRigaAcq wrote it.
    if (totQta > 0) {
        rs.ScriviCampo(msKeyRsDett, u"ValUnitario", totImporto / totQta);
    }
    rs.ScriviCampo(msKeyRsDett, u"ValLire", totLire);
    rs.ScriviCampo(msKeyRsDett, u"ValEuro", totEuro);
    rs.Aggiorna(msKeyRsDett);

    // Resets the flag on every level of this quote row, whether it was bought or not.
    Azienda().db.EseguiSql(QStringLiteral("update PreVenLiv Set FlagStato = ") +
                           UtilDbase::FormattaSql(QStringLiteral("0"), kTipoTesto) +
                           QStringLiteral(" WHERE Anno=") +
                           UtilDbase::FormattaSql(CampoRiga(u"PreVenDett.Anno"), kTipoIntero) +
                           QStringLiteral(" AND NumRif=") +
                           UtilDbase::FormattaSql(CampoRiga(u"PreVenDett.NumRif"), kTipoLungo) +
                           QStringLiteral(" AND RigLiv=") +
                           UtilDbase::FormattaSql(CampoRiga(u"PreVenLiv.RigLiv"), kTipoLungo));
    // Replaces the "B" written before the levels with the bought mark.
    rs.Modifica(msKeyRsPreDett);
    rs.ScriviCampo(msKeyRsPreDett, u"FlagStato", SegnoAcquistata());
    rs.Aggiorna(msKeyRsPreDett);
}
