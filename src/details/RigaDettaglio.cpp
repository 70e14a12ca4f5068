// One quote row into a target detail row: how much is delivered now, whether the row is
// copied at all, and the article, quantity, price and discount fields of the new row.
#include "details/DettagliEvasione.h"

#include "frame/ConfrontaValori.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/NomeQualificato.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"

QuantitaRiga CalcolaQuantitaRiga(bool pbManuale, const Variant& pvQta, const Variant& pvQtaEvasa,
                                 const Variant& pvQtaDaEva, const Variant& pvASaldo,
                                 const QString& psTipoRiga) {
    QuantitaRiga q;
    q.uQtaRiga = pvQta.valuta();
    const Currency residuo = q.uQtaRiga - pvQtaEvasa.valuta();
    // In an automatic run there is no user's quantity: the residual alone counts.
    q.uQtaEntroResiduo = UtilDbase::MinMax({Variant(residuo), pvQtaDaEva}).valuta();
    // Nothing caps it: the user may deliver more than the residual, and a row delivered in
    // full before still gets its row, of quantity 0 (or less).
    q.uQtaEvadere = pbManuale ? pvQtaDaEva.valuta() : residuo;

    // Only a row the user closes without delivering anything stays out, unless it is a
    // description. An empty choice is no "S", nor anything else.
    const QString aSaldo = pvASaldo.testo();
    const bool saldo = Uguale(aSaldo, "S");
    q.crea = !pbManuale || (!aSaldo.isEmpty() && !saldo) ||
             ConfrontaValori(Variant(q.uQtaEvadere), Variant(0), -8) != 0 ||
             (saldo && Uguale(psTipoRiga, "D"));
    return q;
}

Variant QuantitaRichiesta(GestRecordset& recs, const QString& psDett, QStringView psCampo) {
    Variant qta = recs.ValoreCampo(psDett, psCampo);
    if (!qta.isVuotoONull()) {
        return qta;
    }
    QString dove = QStringLiteral("riga ") + recs.LeggiCampo(psDett, u"PreVenDett.RigDet").testo();
    // A level's own quantities, and the user's for a level, name the level too.
    const QString livello1 = recs.LeggiCampo(psDett, u"PreVenLiv.Livello1").testo().trimmed();
    if (!psCampo.startsWith(u"PreVenDett.") && !livello1.isEmpty()) {
        dove += QStringLiteral(", livello ") + livello1;
        const QString livello2 = recs.LeggiCampo(psDett, u"PreVenLiv.Livello2").testo().trimmed();
        if (!livello2.isEmpty()) {
            dove += u' ' + livello2;
        }
    }
    throw Errore(
        ErrUsoNull,
        QStringLiteral("Preventivo n.rif %1 anno %2 non evaso: quantità mancante (%3) nella %4")
            .arg(recs.LeggiCampo(psDett, u"PreVenDett.NumRif").testo(),
                 recs.LeggiCampo(psDett, u"PreVenDett.Anno").testo(), psCampo.toString(), dove),
        QStringLiteral("EvadoPreDett"));
}

void ControllaQuantitaRecord(GestRecordset& recs, const QString& psDett, bool pbManuale,
                             bool pbLivelli) {
    if (Uguale(recs.LeggiCampo(psDett, u"PreVenDett.TipoRiga").testo(), "D")) {
        return;
    }
    QuantitaRichiesta(recs, psDett, u"PreVenDett.Qta");
    // With levels the user's line is the level's: its name goes with it.
    if (pbManuale) {
        QuantitaRichiesta(recs, psDett, u"PreVenEvaDett.QtaDaEva");
    }
    if (pbLivelli && !recs.LeggiCampo(psDett, u"PreVenLiv.Livello1").testo().isEmpty()) {
        QuantitaRichiesta(recs, psDett, u"PreVenLiv.Qta");
    }
}

int32_t ColliRiga(int16_t piColli, int32_t plPezziPerConf, double pdDivPezziConf,
                  Currency puQtaEvadere, Currency puQtaRiga) {
    if (piColli <= 0) {
        return 0;
    }
    double colli = 0;
    if (plPezziPerConf == 0) {
        // The quote row's packages shared out by the quantity delivered; a row of no quantity
        // has none to share.
        if (puQtaRiga == Currency()) {
            return 0;
        }
        colli = (Currency::daIntero(piColli) * puQtaEvadere).toDouble() / puQtaRiga.toDouble();
    } else {
        // "DivPezziConf" 0 is no divisor: its default 1 stands.
        const double divisore = pdDivPezziConf == 0 ? 1.0 : pdDivPezziConf;
        colli = puQtaEvadere.toDouble() / (static_cast<double>(plPezziPerConf) / divisore);
    }
    return Variant(UtilDbase::Arrotonda(colli, u"S")).intero();
}

Variant DoveStampoDesLungRiga(bool pbDaDoc, const Variant& pvDoveRiga, const Variant& pvDoveDoc) {
    if (!pbDaDoc) {
        return pvDoveRiga;
    }
    const int16_t dove = UtilDbase::Intero(pvDoveDoc, true, true);
    if (dove > 2) {
        return pvDoveRiga;
    }
    return Variant(dove);
}

void DettagliEvasione::ScriviArticoloRiga(scEvaPrev& e, ValoriDett& v) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    // Copies keep the quote row's value as stored, Null included.
    const auto leggi = [&](QStringView campo) {
        return recs.ValoreCampo(msKeyDett, NomeQualificato(u"PreVenDett", campo));
    };
    const auto copia = [&](QStringView campo) {
        recs.ScriviCampo(msKeyDocDett, campo, leggi(campo));
    };
    const bool descrittiva = Uguale(leggi(u"TipoRiga").testo(), "D");

    copia(u"TipoRiga");
    copia(u"FormatoRiga");
    copia(u"Articolo");
    copia(u"Descrizione");
    const Variant doveDoc = e.osTipoDocEva.trimmed().isEmpty()
                                ? recs.LeggiCampo(s.msKeyPre, u"Doc2DoveDesLung")
                                : Variant(e.osDoveDesLunga);
    recs.ScriviCampo(
        msKeyDocDett, u"DoveStampoDesLung",
        DoveStampoDesLungRiga(s.mbStDesLunDaDoc, leggi(u"DoveStampoDesLung"), doveDoc));
    copia(u"UM");
    recs.ScriviCampo(msKeyDocDett, u"Qta", descrittiva ? Variant::Null() : Variant(v.uQtaEvadere));
    v.uFatCon = leggi(u"FatCon").valuta();
    recs.ScriviCampo(msKeyDocDett, u"FatCon", v.uFatCon);
    const int16_t colli = leggi(u"Colli").intero16();
    const int32_t pezzi =
        colli > 0 ? recs.LeggiCampo(msKeyDett, u"Articoli.PezziPerConf").intero() : 0;
    recs.ScriviCampo(msKeyDocDett, u"Colli",
                     ColliRiga(colli, pezzi, s.mdDivPezziConf, v.uQtaEvadere, v.uQtaRiga));
    recs.ScriviCampo(msKeyDocDett, u"ValUnitario",
                     descrittiva ? Variant::Null() : leggi(u"ValUnitario"));
    for (const char16_t* campo : {u"ScontoTab", u"ScontoCli", u"ScontoArt", u"ScontoQuant",
                                  u"ScontoTot", u"FlScontoPag", u"Promozione"}) {
        copia(campo);
    }
}
