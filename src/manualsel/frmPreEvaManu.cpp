#include "manualsel/frmPreEvaManu.h"

#include "company/CaricaMaschera.h"
#include "company/DbAzienda.h"
#include "company/GestoreMaschera.h"
#include "company/Monete.h"
#include "company/ParametriAzienda.h"
#include "company/TastiMaschera.h"
#include "frame/CodiciTasto.h"
#include "frame/FunVarie.h"
#include "frame/Maschere.h"
#include "frame/MsgCom.h"
#include "frame/ParametriMenu.h"
#include "frame/Riquadri.h"
#include "frame/RisVid.h"
#include "frame/StatoFrame.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/TestiSelezione.h"
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Dravek.h"
#include "suite/values/Numeri.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace {

// The form is drawn in twips, 15 to a pixel.
int Px(int twips) {
    return twips / 15;
}

constexpr int kLarghezza = 12000;
constexpr int kAltezza = 7900;

// The standard head fields, in their order (the order code of a field is its place minus 2).
struct CampoTesta {
    const char* campo;
    const char* titolo;  // null: hidden
    int larghezza;
    bool libero;
    bool centrato;
};
constexpr CampoTesta kCampiTesta[] = {
    {"PreVenEvaTest.Utente", nullptr, 0, false, false},
    {"PreVenEvaTest.Anno", nullptr, 0, false, false},
    {"PreVenEvaTest.NumRif", "Nr.Rif.", 700, false, false},
    {"PreVenTest.DataRif", "Data Rif.", 1000, false, true},
    {"PreVenEvaTest.Selez", "Sel.", 500, true, true},
    {"PreVenEvaTest.EvadeTutto", "Tutto", 600, true, true},
    {"PreVenTest.Descrizione", "Descrizione", 2500, false, false},
    {"PreVenTest.Stato", "Stato", 600, false, false},
    {"PreVenTest.RifCli", "Riferimento cliente", 2000, false, false},
    {"PreVenTest.DataCons", "Dt. Cons.", 1000, false, false},
    {"PreVenTest.ConsTotale", "Cons.Tot.", 900, false, false},
    {"PreVenTest.PrevAperto", "Aperto", 700, false, false},
    {"PreVenTest.Pagamento", "Pagamento", 1200, false, false},
    {"PreVenTest.MagazzProv", "Mag.Prov.", 900, false, false},
    {"PreVenTest.IvaSosp", "Iva Sosp", 900, false, false},
    {"PreVenTest.PrezziIvati", "Prz. Ivati", 900, false, false},
    {"PreVenTest.Iva", "Iva", 600, false, false},
    {"PreVenTest.Moneta", "Moneta", 800, false, false},
    {"PreVenTest.ScontoPag", "Scon.Pag.", 1000, false, false},
    {"PreVenTest.Banca", "Banca", 1200, false, false},
    {"PreVenTest.IndSped", "Ind.Sped.", 900, false, false},
    {"PreVenTest.Vettore", "Vettore", 800, false, false},
    {"PreVenTest.Resa", "Resa", 600, false, false},
    {"PreVenTest.Agente1", "Agente 1", 900, false, false},
    {"PreVenTest.Agente2", "Agente 2", 900, false, false},
    {"PreVenTest.MagazzDest", "Mag.Dest.", 1000, false, false},
    {"PreVenTest.Lingua", "Lingua", 900, false, false},
};
constexpr int kNumCampiTesta = 27;
constexpr int kTestaSelez = 4;
constexpr int kTestaEvadeTutto = 5;
constexpr int kTestaConsTotale = 10;

// The body fields the grid shows, with their layout; Livello1 and Livello2 only with levels.
struct CampoCorpo {
    const char* campo;
    const char* titolo;
    int larghezza;
    bool libero;
    bool nero;  // black divider: a column the user works with
};
constexpr CampoCorpo kCampiCorpo[] = {
    {"NumRif", "Nr.Rif.", 700, false, false},
    {"RigDet", "Riga", 570, false, false},
    {"Livello1", "Liv1", 500, false, false},
    {"Livello2", "Liv2", 500, false, false},
    {"Articolo", "Cod. Articolo", 1300, false, false},
    {"UM", "UM", 430, false, false},
    {"Qta", "Qta Ord.", 870, false, false},
    {"QtaEvasa", "Qta Evasa", 1020, false, true},
    {"QtaDaEva", "Da Evad.", 1020, true, true},
    {"ASaldo", "A Saldo", 800, true, true},
    {"ValUnitario", "Val. Unitario", 1200, false, false},
    {"DataCons", "Dt. Cons", 1000, false, false},
    {"Descrizione", "Descrizione", 5300, false, false},
};

struct CampoSpesa {
    const char* campo;
    const char* titolo;  // null: hidden
    int larghezza;
    bool importo;
};
constexpr CampoSpesa kCampiSpese[] = {
    {"PreVenEvaSpese.Utente", nullptr, 0, false},
    {"PreVenEvaSpese.Anno", nullptr, 0, false},
    {"PreVenEvaSpese.NumRif", "Nr.Rif.", 700, false},
    {"PreVenEvaSpese.Riga", "Riga", 570, false},
    {"PreVenSpese.Spesa", "Spesa", 650, false},
    {"Spese.Descrizione", "Descrizione", 2900, false},
    {"PreVenEvaSpese.Selez", "Sel.", 570, false},
    {"PreVenSpese.Iva", "Iva", 500, false},
    {"PreVenSpese.Percentuale", "%", 700, false},
    {"PreVenSpese.Importo", "Importo", 1250, true},
    {"PreVenSpese.ImportoMax", "Importo Max.", 1250, true},
    {"PreVenSpese.ImportoMin", "Importo Min.", 1250, true},
    {"PreVenSpese.SoggRitAcc", "RitAcc", 500, false},
};
constexpr int kSpeseSelez = 6;

const QString kRiepilogo = QStringLiteral("*liv");

bool GesTaglie() {
    return LeggiParametroMenu(QStringLiteral("Mag.GesTaglie")).testo().toUpper() == u"S";
}

// The whole numbers of a column-order setting greater than 0, in their order.
std::vector<int> LeggiOrdine(const QString& psChiave) {
    std::vector<int> ordine;
    const QString testo = LeggiPersonal(QStringLiteral("Preventivi"), psChiave, QString()).testo();
    if (testo.isEmpty()) {
        return ordine;
    }
    for (const QString& pezzo : testo.split(u',')) {
        const int n = pezzo.trimmed().toInt();
        if (n > 0) {
            ordine.push_back(n);
        }
    }
    return ordine;
}

bool StessaQuantita(double a, double b) {
    return std::llround(a * 1e8) == std::llround(b * 1e8);
}

QString TestoQuantita(double v) {
    return QString::number(v, 'g', 15);
}

const QString kMsgSiNo = QStringLiteral("Si prega di inserire: S=Si  , N=No ");
const QString kMsgSaldoRiepilogo = QStringLiteral(
    "Nella riga riepilogativa dei livelli non si può evadere a saldo\n"
    "Eventualmente passare nella modalità che mostra i livelli");

// A yes/no cell: upper case, "S" or "N", else refused with the message.
bool ControllaSiNo(QString& testo) {
    testo = testo.toUpper();
    if (testo != u"S" && testo != u"N") {
        MsgBoxSistema(kMsgSiNo);
        return false;
    }
    return true;
}

}  // namespace

void GrigliaSelezione::ConfermaCella() {
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

frmPreEvaManu::frmPreEvaManu() : mgRs(std::make_unique<GestRecordset>()) {
    setObjectName(QStringLiteral("frmPreEvaManu"));
    setWindowTitle(QStringLiteral("Selezione preventivi da evadere"));
    CreaControlli();
}

frmPreEvaManu::~frmPreEvaManu() = default;

void frmPreEvaManu::CreaControlli() {
    const char* didascalie[] = {"Preventivi del cliente:", "Cambio :", "Del:"};
    const int posizioni[][4] = {
        {120, 150, 1900, 255}, {7400, 150, 800, 255}, {9600, 150, 450, 255}};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(didascalie[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1"));
        Label1[i]->setProperty(kProprietaIndice, i);
        Label1[i]->setGeometry(Px(posizioni[i][0]), Px(posizioni[i][1]), Px(posizioni[i][2]),
                               Px(posizioni[i][3]));
    }
    labCliente = new QLabel(this);
    labCliente->setObjectName(QStringLiteral("lab"));
    labCliente->setProperty(kProprietaIndice, 10);
    labCliente->setGeometry(Px(2100), Px(150), Px(5200), Px(255));
    txtCambio = new QLineEdit(this);
    txtCambio->setObjectName(QStringLiteral("txt"));
    txtCambio->setProperty(kProprietaIndice, 20);
    txtCambio->setGeometry(Px(8250), Px(105), Px(1300), Px(315));
    labDataCambio = new QLabel(this);
    labDataCambio->setObjectName(QStringLiteral("lab"));
    labDataCambio->setProperty(kProprietaIndice, 11);
    labDataCambio->setGeometry(Px(10100), Px(150), Px(1500), Px(255));

    const int griglie[][2] = {{540, 2100}, {2760, 2700}, {5580, 1500}};
    for (int i = 0; i < 3; ++i) {
        mgModelli[i] = new ModelloGriglia(*mgRs, this);
        auto* g = new GrigliaSelezione(this);
        g->setObjectName(QStringLiteral("dbgLista"));
        g->setProperty(kProprietaIndice, i);
        g->setModel(mgModelli[i]);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
        g->verticalHeader()->setDefaultSectionSize(Px(285));
        g->setGeometry(Px(120), Px(griglie[i][0]), Px(kLarghezza - 360), Px(griglie[i][1]));
        dbgLista[i] = g;
        connect(g, &QAbstractItemView::clicked, this, [this, i] { dbgLista_Click(i); });
        TimSel[i] = new QTimer(this);
        TimSel[i]->setInterval(1);
        connect(TimSel[i], &QTimer::timeout, this, [this, i] { TimSel_Timer(i); });
        mgModelli[i]->controllo = [this, i](int riga, int colonna, QString& testo,
                                            std::map<int, QString>& altre) {
            return dbgLista_BeforeColUpdate(i, riga, colonna, testo, altre);
        };
    }
    mgModelli[Testa]->dopoScrittura = [this](int riga) {
        ModelloGriglia& m = DatLi(Testa);
        const QString chiave = m.Chiave();
        mgSel->TestaAggiornata(static_cast<int16_t>(m.Testo(riga, u"Anno").toInt()),
                               m.Testo(riga, u"NumRif").toInt());
        // A quote whose lock was refused is unticked again by the selection.
        if (m.Chiave() == chiave && riga < mgRs->NumRecord(chiave)) {
            mgRs->MuoviA(chiave, riga);
            mgRs->Riaggiorna(chiave);
            emit m.dataChanged(m.index(riga, 0), m.index(riga, m.columnCount() - 1));
        }
    };
    mgModelli[Corpo]->dopoScrittura = [this](int riga) {
        ModelloGriglia& m = DatLi(Corpo);
        mgSel->CorpoAggiornato(static_cast<int16_t>(m.Testo(riga, u"Anno").toInt()),
                               m.Testo(riga, u"NumRif").toInt(), m.Testo(riga, u"RigLiv").toInt(),
                               m.Testo(riga, u"Livello1"), m.Testo(riga, u"Livello2"));
    };

    const int y = 7200;
    comLivelli = new QPushButton(QStringLiteral("&Nascondi Livelli"), this);
    comLivelli->setObjectName(QStringLiteral("comLivelli"));
    comLivelli->setGeometry(Px(120), Px(y), Px(2000), Px(450));
    ComVisualizza = new QPushButton(QStringLiteral("&Visualizza"), this);
    ComVisualizza->setObjectName(QStringLiteral("ComVisualizza"));
    ComVisualizza->setGeometry(Px(4800), Px(y), Px(1500), Px(450));
    // It has nothing to show yet.
    ComVisualizza->setVisible(false);
    ComAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    ComAnnulla->setObjectName(QStringLiteral("ComAnnulla"));
    ComAnnulla->setGeometry(Px(7800), Px(y), Px(1700), Px(450));
    ComProsegui = new QPushButton(QStringLiteral("&Prosegui >>>"), this);
    ComProsegui->setObjectName(QStringLiteral("ComProsegui"));
    ComProsegui->setGeometry(Px(9700), Px(y), Px(2000), Px(450));
    for (QPushButton* b : {comLivelli, ComVisualizza, ComAnnulla, ComProsegui}) {
        b->setAutoDefault(false);
    }
    connect(comLivelli, &QPushButton::clicked, this, &frmPreEvaManu::comLivelli_Click);
    connect(ComVisualizza, &QPushButton::clicked, this, &frmPreEvaManu::ComVisualizza_Click);
    connect(ComAnnulla, &QPushButton::clicked, this, &frmPreEvaManu::ComAnnulla_Click);
    connect(ComProsegui, &QPushButton::clicked, this, &frmPreEvaManu::ComProsegui_Click);
    resize(Px(kLarghezza), Px(kAltezza));
}

void frmPreEvaManu::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The grids take the width; the buttons keep their distance from the right edge.
    const int w = width();
    for (GrigliaSelezione* g : dbgLista) {
        g->resize(std::max(w - 2 * Px(120), Px(1000)), g->height());
    }
    ComProsegui->move(
        std::max(w - Px(300) - ComProsegui->width(), ComAnnulla->x() + 1 + ComAnnulla->width()),
        ComProsegui->y());
}

void frmPreEvaManu::Form_Load() {
    setProperty("HelpContextID", 35400);
    mbOccupato = false;
    miLoadOk = -1;
    mbMostraLivelli = !Uguale(
        LeggiPersonal(QStringLiteral("Preventivi"), QStringLiteral("EvaManLivGruppo"), QString())
            .testo(),
        u"S");
    msGesTaglie = GesTaglie() ? QStringLiteral("S") : QStringLiteral("N");
    if (msGesTaglie == u"S") {
        MostraPulsLiv();
    } else {
        comLivelli->setVisible(false);
    }
    mgSel = std::make_unique<scPreEvaManu>(ogEvaPre, this);
    mgSel->obMostraLivelli = mbMostraLivelli;
    mgSel->ogCampiAgg.PrepCampiAggTe();
    miOrdTesta = LeggiOrdine(QStringLiteral("EvaOrdCampiTesta"));
    mgSel->ogCampiAgg.PrepCampiAgg();
    miOrdCorpo = LeggiOrdine(QStringLiteral("EvaOrdCampiCorpo"));
    CaricaMaschera(this, false, true, true);
    FineCaricaMaschera(this, false, true);
    // F10 is served on its release by the grids: nothing else may take it first.
    if (GestoreMaschera* g = GestoreMaschera::Di(this)) {
        g->ImpostaKeyDown([this](int& piKeyCode, int piShift) {
            if (piKeyCode == kTastoF10) {
                piKeyCode = 0;
            }
            GestTastiToolbar(piKeyCode, piShift, this);
        });
    }
    miLoadOk = 1;
    mbInProsegui = false;
}

void frmPreEvaManu::EvasioneManuale() {
    if (miLoadOk != 1) {
        Form_Load();
    }
    mgSel->EvasioneManuale();
    if (!mbChiusa) {
        show();
        SegnalaForm(objectName());
    }
}

void frmPreEvaManu::Chiudi() {
    if (mbChiusa) {
        return;
    }
    mbChiusa = true;
    ScaricaForm(this);
}

void frmPreEvaManu::closeEvent(QCloseEvent* evento) {
    evento->accept();
    mbChiusa = true;
    for (QTimer* t : TimSel) {
        t->stop();
    }
    if (miLoadOk != 1) {
        return;
    }
    miLoadOk = 0;
    try {
        mgSel->FineSelezione();
    } catch (...) {
        // Unloading goes on: the selection reported what it could not clear.
    }
    for (int i = 0; i < 3; ++i) {
        mgModelli[i]->Imposta(QString(), {});
        if (!msKeyGriglia[i].isEmpty()) {
            try {
                mgRs->ChiudiRs(msKeyGriglia[i]);
            } catch (...) {
            }
            msKeyGriglia[i].clear();
        }
    }
}

void frmPreEvaManu::MostraPulsLiv() {
    comLivelli->setText(mbMostraLivelli ? QStringLiteral("&Nascondi Livelli")
                                        : QStringLiteral("&Mostra Livelli"));
}

void frmPreEvaManu::comLivelli_Click() {
    dbgLista[Corpo]->ConfermaCella();
    mbMostraLivelli = !mbMostraLivelli;
    mgSel->obMostraLivelli = mbMostraLivelli;
    MostraPulsLiv();
    try {
        Imposta_Griglia_Corpo();
    } catch (...) {
        msgCom(TestoErroreSelezione(QStringLiteral("Imposta_Griglia_Corpo")));
    }
}

double frmPreEvaManu::Fattore() const {
    return odRisVidVal > 0 ? odRisVidVal : 1;
}

int frmPreEvaManu::Larghezza(int twips) const {
    return static_cast<int>(std::lround(Px(twips) * Fattore()));
}

int frmPreEvaManu::AmountDecimals() const {
    const int dec = LeggiMoneta(mgSel ? mgSel->osMonetaGruppo : QString());
    return dec >= 0 ? dec : 2;
}

void frmPreEvaManu::ApriGriglia(int i, const QString& sql, const QStringList& campi) {
    ModelloGriglia& m = *mgModelli[static_cast<size_t>(i)];
    m.Imposta(QString(), {});
    if (!msKeyGriglia[i].isEmpty()) {
        try {
            mgRs->ChiudiRs(msKeyGriglia[i]);
        } catch (...) {
            // Already closed elsewhere: the new recordset takes its place all the same.
        }
        msKeyGriglia[i].clear();
    }
    msKeyGriglia[i] = mgRs->ApriRs(ConnAzienda(), gsNomeDb, QString(), sql, false, kRsModificabile);
    m.Imposta(msKeyGriglia[i], campi);
    GrigliaSelezione* g = dbgLista[static_cast<size_t>(i)];
    for (int c = 0; c < m.columnCount(); ++c) {
        g->setColumnHidden(c, false);
    }
}

void frmPreEvaManu::Imposta_Griglia_Testa() {
    QStringList lista;  // as in the SELECT
    QStringList campi;  // as the model reads them
    miPosColTesta.assign(kNumCampiTesta, -1);
    std::vector<bool> extraUsata(mgSel->ogCampiAgg.testa.size(), false);
    auto aggiungiStd = [&](int n) {
        if (miPosColTesta[n] >= 0) {
            return;
        }
        miPosColTesta[n] = static_cast<int>(lista.size());
        lista << QLatin1String(kCampiTesta[n].campo);
        campi << QLatin1String(kCampiTesta[n].campo);
    };
    auto aggiungiExtra = [&](size_t n) {
        if (extraUsata[n]) {
            return;
        }
        extraUsata[n] = true;
        const CampoAggiuntivo& c = mgSel->ogCampiAgg.testa[n];
        const QString nome = c.titolo.isEmpty() ? c.campo : c.titolo;
        if (nome.compare(c.campo, Qt::CaseInsensitive) == 0) {
            lista << c.campo;
        } else {
            lista << c.campo + QStringLiteral(" as ") + nome;
        }
        campi << nome;
    };
    aggiungiStd(0);
    aggiungiStd(1);
    for (int codice : miOrdTesta) {
        if (codice >= 1 && codice <= kNumCampiTesta - 2) {
            aggiungiStd(codice + 1);
        } else if (codice > 100 && codice - 100 <= static_cast<int>(extraUsata.size())) {
            aggiungiExtra(static_cast<size_t>(codice - 101));
        }
    }
    for (int n = 2; n < kNumCampiTesta; ++n) {
        aggiungiStd(n);
    }
    for (size_t n = 0; n < extraUsata.size(); ++n) {
        aggiungiExtra(n);
    }
    const QString sql =
        QStringLiteral("Select ") + lista.join(u',') +
        QStringLiteral(
            " FROM PreVenEvaTest INNER JOIN PreVenTest"
            " On PreVenEvaTest.Anno = PreVenTest.Anno"
            " And PreVenEvaTest.NumRif = PreVenTest.NumRif"
            " Where PreVenEvaTest.Utente = ") +
        UtilDbase::FormattaSql(UtenteRun(), kTipoTesto) +
        QStringLiteral(" ORDER BY PreVenEvaTest.Anno, PreVenEvaTest.NumRif,PreVenTest.DataRif");
    ApriGriglia(Testa, sql, campi);
    QCoreApplication::processEvents();
    if (mgRs->NumRecord(msKeyGriglia[Testa]) == 0) {
        msgCom(QStringLiteral("Fine elaborazione"));
        Chiudi();
        return;
    }
    ModelloGriglia& m = DatLi(Testa);
    GrigliaSelezione* g = dbgLista[Testa];
    for (int n = 0; n < kNumCampiTesta; ++n) {
        const CampoTesta& c = kCampiTesta[n];
        const int col = miPosColTesta[n];
        if (!c.titolo) {
            g->setColumnHidden(col, true);
            continue;
        }
        m.Didascalia(col, QString::fromUtf8(c.titolo));
        g->setColumnWidth(col, Larghezza(c.larghezza));
        if (c.libero) {
            m.Libera(col);
        }
        if (c.centrato) {
            m.Centrata(col);
        }
    }
    for (const CampoAggiuntivo& c : mgSel->ogCampiAgg.testa) {
        const int col = m.Colonna(c.titolo.isEmpty() ? c.campo : c.titolo);
        if (col >= 0 && c.larghezza > 0) {
            g->setColumnWidth(col, Larghezza(c.larghezza));
        }
    }
    emit m.headerDataChanged(Qt::Horizontal, 0, m.columnCount() - 1);
}

void frmPreEvaManu::Imposta_Griglia_Corpo() {
    const bool livelli = msGesTaglie != u"N";
    std::vector<const CampoCorpo*> standard;
    for (const CampoCorpo& c : kCampiCorpo) {
        if (livelli || (qstrcmp(c.campo, "Livello1") != 0 && qstrcmp(c.campo, "Livello2") != 0)) {
            standard.push_back(&c);
        }
    }
    const auto& extra = mgSel->ogCampiAgg.corpo;
    QStringList lista;
    std::vector<bool> stdUsato(standard.size(), false);
    std::vector<bool> extraUsata(extra.size(), false);
    for (int codice : miOrdCorpo) {
        if (codice >= 1 && codice <= static_cast<int>(standard.size())) {
            if (!stdUsato[static_cast<size_t>(codice - 1)]) {
                stdUsato[static_cast<size_t>(codice - 1)] = true;
                lista << QLatin1String(standard[static_cast<size_t>(codice - 1)]->campo);
            }
        } else if (codice > 100 && codice - 100 <= static_cast<int>(extra.size())) {
            if (!extraUsata[static_cast<size_t>(codice - 101)]) {
                extraUsata[static_cast<size_t>(codice - 101)] = true;
                lista << extra[static_cast<size_t>(codice - 101)].colonna;
            }
        }
    }
    for (size_t n = 0; n < standard.size(); ++n) {
        if (!stdUsato[n]) {
            lista << QLatin1String(standard[n]->campo);
        }
    }
    for (size_t n = 0; n < extra.size(); ++n) {
        if (!extraUsata[n]) {
            lista << extra[n].colonna;
        }
    }
    lista << QStringLiteral("Utente") << QStringLiteral("Anno") << QStringLiteral("RigLiv");
    if (!livelli) {
        lista << QStringLiteral("Livello1") << QStringLiteral("Livello2");
    }
    lista << QStringLiteral("RigLivRAEE");
    QString sql = QStringLiteral("Select ") + lista.join(u',') +
                  QStringLiteral(" FROM PreVenEvaDett Where PreVenEvaDett.Utente = ") +
                  UtilDbase::FormattaSql(UtenteRun(), kTipoTesto);
    if (GesTaglie()) {
        sql += (mbMostraLivelli ? QStringLiteral(" and (Livello1 <> ")
                                : QStringLiteral(" and (Livello1 = ")) +
               UtilDbase::FormattaSql(kRiepilogo, kTipoTesto) +
               QStringLiteral(" or (Livello1 = ' ' And Livello2 = ' '))");
    }
    sql += QStringLiteral(
        " ORDER BY PreVenEvaDett.Anno, PreVenEvaDett.NumRif"
        " ,PreVenEvaDett.RigDet,PreVenEvaDett.Livello1,PreVenEvaDett.Livello2");
    ApriGriglia(Corpo, sql, lista);
    ModelloGriglia& m = DatLi(Corpo);
    GrigliaSelezione* g = dbgLista[Corpo];
    for (const char* nascosto : {"Utente", "Anno", "RigLiv", "RigLivRAEE"}) {
        g->setColumnHidden(m.Colonna(QString::fromLatin1(nascosto)), true);
    }
    const int decimaliQta = giNumDecQta;
    for (const CampoCorpo* c : standard) {
        const int col = m.Colonna(QString::fromLatin1(c->campo));
        m.Didascalia(col, QString::fromUtf8(c->titolo));
        g->setColumnWidth(col, Larghezza(c->larghezza));
        if (c->libero) {
            m.Libera(col);
        }
    }
    m.Decimali(m.Colonna(u"Qta"), decimaliQta);
    m.Decimali(m.Colonna(u"QtaDaEva"), decimaliQta);
    m.Decimali(m.Colonna(u"ValUnitario"), AmountDecimals());
    m.Centrata(m.Colonna(u"ASaldo"));
    if (!livelli) {
        g->setColumnHidden(m.Colonna(u"Livello1"), true);
        g->setColumnHidden(m.Colonna(u"Livello2"), true);
    }
    if (gbDisabTermVisPrz) {
        g->setColumnHidden(m.Colonna(u"ValUnitario"), true);
    }
    for (const CampoAggiuntivo& c : extra) {
        const int col = m.Colonna(c.colonna);
        m.Didascalia(col, c.titolo);
        if (c.larghezza > 0) {
            g->setColumnWidth(col, Larghezza(c.larghezza));
        }
    }
    emit m.headerDataChanged(Qt::Horizontal, 0, m.columnCount() - 1);
    QCoreApplication::processEvents();
    mbOccupato = true;
}

void frmPreEvaManu::Imposta_Griglia_Spese() {
    QStringList campi;
    for (const CampoSpesa& c : kCampiSpese) {
        campi << QLatin1String(c.campo);
    }
    const QString sql =
        QStringLiteral("Select ") + campi.join(u',') +
        QStringLiteral(
            " FROM (PreVenEvaSpese LEFT JOIN PreVenSpese"
            " ON PreVenSpese.Anno = PreVenEvaSpese.Anno"
            " AND PreVenSpese.NumRif = PreVenEvaSpese.NumRif"
            " AND PreVenSpese.Riga = PreVenEvaSpese.Riga)"
            " LEFT JOIN Spese ON Spese.Spesa = PreVenSpese.Spesa"
            " Where PreVenEvaSpese.Utente = ") +
        UtilDbase::FormattaSql(UtenteRun(), kTipoTesto) +
        QStringLiteral(" ORDER BY PreVenEvaSpese.Anno, PreVenEvaSpese.NumRif ,PreVenEvaSpese.Riga");
    ApriGriglia(Spese, sql, campi);
    ModelloGriglia& m = DatLi(Spese);
    GrigliaSelezione* g = dbgLista[Spese];
    const int decimali = AmountDecimals();
    for (int col = 0; col < static_cast<int>(std::size(kCampiSpese)); ++col) {
        const CampoSpesa& c = kCampiSpese[col];
        if (!c.titolo) {
            g->setColumnHidden(col, true);
            continue;
        }
        m.Didascalia(col, QString::fromUtf8(c.titolo));
        g->setColumnWidth(col, Larghezza(c.larghezza));
        if (c.importo) {
            m.Decimali(col, decimali);
        }
    }
    // Ticked by a click only.
    m.Centrata(kSpeseSelez);
    emit m.headerDataChanged(Qt::Horizontal, 0, m.columnCount() - 1);
    QCoreApplication::processEvents();
    mbOccupato = true;
}

void frmPreEvaManu::RicostruisciGriglie(int piGriglie) {
    if (mbChiusa) {
        return;
    }
    if (piGriglie & VistaPreEvaManu::Testa) {
        MostraGruppo();
        Imposta_Griglia_Testa();
        if (mbChiusa) {
            return;
        }
    }
    if (piGriglie & VistaPreEvaManu::Corpo) {
        Imposta_Griglia_Corpo();
    }
    if (piGriglie & VistaPreEvaManu::Spese) {
        Imposta_Griglia_Spese();
    }
    if ((piGriglie & VistaPreEvaManu::Testa) && miPosColTesta.size() > kTestaSelez) {
        dbgLista[Testa]->setCurrentIndex(DatLi(Testa).index(0, miPosColTesta[kTestaSelez]));
    }
}

void frmPreEvaManu::MostraGruppo() {
    labCliente->setText(mgSel->osCliente);
    txtCambio->setEnabled(mgSel->obNonCee);
    if (mgSel->obNonCee && mgSel->odCambio > 0) {
        txtCambio->setText(TestoNumero(mgSel->odCambio));
    } else {
        txtCambio->clear();
    }
    labDataCambio->setText(mgSel->obNonCee ? mgSel->otDataCambio.testo() : QString());
}

bool frmPreEvaManu::RigaRiepilogo(int piRiga) const {
    return DatLi(Corpo).Testo(piRiga, u"Livello1") == kRiepilogo;
}

bool frmPreEvaManu::dbgLista_BeforeColUpdate(int piIndice, int piRiga, int piColonna,
                                             QString& psTesto, std::map<int, QString>& pcAltre) {
    const ModelloGriglia& m = DatLi(piIndice);
    const QString campo = m.NomeColonna(piColonna).section(u'.', -1);
    switch (piIndice) {
        case Testa: {
            const bool selez = Uguale(campo, u"Selez");
            const bool tutto = Uguale(campo, u"EvadeTutto");
            if (!selez && !tutto) {
                return true;
            }
            // A refused value changes nothing else either.
            if (!ControllaSiNo(psTesto)) {
                return false;
            }
            const bool consTotale = Uguale(m.Testo(piRiga, u"ConsTotale"), u"S");
            const int colSelez = miPosColTesta[kTestaSelez];
            const int colTutto = miPosColTesta[kTestaEvadeTutto];
            if (tutto) {
                if (psTesto == u"S") {
                    pcAltre[colSelez] = QStringLiteral("S");
                } else if (consTotale) {
                    pcAltre[colSelez] = QStringLiteral("N");
                }
            } else {
                if (psTesto == u"N") {
                    pcAltre[colTutto] = QStringLiteral("N");
                } else if (consTotale) {
                    pcAltre[colTutto] = QStringLiteral("S");
                }
            }
            return true;
        }
        case Corpo:
            if (Uguale(campo, u"ASaldo")) {
                psTesto = psTesto.toUpper();
                if (RigaRiepilogo(piRiga) && psTesto != u"N") {
                    msgCom(kMsgSaldoRiepilogo);
                    return false;
                }
                return ControllaSiNo(psTesto);
            }
            if (Uguale(campo, u"QtaDaEva")) {
                const double qta = UtilDbase::Valore(
                    Variant(psTesto.isEmpty() ? QStringLiteral("0") : psTesto), true);
                psTesto = TestoQuantita(qta);
                if (qta != 0 && RigaRiepilogo(piRiga)) {
                    const double aperta =
                        UtilDbase::Valore(Variant(m.Testo(piRiga, u"Qta")), true) -
                        UtilDbase::Valore(Variant(m.Testo(piRiga, u"QtaEvasa")), true);
                    if (!StessaQuantita(qta, aperta)) {
                        psTesto = TestoQuantita(aperta);
                        msgCom(
                            QStringLiteral("Riga di riepilogo di livelli che va evaso totalmente:\n"
                                           "Per evadere parzialmente passare alla "
                                           "visualizzazione dei livelli"));
                    }
                }
            }
            return true;
        case Spese:
            return !Uguale(campo, u"Selez") || ControllaSiNo(psTesto);
        default:
            return true;
    }
}

void frmPreEvaManu::dbgLista_Click(int Index) {
    mbOccupato = false;
    TimSel[static_cast<size_t>(Index)]->start();
}

void frmPreEvaManu::TimSel_Timer(int Index) {
    if (mbOccupato) {
        mbOccupato = false;
        return;
    }
    TimSel[static_cast<size_t>(Index)]->stop();
    GrigliaSelezione* g = dbgLista[static_cast<size_t>(Index)];
    ModelloGriglia& m = DatLi(Index);
    const QModelIndex corrente = g->currentIndex();
    if (!corrente.isValid()) {
        return;
    }
    const int riga = corrente.row();
    const int col = corrente.column();
    auto si = [&](int c) { return Uguale(m.Testo(riga, c), u"S"); };
    // The switch is stored as a typed value would be: the selection hears of the row (a
    // ticked quote is locked and its rows copied).
    try {
        switch (Index) {
            case Testa: {
                const bool consTotale = Uguale(m.Testo(riga, u"ConsTotale"), u"S");
                const int colSelez = miPosColTesta[kTestaSelez];
                const int colTutto = miPosColTesta[kTestaEvadeTutto];
                const QString S = QStringLiteral("S"), N = QStringLiteral("N");
                if (col == colSelez) {
                    if (si(colSelez)) {
                        m.ScriviRiga(riga, {{colTutto, N}, {colSelez, N}});
                    } else if (consTotale) {
                        m.ScriviRiga(riga, {{colSelez, S}, {colTutto, S}});
                    } else {
                        m.ScriviRiga(riga, {{colSelez, S}});
                    }
                } else if (col == colTutto) {
                    if (si(colTutto)) {
                        std::map<int, QString> valori{{colTutto, N}};
                        if (consTotale) {
                            valori[colSelez] = N;
                        }
                        m.ScriviRiga(riga, valori);
                    } else {
                        m.ScriviRiga(riga, {{colTutto, S}, {colSelez, S}});
                    }
                }
                break;
            }
            case Corpo:
                if (col == m.Colonna(u"ASaldo")) {
                    if (RigaRiepilogo(riga) && !si(col)) {
                        msgCom(kMsgSaldoRiepilogo);
                        return;
                    }
                    m.ScriviRiga(riga,
                                 {{col, si(col) ? QStringLiteral("N") : QStringLiteral("S")}});
                }
                break;
            case Spese:
                if (col == kSpeseSelez) {
                    m.ScriviRiga(riga,
                                 {{col, si(col) ? QStringLiteral("N") : QStringLiteral("S")}});
                }
                break;
            default:
                break;
        }
    } catch (...) {
        // The cell keeps its value: nothing was stored.
    }
}

void frmPreEvaManu::dbgLista_KeyUp(int Index, int KeyCode, int /*Shift*/) {
    try {
        if (KeyCode == kTastoF10) {
            dbgLista[static_cast<size_t>(Index)]->ConfermaCella();
            Avanti(Index);
        } else if (KeyCode == kTastoF10 - 1 && Index == Corpo) {
            GrigliaSelezione* g = dbgLista[Corpo];
            ModelloGriglia& m = DatLi(Corpo);
            const QModelIndex corrente = g->currentIndex();
            if (!corrente.isValid()) {
                return;
            }
            const int riga = corrente.row();
            const double aperta = UtilDbase::Valore(Variant(m.Testo(riga, u"Qta")), true) -
                                  UtilDbase::Valore(Variant(m.Testo(riga, u"QtaEvasa")), true);
            m.ScriviRiga(riga, {{m.Colonna(u"QtaDaEva"), TestoQuantita(aperta)}});
            g->setFocus();
            g->setCurrentIndex(corrente);
        }
    } catch (...) {
        // The key does nothing more.
    }
}

void frmPreEvaManu::Avanti(int Index) {
    const int prossima = Index + 1 > Spese ? Testa : Index + 1;
    GrigliaSelezione* g = dbgLista[static_cast<size_t>(prossima)];
    ModelloGriglia& m = DatLi(prossima);
    int col = kSpeseSelez;
    if (prossima == Testa) {
        col = miPosColTesta.size() > kTestaSelez ? miPosColTesta[kTestaSelez] : 0;
    } else if (prossima == Corpo) {
        col = m.Colonna(u"QtaDaEva");
    }
    g->setFocus();
    const int riga = g->currentIndex().isValid() ? g->currentIndex().row() : 0;
    g->setCurrentIndex(m.index(riga, col));
}

void frmPreEvaManu::ComAnnulla_Click() {
    ScaricaForm(this);
}

void frmPreEvaManu::ComProsegui_Click() {
    if (mbInProsegui) {
        return;
    }
    mbInProsegui = true;
    Clessidra(true);
    // Whatever happens on the way, the form is usable again afterwards.
    struct Fine {
        frmPreEvaManu* f;
        ~Fine() {
            f->mbInProsegui = false;
            Clessidra(false);
            if (!f->mbChiusa) {
                f->ComAnnulla->setEnabled(true);
                f->ComProsegui->setEnabled(true);
            }
        }
    } fine{this};
    for (GrigliaSelezione* g : dbgLista) {
        g->ConfermaCella();
    }
    QCoreApplication::processEvents();
    try {
        Prosegui();
    } catch (...) {
        msgCom(TestoErroreSelezione(QStringLiteral("ComProsegui_Click")));
    }
}

void frmPreEvaManu::Prosegui() {
    const QString utente = UtilDbase::FormattaSql(UtenteRun(), kTipoTesto);
    if (GesTaglie()) {
        ConnAzienda().EseguiSql(
            gsNomeDb, QStringLiteral("DELETE FROM PreVenEvaDett WHERE PreVenEvaDett.Utente=") +
                          utente + QStringLiteral(" And Livello1 = ") +
                          UtilDbase::FormattaSql(kRiepilogo, kTipoTesto));
        if (!mbMostraLivelli) {
            mbMostraLivelli = true;
            Imposta_Griglia_Corpo();
            mbMostraLivelli = false;
            QCoreApplication::processEvents();
        }
    }
    ComAnnulla->setEnabled(false);
    ComProsegui->setEnabled(false);
    bool daFare = false;
    bool soloSaldo = true;
    const QString k = msKeyGriglia[Corpo];
    if (!k.isEmpty()) {
        for (int riga = 0; riga < mgRs->NumRecord(k); ++riga) {
            mgRs->MuoviA(k, riga);
            const Variant qta = mgRs->ValoreCampo(k, u"QtaDaEva");
            const double q = qta.isVuotoONull() ? 0 : qta.numero();
            if (q < 0) {
                dbgLista[Corpo]->setCurrentIndex(
                    DatLi(Corpo).index(riga, DatLi(Corpo).Colonna(u"QtaDaEva")));
                msgCom(QStringLiteral("Non è possibile evadere Quantità negative"));
                return;
            }
            if (q > 0 || Uguale(mgRs->LeggiCampo(k, u"ASaldo").testo(), u"S")) {
                daFare = true;
            }
            if (q > 0) {
                soloSaldo = false;
            }
        }
    }
    if (daFare) {
        if (mgSel->obNonCee) {
            const double cambio = UtilDbase::Valore(Variant(txtCambio->text()), true);
            if (cambio == 0) {
                msgCom(QStringLiteral("E' obbligatorio inserire il cambio"));
                txtCambio->setFocus();
                return;
            }
            if (!ogEvaPre->ogCambi) {
                ogEvaPre->ogCambi = std::make_shared<Dravek>();
            }
            ogEvaPre->ogCambi->Funzione22(mgSel->osMoneta, true, cambio);
            ogEvaPre->ogCambi->Funzione26(mgSel->osMoneta, true, mgSel->otDataCambio);
        }
        ogEvaPre->obSoloASaldo = soloSaldo;
        // The run releases only the quote locks it is handed; any other counts as busy.
        for (const auto& [preventivo, chiave] : mgSel->PrendiLock()) {
            ogEvaPre->ConsegnaLockPre(preventivo.first, preventivo.second, chiave);
        }
        ogEvaPre->LanciaEvasionePrev();
    }
    mgSel->EstraeOrdiniCoerenti();
}

void SelezioneConMaschera::EvasioneManuale() {
    auto* f = new frmPreEvaManu;
    f->ogEvaPre = ogEvaPre;
    f->osKeySec = osKeySec;
    CaricaForm(f);
    f->EvasioneManuale();
}
