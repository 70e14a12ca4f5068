// The closing stage of a quote row: the link of an article row to its RAEE row in the target
// document, the row stored, what the quote row delivered, the committed stock of sales orders
// and the row's processing mark.
#include "details/DettagliEvasione.h"

#include "company/ContestoAzienda.h"
#include "details/ProgImpegni.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/CodiciTipo.h"
#include "suite/values/ConfrontaTesti.h"

int32_t CollegamentiRaee::Articolo(int32_t plRigLivDoc, int32_t plRigLivRaee,
                                   const std::vector<int32_t>& pavRigLivDoc) {
    if (plRigLivRaee < static_cast<int32_t>(pavRigLivDoc.size()) &&
        pavRigLivDoc[static_cast<size_t>(plRigLivRaee)] > 0) {
        return pavRigLivDoc[static_cast<size_t>(plRigLivRaee)];
    }
    // The first free slot, else a new one.
    for (auto& [doc, raee] : attesa) {
        if (doc == 0) {
            doc = plRigLivDoc;
            raee = plRigLivRaee;
            return -plRigLivRaee;
        }
    }
    attesa.emplace_back(plRigLivDoc, plRigLivRaee);
    return -plRigLivRaee;
}

int32_t CollegamentiRaee::Raee(int32_t plRigLivPre) {
    for (auto& [doc, raee] : attesa) {
        if (doc != 0 && raee == plRigLivPre) {
            // Only the first waiting article row is linked.
            const int32_t trovata = doc;
            doc = 0;
            raee = 0;
            return trovata;
        }
    }
    return 0;
}

Currency RegistraConsegna(GestRecordset& recs, const QString& chiave, const Currency& qta,
                          bool aSaldo) {
    const Currency prima = recs.LeggiCampo(chiave, u"QtaEvasa").valuta();
    recs.Modifica(chiave);
    const Currency evasa = recs.LeggiCampo(chiave, u"QtaEvasa").valuta() + qta;
    recs.ScriviCampo(chiave, u"QtaEvasa", evasa);
    const bool chiusa = evasa >= recs.LeggiCampo(chiave, u"Qta").valuta() || aSaldo;
    recs.ScriviCampo(chiave, u"StatoRiga", chiusa ? QStringLiteral("E") : QStringLiteral("P"));
    return prima;
}

void DettagliEvasione::CollegaRaee(scEvaPrev& e, ValoriDett& v) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const int32_t rigLivRaee = recs.LeggiCampo(msKeyDett, u"PreVenDett.RigLivRAEE").intero();
    if (rigLivRaee > 0) {
        if (recs.LeggiCampo(msKeyDocDett, u"RigLivRAEE").intero() == 0) {
            recs.ScriviCampo(msKeyDocDett, u"RigLivRAEE",
                             v.raee.Articolo(v.lRigLiv, rigLivRaee, v.avRigLivDoc));
        }
        return;
    }
    const int32_t articolo = v.raee.Raee(v.lRigLivPre);
    if (articolo != 0) {
        Azienda(e).db.EseguiSql(QStringLiteral("update ") + s.msTabDett +
                                QStringLiteral(" Set RigLivRAEE = ") + Lett(v.lRigLiv, kTipoLungo) +
                                QStringLiteral(" WHERE Anno =") + Lett(e.oiAnno, kTipoIntero) +
                                QStringLiteral(" AND NumRif = ") + Lett(v.lNumRifDoc, kTipoLungo) +
                                QStringLiteral(" AND RigLiv = ") + Lett(articolo, kTipoLungo));
    }
}

void DettagliEvasione::SalvaRigaDett(scEvaPrev& e) {
    GestRecordset& recs = Recs(e);
    // A row no RAEE link touched is no RAEE row's article.
    if (recs.ValoreCampo(msKeyDocDett, u"RigLivRAEE").isVuotoONull()) {
        recs.ScriviCampo(msKeyDocDett, u"RigLivRAEE", 0);
    }
    recs.Aggiorna(msKeyDocDett);
    // The stored row stays current, for the level rows that rewrite its totals.
    recs.Riaggiorna(msKeyDocDett);
}

void DettagliEvasione::CompletaRigaDett(scEvaPrev& e, ValoriDett& v) {
    GestRecordset& recs = Recs(e);
    if (Uguale(e.osDocEvaTipo, "F") &&
        Uguale(recs.LeggiCampo(msKeyDett, u"PreVenDett.TipoRiga").testo(), "D")) {
        recs.ScriviCampo(msKeyDocDett, u"DescPers1", v.preXmlGen);
    }
    SalvaRigaDett(e);
}

bool DettagliEvasione::RegistraRigaPreventivo(scEvaPrev& e, ValoriDett& v, bool pbCreata) {
    const PreventivoInCorso& s = Preventivo(e);
    GestRecordset& recs = Recs(e);
    const bool livelli = Uguale(s.msGesTaglie, "S") &&
                         !recs.LeggiCampo(msKeyDett, u"PreVenLiv.Livello1").testo().isEmpty();
    const QString tipoRiga = recs.LeggiCampo(msKeyDett, u"PreVenDett.TipoRiga").testo();
    const QString aSaldo = recs.LeggiCampo(msKeyDett, u"PreVenEvaDett.ASaldo").testo();

    if (!Uguale(s.msPrevAperto, "S") && (Uguale(tipoRiga, "A") || Uguale(tipoRiga, "M")) &&
        !livelli) {
        const Currency qtaEvasaPrec =
            RegistraConsegna(recs, msKeyRilDett, v.uQtaEntroResiduo, Uguale(aSaldo, "S"));
        recs.Aggiorna(msKeyRilDett);

        if (Uguale(e.osDocEvaTipo, "O")) {
            // A row closed without a target row books with its own factor and no value.
            const Currency fatCon =
                pbCreata ? v.uFatCon : recs.LeggiCampo(msKeyDett, u"PreVenDett.FatCon").valuta();
            ArgProgImpegni a = ArgImpegnoRiga(e, msKeyDett, false);
            // The values belong to the quantity written into the target row: a booking of
            // part of it carries its share only.
            a.pvQtaRiga = pbCreata ? v.uQtaEvadere * fatCon : v.uQtaEntroResiduo * fatCon;
            a.pvQtaEvasa = fatCon * recs.LeggiCampo(msKeyDett, u"PreVenDett.QtaEvasa").valuta();
            a.pvQtaEvasaPrec = qtaEvasaPrec * fatCon;
            a.pvQta = v.uQtaEntroResiduo * fatCon;
            a.pvValEuro = pbCreata ? v.vValEuro : Variant(Currency());
            a.pvValLire = pbCreata ? v.vValLire : Variant(Currency());
            AggProgImpegni(Azienda(e), a);
        }
    }

    recs.Modifica(msKeyRilDett);
    recs.ScriviCampo(msKeyRilDett, u"FlagStato",
                     livelli ? QStringLiteral("B") : QStringLiteral("0"));
    recs.Aggiorna(msKeyRilDett);
    return livelli;
}
