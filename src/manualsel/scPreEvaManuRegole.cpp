// The rules of the selection grids: what a typed value or a click stores, and what
// "&Prosegui >>>" checks before it runs a group. No database, no widget: the form asks, shows
// the message and stores what the rule says.
#include "manualsel/scPreEvaManu.h"

#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"

#include <cmath>

namespace {

const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

// Shown, in the system box, when a yes/no cell gets any text other than S or N after upper-casing.
const QString kMsgSiNo = QStringLiteral("Si prega di inserire: S=Si  , N=No ");
// Used both when a value other than N is typed in ASaldo on a summary row and when such a row's
// ASaldo is clicked while it is not S.
const QString kMsgSaldoRiepilogo = QStringLiteral(
    "Nella riga riepilogativa dei livelli non si può evadere a saldo\n"
    "Eventualmente passare nella modalità che mostra i livelli");
// Shown when a summary row gets a non-zero quantity that differs from its open quantity; the cell
// then takes the open quantity and stays accepted.
const QString kMsgRiepilogoTotale = QStringLiteral(
    "Riga di riepilogo di livelli che va evaso totalmente:\n"
    "Per evadere parzialmente passare alla visualizzazione dei livelli");

// The match is decided by Uguale, so whatever rule it keeps for case applies to every yes/no test
// here.
bool Si(const QString& testo) {
    return Uguale(testo, u"S");
}

// "*liv" is the Livello1 that InserisciRighe writes on the summary row it adds for a quote row
// with levels.
bool Riepilogo(const QString& livello1) {
    return livello1 == u"*liv";
}

double Numero(const QString& testo) {
    return UtilDbase::Valore(Variant(testo), true);
}

// Quantities compare to 8 decimals.
bool StessaQuantita(double a, double b) {
    // Both values are scaled to integers before comparing, so 1.000000004 and 1 match (100000000
    // both), while 1.00000001 and 1 do not (100000001 against 100000000).
    return std::llround(a * 1e8) == std::llround(b * 1e8);
}

QString TestoQuantita(double v) {
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written "0.3", and 7.5 stays
    // "7.5".
    return QString::number(v, 'g', 15);
}

// A yes/no cell: upper case, "S" or "N", else refused in the system box.
EsitoCella SiNo(const QString& testo) {
    EsitoCella e;
    // The text is upper-cased even when it is refused, so "s" is accepted as "S" and "x" comes
    // back as a refused "X".
    e.testo = testo.toUpper();
    if (e.testo != S && e.testo != N) {
        e.accettato = false;
        e.messaggio = kMsgSiNo;
        e.boxSistema = true;
    }
    return e;
}

// The other value of a yes/no flag: "S" becomes "N", anything else "S".
QString Inverso(const QString& testo) {
    return Si(testo) ? N : S;
}

}  // namespace

// Built once on first call and shared; the names are table-qualified because the head grid reads
// PreVenEvaTest joined with PreVenTest.
const QStringList& scPreEvaManu::CampiTesta() {
    static const QStringList campi = {
        "PreVenEvaTest.Utente",   "PreVenEvaTest.Anno",    "PreVenEvaTest.NumRif",
        "PreVenTest.DataRif",     "PreVenEvaTest.Selez",   "PreVenEvaTest.EvadeTutto",
        "PreVenTest.Descrizione", "PreVenTest.Stato",      "PreVenTest.RifCli",
        "PreVenTest.DataCons",    "PreVenTest.ConsTotale", "PreVenTest.PrevAperto",
        "PreVenTest.Pagamento",   "PreVenTest.MagazzProv", "PreVenTest.IvaSosp",
        "PreVenTest.PrezziIvati", "PreVenTest.Iva",        "PreVenTest.Moneta",
        "PreVenTest.ScontoPag",   "PreVenTest.Banca",      "PreVenTest.IndSped",
        "PreVenTest.Vettore",     "PreVenTest.Resa",       "PreVenTest.Agente1",
        "PreVenTest.Agente2",     "PreVenTest.MagazzDest", "PreVenTest.Lingua"};
    return campi;
}

// Unqualified columns of PreVenEvaDett; without levels both level columns are dropped, leaving 11
// of the 13.
QStringList scPreEvaManu::CampiCorpo(bool pbLivelli) {
    QStringList campi = {"NumRif",      "RigDet",   "Livello1",   "Livello2", "Articolo",
                         "UM",          "Qta",      "QtaEvasa",   "QtaDaEva", "ASaldo",
                         "ValUnitario", "DataCons", "Descrizione"};
    if (!pbLivelli) {
        campi.removeAll(QStringLiteral("Livello1"));
        campi.removeAll(QStringLiteral("Livello2"));
    }
    return campi;
}

const QStringList& scPreEvaManu::CampiSpese() {
    static const QStringList campi = {
        "PreVenEvaSpese.Utente", "PreVenEvaSpese.Anno",    "PreVenEvaSpese.NumRif",
        "PreVenEvaSpese.Riga",   "PreVenSpese.Spesa",      "Spese.Descrizione",
        "PreVenEvaSpese.Selez",  "PreVenSpese.Iva",        "PreVenSpese.Percentuale",
        "PreVenSpese.Importo",   "PreVenSpese.ImportoMax", "PreVenSpese.ImportoMin",
        "PreVenSpese.SoggRitAcc"};
    return campi;
}

// Only Selez and EvadeTutto have rules; any other head field is stored as typed.
EsitoCella scPreEvaManu::ControllaTesta(const QString& psCampo, const QString& psTesto,
                                        const QString& psConsTotale) {
    const bool selez = Uguale(psCampo, u"Selez");
    const bool tutto = Uguale(psCampo, u"EvadeTutto");
    if (!selez && !tutto) {
        // Accepted, text unchanged, no other cell, no message, no system box.
        return {true, psTesto, {}, {}, false};
    }
    EsitoCella e = SiNo(psTesto);
    // A refused value changes nothing in its row: the other flag stays too.
    if (!e.accettato) {
        return e;
    }
    // Rules kept: EvadeTutto S forces Selez S, Selez N forces EvadeTutto N; the reverse links hold
    // only for a quote delivered in full. Example: ConsTotale "N" and "n" typed in EvadeTutto
    // gives "N" with Selez left as it was.
    const bool consTotale = Si(psConsTotale);
    if (tutto) {
        if (e.testo == S) {
            e.altre[QStringLiteral("Selez")] = S;
        } else if (consTotale) {
            e.altre[QStringLiteral("Selez")] = N;
        }
    } else {
        if (e.testo == N) {
            e.altre[QStringLiteral("EvadeTutto")] = N;
        } else if (consTotale) {
            e.altre[QStringLiteral("EvadeTutto")] = S;
        }
    }
    return e;
}

EsitoCella scPreEvaManu::ControllaCorpo(const QString& psCampo, const QString& psTesto,
                                        const QString& psLivello1, const QString& psQta,
                                        const QString& psQtaEvasa, int piDecQta) {
    if (Uguale(psCampo, u"ASaldo")) {
        // Checked before SiNo, so on a summary row even "S" gets the summary message rather than
        // the yes/no one.
        if (Riepilogo(psLivello1) && psTesto.toUpper() != N) {
            return {false, psTesto.toUpper(), {}, kMsgSaldoRiepilogo, false};
        }
        return SiNo(psTesto);
    }
    // Only ASaldo and QtaDaEva have rules in the body grid.
    if (!Uguale(psCampo, u"QtaDaEva")) {
        return {true, psTesto, {}, {}, false};
    }
    // What the user types has the company's quantity decimals, as the cell shows it; the
    // rest of the selection and the run work with that value.
    double qta = UtilDbase::Arrotonda(
        Variant(Numero(psTesto.isEmpty() ? QStringLiteral("0") : psTesto)), u"A", 1, -piDecQta);
    // A summary-row value within 8 decimals of zero becomes exactly 0, so the cell shows 0 and the
    // all-or-nothing check below is skipped.
    if (Riepilogo(psLivello1) && StessaQuantita(qta, 0)) {
        qta = 0;
    }
    EsitoCella e{true, TestoQuantita(qta), {}, {}, false};
    // Example: Qta 10, QtaEvasa 4, typed 3: the open quantity is 6, so the cell gets "6" and the
    // message; typed 6 stays 6 with no message.
    if (qta != 0 && Riepilogo(psLivello1)) {
        // All or nothing: the level rows behind the summary row follow it.
        const double aperta = Numero(psQta) - Numero(psQtaEvasa);
        if (!StessaQuantita(qta, aperta)) {
            e.testo = TestoQuantita(aperta);
            e.messaggio = kMsgRiepilogoTotale;
        }
    }
    return e;
}

EsitoCella scPreEvaManu::ControllaSpese(const QString& psCampo, const QString& psTesto) {
    // Only Selez of an expense is checked; other columns pass unchanged.
    return Uguale(psCampo, u"Selez") ? SiNo(psTesto) : EsitoCella{true, psTesto, {}, {}, false};
}

// Same links between the two flags as ControllaTesta, but the new value is the flip of the stored
// one; a click on any other column is refused with no text.
EsitoCella scPreEvaManu::ClicTesta(const QString& psCampo, const QString& psSelez,
                                   const QString& psEvadeTutto, const QString& psConsTotale) {
    const bool consTotale = Si(psConsTotale);
    EsitoCella e;
    if (Uguale(psCampo, u"Selez")) {
        e.testo = Inverso(psSelez);
        if (e.testo == N) {
            e.altre[QStringLiteral("EvadeTutto")] = N;
        } else if (consTotale) {
            e.altre[QStringLiteral("EvadeTutto")] = S;
        }
    } else if (Uguale(psCampo, u"EvadeTutto")) {
        e.testo = Inverso(psEvadeTutto);
        if (e.testo == S) {
            e.altre[QStringLiteral("Selez")] = S;
        } else if (consTotale) {
            e.altre[QStringLiteral("Selez")] = N;
        }
    } else {
        e.accettato = false;
    }
    return e;
}

EsitoCella scPreEvaManu::ClicCorpo(const QString& psLivello1, const QString& psASaldo) {
    // On a summary row a click may only turn S into N: with "N" or empty it is refused and the
    // value stays; with "S" it becomes "N".
    if (Riepilogo(psLivello1) && !Si(psASaldo)) {
        return {false, psASaldo, {}, kMsgSaldoRiepilogo, false};
    }
    return {true, Inverso(psASaldo), {}, {}, false};
}

EsitoCella scPreEvaManu::ClicSpese(const QString& psSelez) {
    return {true, Inverso(psSelez), {}, {}, false};
}

// Example: "10" and "2.5" give "7.5".
QString scPreEvaManu::QtaAperta(const QString& psQta, const QString& psQtaEvasa) {
    return TestoQuantita(Numero(psQta) - Numero(psQtaEvasa));
}

// Rows are scanned in order; the first negative quantity stops the scan. The run goes ahead only
// when at least one row has a positive quantity or ASaldo S, and for a non-EU document only with a
// positive exchange rate.
EsitoProsegui scPreEvaManu::ControllaProsegui(const std::vector<RigaProsegui>& righe, bool pbNonCee,
                                              const QString& psCambio) {
    EsitoProsegui e;
    bool daFare = false;
    for (size_t i = 0; i < righe.size(); ++i) {
        const RigaProsegui& r = righe[i];
        // A Null quantity is neither negative nor positive.
        const double q = r.qtaDaEva.isEmpty() ? 0 : Numero(r.qtaDaEva);
        if (q < 0) {
            e.esito = EsitoProsegui::QtaNegativa;
            // The index of the row within righe, counted from 0; rows after it are not looked at.
            e.rigaNegativa = static_cast<int>(i);
            e.messaggio = QStringLiteral("Non è possibile evadere Quantità negative");
            return e;
        }
        // A row with quantity 0 and ASaldo S still counts as work.
        if (q > 0 || Si(r.aSaldo)) {
            daFare = true;
        }
        // soloASaldo is cleared by the first row with a positive quantity.
        if (q > 0) {
            e.soloASaldo = false;
        }
    }
    if (!daFare) {
        // Nothing to run: no message is set.
        e.esito = EsitoProsegui::Salta;
        return e;
    }
    if (pbNonCee) {
        // The exchange rate is read only for a non-EU document; otherwise cambio keeps its initial
        // value.
        e.cambio = Numero(psCambio);
        // A rate of 0 or less would turn every amount of the document into nothing or its
        // opposite.
        if (!(e.cambio > 0)) {
            e.esito = EsitoProsegui::CambioMancante;
            e.messaggio = QStringLiteral("E' obbligatorio inserire il cambio");
            return e;
        }
    }
    e.esito = EsitoProsegui::Lancia;
    return e;
}
