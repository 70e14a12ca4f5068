#include "run/AvvioEvasione.h"

#include "company/AiutoUtilPrg.h"
#include "company/CaricaMaschera.h"
#include "company/DbAzienda.h"
#include "company/ParametriAzienda.h"
#include "company/ParametriHost.h"
#include "frame/FunVarie.h"
#include "frame/MsgCom.h"
#include "frame/StatoFrame.h"
#include "run/MoneteCambi.h"
#include "run/SelezioneManuale.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/TeskAiuto.h"
#include "suite/values/Dravek.h"
#include "suite/values/Errore.h"

namespace {

const QString kDataSuccessiva = QStringLiteral(
    "Non si possono evadere Preventivi con data documento successiva alla data "
    "evasione");

// The date of a field; none for an empty field or a text that is no date.
std::optional<Data> DataCampo(const QString& testo) {
    const Variant v = UtilDbase::Funzione55(testo, true);
    if (v.tipo() != Variant::Tipo::Data) {
        return std::nullopt;
    }
    return v.data();
}

// A field's date as the engine keeps it: the date, or Null when there is none.
Variant VarianteData(const QString& testo) {
    return UtilDbase::Funzione55(testo, true);
}

bool Spuntato(const QString& valore, QStringView atteso) {
    return valore.trimmed().compare(atteso, Qt::CaseInsensitive) == 0;
}

// Clears the hourglass whatever the guarded call does.
struct SenzaClessidraAllaFine {
    ~SenzaClessidraAllaFine() {
        try {
            Clessidra(false);
        } catch (...) {
        }
    }
};

}  // namespace

QString ValoriAvvio::Testo(int indice) const {
    const auto it = txt.find(indice);
    return it == txt.end() ? QString() : it->second;
}

AvvioEvasione::AvvioEvasione()
    : creaMotore([] { return std::make_shared<scEvaPrev>(); }),
      lancia([](scEvaPrev& e) { e.LanciaEvasionePrev(); }),
      selezione([] { return SelezioneManuale::Predefinita(); }) {}

AvvioEvasione::~AvvioEvasione() = default;

bool AvvioEvasione::Avvia(ValoriAvvio& v) {
    return Controlla(v) && Prepara(v) && Lancia(v.osKeySec);
}

bool AvvioEvasione::Lancia(const QString& psKeySec) {
    if (mgEvaPrev->obEvasManule) {
        AvviaManuale(psKeySec);
        return true;
    }
    return AvviaAutomatica(psKeySec);
}

bool AvvioEvasione::Controlla(ValoriAvvio& v) {
    if (v.msRegMargPre.compare(v.msRegMargEva, Qt::CaseInsensitive) != 0) {
        msgCom(QStringLiteral("Tipi documento con diversa gestione del regime del margine"));
        return false;
    }
    if (!mgEvaPrev) {
        mgEvaPrev = creaMotore();
    }
    scEvaPrev& e = *mgEvaPrev;

    const QString evasione = v.Testo(10);
    if (UtilDbase::Vuoto(evasione)) {
        msgCom(QStringLiteral("La data evasione è obbligatoria"));
        return false;
    }
    const std::optional<Data> data = DataCampo(evasione);
    if (!data) {
        // A text that is no date cannot be the evasion date (its check would have said so).
        msgCom(QStringLiteral("Data Errata o Campo Errato"), QStringLiteral("&Ok"), std::nullopt,
               std::nullopt, std::nullopt, 80, gbSuona, 600, 12.0, 1);
        return false;
    }
    e.otDataEvasione = *data;

    int16_t esercizio = 0;
    QString messaggio;
    switch (ControllaDataStampa(e.otDataEvasione, esercizio, messaggio)) {
        case 0:
            break;
        case 4:
            msgCom(QStringLiteral("Data evasione precedente all'esercizio"));
            return false;
        case 5:
            msgCom(QStringLiteral("Data evasione successiva all'esercizio"));
            return false;
        default:
            msgCom(QStringLiteral(
                "Data evasione di un esercizio errato (O errore nel controllo data esercizio)"));
            return false;
    }
    e.oiAnno = static_cast<int16_t>(e.otDataEvasione.anno());

    const bool tipoPrev = !UtilDbase::Vuoto(v.Testo(20));
    const bool tipoEva = !UtilDbase::Vuoto(v.Testo(30));
    if (!tipoPrev) {
        msgCom(QStringLiteral("Vanno specificati i due tipi di documento"));
        return false;
    }
    if (tipoEva && v.corrispettivo) {
        msgCom(QStringLiteral(
            "Per evadere con corrispettivo è necessario sbiancare il Doc. di evasione"));
        return false;
    }
    if (!tipoEva && !v.corrispettivo) {
        msgCom(QStringLiteral(
            "E' possibile avere il Doc. di evasione sbiancato solo con l'evasione con "
            "corrispettivo"));
        return false;
    }

    if (v.corrispettivo && v.msMagCausaleRientro.isEmpty() &&
        Spuntato(LeggiParametroMenu(QStringLiteral("Ditta.InstMaga")).testo(), u"S")) {
        const int risposta =
            msgCom(QStringLiteral("Attenzione questa evasione non farà lo scarico degli articoli "
                                  "di magazzino.\r\nVuoi Continuare?"),
                   QStringLiteral("&Si"), QStringLiteral("&No"), std::nullopt, QString());
        // Only "&Si" goes on; a box that could not be shown counts as "&No".
        if (risposta != 1) {
            return false;
        }
    }

    if (e.otDataEvasione.soloData() > gtDataLavoro.soloData()) {
        msgCom(QStringLiteral("La data evasione non può essere sucessiva a ") +
               gtDataLavoro.soloData().testo());
        return false;
    }

    if (UtilDbase::Vuoto(v.Testo(70))) {
        v.txt[70] = evasione;
    }

    const auto oltreEvasione = [&](int indice) {
        const std::optional<Data> d = DataCampo(v.Testo(indice));
        return d && d->soloData() > e.otDataEvasione.soloData();
    };
    const auto fuoriOrdine = [&](int da, int a, int tipo) {
        return UtilDbase::Confronta(v.Testo(da), v.Testo(a), tipo, false, 1, false, true) == 1;
    };
    struct Intervallo {
        int da, a, tipo;
        const char* messaggio;  // "" for the check against the evasion date
    };
    static const Intervallo kIntervalli[] = {
        {40, 50, 8, "Si prega di inserire i codici cliente in ordine crescente"},
        {60, 70, 0, ""},
        {200, 210, 8, "Si prega di inserire i codici articolo in ordine crescente"},
        {220, 230, 7, "Si prega di inserire le date di consegna in ordine crescente"},
        {60, 70, 7, "Si prega di inserire le date di inserimento in ordine crescente"},
        {80, 90, 3, "Si prega di inserire i numeri di inserimento in ordine crescente"},
        {100, 110, 0, ""},
        {100, 110, 7, "Si prega di inserire le date di Preventivi in ordine crescente"},
        {130, 150, 3, "Si prega di inserire i numeri documento in ordine crescente"},
    };
    for (const Intervallo& c : kIntervalli) {
        if (c.tipo == 0) {
            if (oltreEvasione(c.da) || oltreEvasione(c.a)) {
                msgCom(kDataSuccessiva);
                return false;
            }
        } else if (fuoriOrdine(c.da, c.a, c.tipo)) {
            msgCom(QString::fromUtf8(c.messaggio));
            return false;
        }
    }
    if (v.campoErrato && v.campoErrato()) {
        msgCom(QStringLiteral("Data Errata o Campo Errato"), QStringLiteral("&Ok"), std::nullopt,
               std::nullopt, std::nullopt, 80, gbSuona, 600, 12.0, 1);
        return false;
    }
    return true;
}

bool AvvioEvasione::Prepara(const ValoriAvvio& v) {
    scEvaPrev& e = *mgEvaPrev;
    e.obEvasManule = v.manuale;
    e.osFattDocPre = v.Testo(20);
    e.osTipoDocEva = v.Testo(30);
    e.obEvACorrisp = v.corrispettivo;
    e.osCliDa = v.Testo(40);
    e.osCliA = v.Testo(50);
    e.osArticoloDa = v.Testo(200);
    e.osArticoloA = v.Testo(210);
    e.ovDataConsDa = VarianteData(v.Testo(220));
    e.ovDataConsA = VarianteData(v.Testo(230));
    e.ovDataRifDa = VarianteData(v.Testo(60));
    e.ovDataRifA = VarianteData(v.Testo(70));
    e.olNumRifDa = UtilDbase::Funzione45(v.Testo(80));
    e.olNumRifA = UtilDbase::Funzione45(v.Testo(90));
    e.ovDataDocDa = VarianteData(v.Testo(100));
    e.ovDataDocA = VarianteData(v.Testo(110));
    e.olNumDocDa = UtilDbase::Funzione45(v.Testo(130));
    e.olNumDocA = UtilDbase::Funzione45(v.Testo(150));
    e.oiPerIvaMese = UtilDbase::Intero(v.Testo(170));
    e.oiPerIvaAnno = UtilDbase::Intero(v.Testo(180));
    e.osInDesc = v.Testo(240);
    e.obSuDispon = v.suDispon;
    e.osPrefDoc = v.Testo(160);
    e.osMoneta = v.Testo(190);
    e.osRegimeMargine = v.msRegMargPre;
    if (v.creaAcq >= 0 && v.creaAcq <= 3) {
        e.oiCreAcq = v.creaAcq;
    }

    if (v.corrispettivo) {
        QString errore;
        if (e.LetCtrFatDocOrdErr(errore)) {
            msgCom(errore);
            return false;
        }
    }
    e.oiSplitPay = v.miSplitPay;
    return true;
}

void AvvioEvasione::AvviaManuale(const QString& psKeySec) {
    const std::shared_ptr<SelezioneManuale> sel = selezione ? selezione() : nullptr;
    if (!sel) {
        throw Errore(ErrMembroMancante,
                     QStringLiteral("Operazione non disponibile: EvasioneManuale"),
                     QStringLiteral("frmEvasPre"));
    }
    sel->osKeySec = psKeySec;
    sel->ogEvaPre = mgEvaPrev;
    SenzaClessidraAllaFine fine;
    Clessidra(true);
    sel->EvasioneManuale();
}

bool AvvioEvasione::AvviaAutomatica(const QString& psKeySec) {
    SenzaClessidraAllaFine fine;
    if (RaccogliCambi()) {
        if (!chiediCambi) {
            throw Errore(ErrMembroMancante,
                         QStringLiteral("Operazione non disponibile: ChiediCambi"),
                         QStringLiteral("frmEvasPre"));
        }
        if (!chiediCambi(mgEvaPrev->ogCambi, psKeySec)) {
            // The rate window was closed without confirming: no run on rates nobody gave.
            return false;
        }
    }
    lancia(*mgEvaPrev);
    return true;
}

bool AvvioEvasione::RaccogliCambi() {
    scEvaPrev& e = *mgEvaPrev;
    if (!e.ogCambi) {
        e.ogCambi = std::make_shared<Dravek>();
    }
    Dravek& cambi = *e.ogCambi;
    cambi.Svuota();
    GestRecordset rs;
    const QString chiave =
        rs.ApriRs(ConnAzienda(), gsNomeDb, QString(), PrepSqlMoneteCambi(e), false, 4);
    bool trovate = false;
    try {
        for (; !rs.NessunRecord(chiave) && !rs.Eof(chiave); rs.MuoviSucc(chiave)) {
            const QString moneta = rs.LeggiCampo(chiave, u"Moneta").testo();
            cambi.Aggiungi(moneta, true, rs.LeggiCampo(chiave, u"Descrizione").testo());
            double cambio = 0;
            Data dataCambio;
            if (ComponenteAiuto().Esegui(moneta, e.otDataEvasione, cambio, dataCambio).flag()) {
                cambi.Funzione22(moneta, true, cambio);
                cambi.Funzione26(moneta, true, dataCambio);
            } else {
                cambi.Funzione22(moneta, true, 0);
            }
            trovate = true;
        }
    } catch (...) {
        rs.ChiudiRs(chiave);
        throw;
    }
    rs.ChiudiRs(chiave);
    return trovate;
}
