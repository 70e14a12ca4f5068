// demoauto [--corrispettivi] HOSTFILE: a demo job without a display, in this process. The program
// starts as under the menu host (its real start-up, services and parameter form, the host
// served from HOSTFILE), the form is filled and "&Ok" clicked in automatic mode, the rate
// window confirmed as proposed, boxes answered by EVASPRE_UI=auto (on standard error); then a
// short report read from the database goes to standard output, and the host's "fine" closes
// the program. The main job is the normal run into invoices, purchase orders asked for all
// articles where the company has its purchase settings; with --corrispettivi the
// retail-receipt run ("Evasione con corrispettivo") instead. Each job wants a fresh demo
// database: the invoice run leaves no quote open for the other. A demo tool, not a feature
// of the program.
#include "HostDemo.h"
#include "app/ModuloPrincipale.h"
#include "app/ServiziProgramma.h"
#include "company/Livelli.h"
#include "frame/AvvioProgramma.h"
#include "frame/MenuComandiClie.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "manualsel/DelegatoGriglia.h"
#include "run/AvvioEvasione.h"
#include "run/frmCambi.h"
#include "run/frmEvasPre.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/Errore.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>

namespace {

void Scrivi(const QString& riga) {
    std::fputs((riga + u'\n').toUtf8().constData(), stdout);
}

// The offscreen platform warns of every window call it cannot carry out (raise, size hints,
// grabs): nothing is wrong, and the lines buried the report. Any other message is written as
// Qt writes it.
void FiltraAvvisiPiattaforma(QtMsgType tipo, const QMessageLogContext& contesto,
                             const QString& testo) {
    static const char* const kChiamateFinestra[] = {"setParent!",
                                                    "raise()",
                                                    "lower()",
                                                    "propagateSizeHints()",
                                                    "setting window opacity",
                                                    "setting window masks",
                                                    "grabbing the keyboard",
                                                    "grabbing the mouse"};
    constexpr QStringView kNonSupporta = u"This plugin does not support ";
    if (tipo == QtWarningMsg && testo.startsWith(kNonSupporta)) {
        const QStringView chiamata = QStringView(testo).mid(kNonSupporta.size());
        for (const char* c : kChiamateFinestra) {
            if (chiamata == QLatin1StringView(c)) {
                return;
            }
        }
    }
    std::fputs((qFormatLogMessage(tipo, contesto, testo) + u'\n').toLocal8Bit().constData(),
               stderr);
}

// An amount as the forms show it: thousands grouped, two decimals ("1.152,80").
QString Importo(const Variant& v) {
    return FormattaMaschera(v.valuta().toDouble(), MascheraDecimali(2));
}

// A level code as the selection form shows it: a row without a level has none, not the
// placeholder the article tables keep.
QString Livello(const Variant& v) {
    const QString livello = v.testo();
    return livello == kLivelloVuoto ? QString() : livello;
}

bool ColonnaLivello(const QString& colonna) {
    return colonna == u"Livello1" || colonna == u"Livello2";
}

// Each row of a query, its columns as texts joined by " | " ("-" for Null or empty).
QStringList Righe(const QString& sql, const QStringList& colonne, const QStringList& importi = {}) {
    GestRecordset rs;
    const QString k = rs.ApriRs(*gConn, gsNomeDb, QString(), sql, false, kRsSoloLettura);
    QStringList righe;
    for (; !rs.Eof(k); rs.MuoviSucc(k)) {
        QStringList r;
        for (const QString& c : colonne) {
            const Variant v = rs.ValoreCampo(k, c);
            const QString testo = v.isVuotoONull()      ? QString()
                                  : importi.contains(c) ? Importo(v)
                                  : ColonnaLivello(c)   ? Livello(v)
                                                        : v.testo();
            r << (testo.isEmpty() ? QStringLiteral("-") : testo);
        }
        righe << r.join(QStringLiteral(" | "));
    }
    rs.ChiudiRs(k);
    return righe;
}

// An empty section says so with a mark that reads right under every title, whatever its
// gender and number.
void Sezione(const QString& titolo, const QStringList& righe) {
    Scrivi(titolo);
    if (righe.isEmpty()) {
        Scrivi(QStringLiteral("  (vuoto)"));
    }
    for (const QString& r : righe) {
        Scrivi(QStringLiteral("  ") + r);
    }
}

// What every run reports last: the quote states, what stayed listed or locked, the run log.
void Coda(const scEvaPrev* motore) {
    Sezione(QStringLiteral("Stato dei preventivi (numero | stato):"),
            Righe(QStringLiteral("select * from PreVenTest order by Anno, NumRif"),
                  {"NumRif", "Stato"}));
    Sezione(
        QStringLiteral("Documenti rimasti in elaborazione e lock:"),
        Righe(QStringLiteral("select * from DocDaElab order by NumReg"), {"Programma", "NumReg"}) +
            Righe(QStringLiteral("select * from LockGest order by Tipo, NumReg"),
                  {"Tipo", "NumReg", "Utente"}));
    const QString log = motore ? motore->osErrori.trimmed() : QString();
    Sezione(QStringLiteral("Registro della corsa:"),
            log.isEmpty() ? QStringList{} : log.split(u'\n'));
}

// The purchase orders with their totals, their rows with the quote row each was bought for,
// and the quantities the orders booked as ordered from suppliers.
void OrdiniFornitore() {
    const QStringList importi = {"TotMerce", "TotIva", "TotDocum", "ValUnitario", "ValTotale"};
    Sezione(QStringLiteral("Ordini a fornitore (numero | fornitore | tipo | magazzino | moneta | "
                           "merce | iva | totale | nota):"),
            Righe(QStringLiteral("select * from OrdAcqTes order by Anno, NumRif"),
                  {"NumRif", "MagazzProv", "FattDocumento", "MagazzDest", "Moneta", "TotMerce",
                   "TotIva", "TotDocum", "Nota"},
                  importi));
    Sezione(QStringLiteral("Righe degli ordini (ordine | riga | articolo | unità | quantità | "
                           "prezzo | valore | iva | preventivo | riga del preventivo):"),
            Righe(QStringLiteral("select * from OrdAcqDett order by Anno, NumRif, RigDet"),
                  {"NumRif", "RigDet", "Articolo", "UM", "Qta", "ValUnitario", "ValTotale", "Iva",
                   "NumRifProv", "RigaRifProv"},
                  importi));
    Sezione(QStringLiteral("Ordinato a fornitore (magazzino | articolo | quantità):"),
            Righe(QStringLiteral("select * from ArticoliProg where QtaOrdFor <> 0 order by "
                                 "Magazzino, Articolo, Livello1, Livello2"),
                  {"Magazzino", "Articolo", "QtaOrdFor"}));
}

// What the normal run left in the database.
void Rapporto(const scEvaPrev* motore) {
    const QStringList importi = {"TotMerce", "TotSpese",    "TotImpon",  "TotIva",
                                 "TotDocum", "ValUnitario", "ValTotale", "Importo"};
    Sezione(QStringLiteral("Fatture (numero | cliente | moneta | cambio | merce | spese | "
                           "imponibile | iva | totale):"),
            Righe(QStringLiteral("select * from FatTest order by Anno, NumRif"),
                  {"NumRif", "ContoCli", "Moneta", "Cambio", "TotMerce", "TotSpese", "TotImpon",
                   "TotIva", "TotDocum"},
                  importi));
    Sezione(
        QStringLiteral("Righe delle fatture (fattura | riga | articolo | quantità | prezzo | "
                       "valore | iva):"),
        Righe(QStringLiteral("select * from FatDett where TipoRiga <> 'D' or TipoRiga is "
                             "null order by Anno, NumRif, RigDet"),
              {"NumRif", "RigDet", "Articolo", "Qta", "ValUnitario", "ValTotale", "Iva"}, importi));
    Sezione(QStringLiteral("Taglie e colori delle righe (fattura | riga | livello 1 | livello 2 | "
                           "quantità):"),
            Righe(QStringLiteral("select * from FatLiv order by Anno, NumRif, RigLiv, Livello1, "
                                 "Livello2"),
                  {"NumRif", "RigLiv", "Livello1", "Livello2", "Qta"}));
    Sezione(QStringLiteral("Spese delle fatture (fattura | spesa | importo):"),
            Righe(QStringLiteral("select * from FatSpese order by Anno, NumRif, Riga"),
                  {"NumRif", "Spesa", "Importo"}, importi));
    // The withholding tax as the header keeps it (percentage and base) and the stamp duty the
    // electronic invoice declares.
    Sezione(QStringLiteral("Ritenuta e bollo delle fatture (fattura | % ritenuta | imponibile "
                           "ritenuta | bollo):"),
            Righe(QStringLiteral("select FatTest.NumRif as NumRif, FatTest.PercRitAcc as "
                                 "PercRitAcc, FatTest.ImponRitAcc as ImponRitAcc, "
                                 "FatTestFe.FEImportoBollo as Bollo from FatTest left join "
                                 "FatTestFe on FatTest.Anno = FatTestFe.Anno and FatTest.NumRif "
                                 "= FatTestFe.NumRif order by FatTest.Anno, FatTest.NumRif"),
                  {"NumRif", "PercRitAcc", "ImponRitAcc", "Bollo"}, {"ImponRitAcc", "Bollo"}));
    OrdiniFornitore();
    Coda(motore);
}

// What the retail-receipt run left: the counter-sale movements with their rows and sizes, the
// stock progressives they moved, the quote states.
void RapportoCorrispettivi(const scEvaPrev* motore) {
    const QStringList importi = {"ValUnitario", "ValTotale"};
    Sezione(QStringLiteral("Movimenti di magazzino (registrazione | documento | numero | causale | "
                           "magazzino | conto | moneta):"),
            Righe(QStringLiteral("select * from MovMagTes order by Anno, NumReg"),
                  {"NumReg", "FattDocumento", "NumDoc", "MagCausale", "MagazzinoProv",
                   "ContoCliFor", "Moneta"}));
    Sezione(QStringLiteral("Righe dei movimenti (registrazione | riga | articolo | quantità | "
                           "scarico | prezzo | valore):"),
            Righe(QStringLiteral("select * from MovMagDett order by Anno, NumReg, RigReg"),
                  {"NumReg", "RigLiv", "Articolo", "Qta", "QtaAggMag", "ValUnitario", "ValTotale"},
                  importi));
    Sezione(QStringLiteral("Taglie e colori dei movimenti (registrazione | riga | livello 1 | "
                           "livello 2 | quantità):"),
            Righe(QStringLiteral("select * from MovMagLiv order by Anno, NumReg, RigLiv, "
                                 "Livello1, Livello2"),
                  {"NumReg", "RigLiv", "Livello1", "Livello2", "Qta"}));
    Sezione(QStringLiteral("Progressivi di magazzino mossi (magazzino | articolo | livello 1 | "
                           "livello 2 | scaricato | impegnato):"),
            Righe(QStringLiteral("select * from ArticoliProg where QtaSCarico <> 0 order by "
                                 "Magazzino, Articolo, Livello1, Livello2"),
                  {"Magazzino", "Articolo", "Livello1", "Livello2", "QtaSCarico", "QtaImpCli"}));
    Sezione(QStringLiteral("Fatture:"),
            Righe(QStringLiteral("select * from FatTest order by Anno, NumRif"), {"NumRif"}));
    Coda(motore);
}

// Purchase orders need the company's purchase settings (a row of TabAcq).
bool AcquistiImpostati() {
    try {
        return !Righe(QStringLiteral("select * from TabAcq"), {QStringLiteral("AcqDocOrd")})
                    .isEmpty();
    } catch (const Errore&) {
        return false;
    }
}

frmEvasPre* FormParametri() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<frmEvasPre*>(w)) {
            return f;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("EVASPRE_UI")) {
        qputenv("EVASPRE_UI", "auto");
    }
    qInstallMessageHandler(FiltraAvvisiPiattaforma);
    QApplication app(argc, argv);
    ImpostaProcesso();
    const bool corrispettivi = argc == 3 && qstrcmp(argv[1], "--corrispettivi") == 0;
    if (argc != 2 && !corrispettivi) {
        std::fputs("Uso: demoauto [--corrispettivi] FILEHOST\n", stderr);
        return 2;
    }
    auto host = std::make_shared<HostDemo>(QString::fromLocal8Bit(argv[argc - 1]));
    scMenuComandiClie::ImpostaCreatore([host] { return host; });
    InstallaAgganciProgramma();
    InstallaServiziProgramma();
    InizializzaProgramma(kCodiceProgramma, host->RigaComando());
    frmEvasPre* f = FormParametri();
    if (!f || f->oiLoadOk() != 1) {
        std::fputs("demoauto: la maschera dei parametri non si è aperta\n", stderr);
        return 1;
    }

    Scrivi(corrispettivi ? QStringLiteral("== Corsa dei corrispettivi, automatica")
                         : QStringLiteral("== Corsa normale in fatture, automatica"));
    // The caption as the user reads it: the form's title and the company's name.
    Scrivi(QStringLiteral("Maschera: ") + f->windowTitle());
    if (corrispettivi) {
        f->OptTipoEva[0]->setChecked(true);
        f->OptCreaAcq[0]->setChecked(true);
        f->CheCorrispettivo->setChecked(true);
    } else {
        f->OptTipoEva[0]->setChecked(true);
        if (!AcquistiImpostati()) {
            f->OptCreaAcq[0]->setChecked(true);
            Scrivi(
                QStringLiteral("Ordini a fornitore: saltati, l'azienda dimostrativa non ha le "
                               "impostazioni degli acquisti (TabAcq)"));
        } else {
            f->OptCreaAcq[1]->setChecked(true);
            Scrivi(QStringLiteral("Ordini a fornitore: chiesti per tutti gli articoli"));
        }
    }
    // The rate window of the quotes in foreign currency: confirmed with the rates it proposes.
    QTimer cambi;
    QObject::connect(&cambi, &QTimer::timeout, [] {
        if (auto* c = qobject_cast<FrmInpCambi*>(QApplication::activeModalWidget())) {
            c->ComChiudi->click();
        }
    });
    cambi.start(20);
    f->comOk->click();
    cambi.stop();
    int esito = 0;
    try {
        if (corrispettivi) {
            RapportoCorrispettivi(f->Avvio().Motore().get());
        } else {
            Rapporto(f->Avvio().Motore().get());
        }
    } catch (const Errore& e) {
        // The database no longer answers (the run's log says why): the report stops here.
        std::fputs(("demoauto: rapporto interrotto: " + e.testo() + u'\n').toUtf8().constData(),
                   stderr);
        esito = 1;
    }

    host->Comando(QStringLiteral("fine"));
    return esito;
}
