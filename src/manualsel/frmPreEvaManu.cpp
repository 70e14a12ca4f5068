#include "manualsel/frmPreEvaManu.h"

#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "company/GestoreMaschera.h"
#include "company/Monete.h"
#include "company/TastiMaschera.h"
#include "frame/CodiciTasto.h"
#include "frame/FunVarie.h"
#include "frame/Maschere.h"
#include "frame/MsgCom.h"
#include "frame/ParametriMenu.h"
#include "frame/Riquadri.h"
#include "frame/RisVid.h"
#include "frame/StatoFrame.h"
#include "frame/modHTMLHelp.h"
#include "manualsel/DelegatoGriglia.h"
#include "manualsel/ModelloGriglia.h"
#include "manualsel/TestiSelezione.h"
#include "run/scEvaPrev.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/values/ConfrontaTesti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTimer>
#include <cmath>
#include <initializer_list>
#include <set>

namespace {

// The form is drawn in twips, 15 to a pixel.
int Px(int twips) {
    return twips / 15;
}

constexpr int kLarghezza = 12000;
constexpr int kAltezza = 7900;

// The layout of the standard head columns, in the order of the head field list
// (scPreEvaManu::CampiTesta); no caption: hidden.
struct ColonnaTesta {
    const char* titolo;
    int larghezza;
    bool libero;
    bool centrato;
    bool nero;  // black divider: a column the user works with
};
constexpr ColonnaTesta kColonneTesta[] = {
    {nullptr, 0, false, false, false},  // Utente
    {nullptr, 0, false, false, false},  // Anno
    {"Nr.Rif.", 700, false, false, false},
    {"Data Rif.", 1000, false, true, true},
    {"Sel.", 500, true, true, true},
    {"Tutto", 600, true, true, true},
    {"Descrizione", 2500, false, false, false},
    {"Stato", 600, false, false, false},
    {"Riferimento cliente", 2000, false, false, false},
    {"Dt. Cons.", 1000, false, false, false},
    {"Cons.Tot.", 900, false, false, false},
    {"Aperto", 700, false, false, false},
    {"Pagamento", 1200, false, false, false},
    {"Mag.Prov.", 900, false, false, false},
    {"Iva Sosp", 900, false, false, false},
    {"Prz. Ivati", 900, false, false, false},
    {"Iva", 600, false, false, false},
    {"Moneta", 800, false, false, false},
    {"Scon.Pag.", 1000, false, false, false},
    {"Banca", 1200, false, false, false},
    {"Ind.Sped.", 900, false, false, false},
    {"Vettore", 800, false, false, false},
    {"Resa", 600, false, false, false},
    {"Agente 1", 900, false, false, false},
    {"Agente 2", 900, false, false, false},
    {"Mag.Dest.", 1000, false, false, false},
    {"Lingua", 900, false, false, false},
};
constexpr int kTestaSelez = 4;
constexpr int kTestaEvadeTutto = 5;
constexpr int kTestaConsTotale = 10;

// How a column of the body or expense grid shows its numbers.
enum class Numeri { Nessuno, Quantita, Importo };

// The layout of the body columns, in the order of the body field list with levels
// (scPreEvaManu::CampiCorpo(true)).
struct ColonnaCorpo {
    const char* titolo;
    int larghezza;
    bool libero;
    bool nero;
    Numeri numeri;
};
constexpr ColonnaCorpo kColonneCorpo[] = {
    {"Nr.Rif.", 700, false, false, Numeri::Nessuno},
    {"Riga", 570, false, false, Numeri::Nessuno},
    {"Liv1", 500, false, false, Numeri::Nessuno},
    {"Liv2", 500, false, false, Numeri::Nessuno},
    {"Cod. Articolo", 1300, false, false, Numeri::Nessuno},
    {"UM", 430, false, false, Numeri::Nessuno},
    {"Qta Ord.", 870, false, false, Numeri::Quantita},
    {"Qta Evasa", 1020, false, true, Numeri::Nessuno},
    {"Da Evad.", 1020, true, true, Numeri::Quantita},
    {"A Saldo", 800, true, true, Numeri::Nessuno},
    {"Val. Unitario", 1200, false, false, Numeri::Importo},
    {"Dt. Cons", 1000, false, false, Numeri::Nessuno},
    {"Descrizione", 5300, false, false, Numeri::Nessuno},
};

// The layout of the expense columns, in the order of scPreEvaManu::CampiSpese; no caption:
// hidden.
struct ColonnaSpesa {
    const char* titolo;
    int larghezza;
    bool nero;
    bool importo;
};
constexpr ColonnaSpesa kColonneSpese[] = {
    {nullptr, 0, false, false},  // Utente
    {nullptr, 0, false, false},  // Anno
    {"Nr.Rif.", 700, false, false},
    {"Riga", 570, false, false},
    {"Spesa", 650, false, false},
    {"Descrizione", 2900, true, false},
    {"Sel.", 570, true, false},
    {"Iva", 500, false, false},
    {"%", 700, false, false},
    {"Importo", 1250, false, true},
    {"Importo Max.", 1250, false, true},
    {"Importo Min.", 1250, false, true},
    {"RitAcc", 500, false, false},
};
constexpr int kSpeseSelez = 6;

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

// Tells what a rule of the grids has to say, in the box it names.
void Comunica(const EsitoCella& e) {
    if (e.messaggio.isEmpty()) {
        return;
    }
    if (e.boxSistema) {
        MsgBoxSistema(e.messaggio);
    } else {
        msgCom(e.messaggio);
    }
}

}  // namespace

bool GrigliaSelezione::ConfermaCella() {
    const QModelIndex cella = currentIndex();
    QWidget* editor = indexWidget(cella);
    if (!editor) {
        return true;
    }
    // Read before closing, as the delegate hands it over; storing may rebuild the grid.
    const QByteArray proprieta = editor->metaObject()->userProperty().name();
    const QVariant valore = editor->property(proprieta.constData());
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return model()->setData(cella, valore);
}

bool GrigliaSelezione::edit(const QModelIndex& indice, EditTrigger causa, QEvent* evento) {
    if (!QTableView::edit(indice, causa, evento)) {
        return false;
    }
    if (QWidget* editor = indexWidget(indice)) {
        editor->installEventFilter(this);
    }
    return true;
}

bool GrigliaSelezione::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::KeyRelease && oggetto != this) {
        auto* tasto = static_cast<QKeyEvent*>(evento);
        const int codice = CodiceTasto(tasto);
        if ((codice == kTastoF10 || codice == kTastoF10 - 1) && !tasto->isAutoRepeat()) {
            emit TastoSuEditore(codice, StatoShift(tasto->modifiers()));
            return true;
        }
    }
    return QTableView::eventFilter(oggetto, evento);
}

void GrigliaSelezione::AnnullaCella() {
    if (QWidget* editor = indexWidget(currentIndex())) {
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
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
        {120, 150, 1900, 255}, {6900, 150, 1300, 255}, {9650, 150, 2050, 255}};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(didascalie[i]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1"));
        Label1[i]->setProperty(kProprietaIndice, i);
        Label1[i]->setGeometry(Px(posizioni[i][0]), Px(posizioni[i][1]), Px(posizioni[i][2]),
                               Px(posizioni[i][3]));
    }
    Label1[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labDataCambio = Label1[2];
    labCliente = new QLabel(this);
    labCliente->setObjectName(QStringLiteral("lab"));
    labCliente->setProperty(kProprietaIndice, 10);
    labCliente->setGeometry(Px(2100), Px(150), Px(4700), Px(255));
    txtCambio = new QLineEdit(this);
    txtCambio->setObjectName(QStringLiteral("txt"));
    txtCambio->setProperty(kProprietaIndice, 20);
    txtCambio->setGeometry(Px(8250), Px(105), Px(1300), Px(315));

    const int griglie[][2] = {{540, 2100}, {2760, 2700}, {5580, 1500}};
    for (int i = 0; i < 3; ++i) {
        mgModelli[i] = new ModelloGriglia(*mgRs, this);
        auto* g = new GrigliaSelezione(this);
        g->setObjectName(QStringLiteral("dbgLista"));
        g->setProperty(kProprietaIndice, i);
        g->setModel(mgModelli[i]);
        g->setItemDelegate(new DelegatoGriglia(g));
        // The delegate draws the dividers.
        g->setShowGrid(false);
        g->setSelectionMode(QAbstractItemView::ExtendedSelection);
        g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
        g->verticalHeader()->setDefaultSectionSize(Px(285));
        g->setGeometry(Px(120), Px(griglie[i][0]), Px(kLarghezza - 360), Px(griglie[i][1]));
        dbgLista[i] = g;
        connect(g, &QAbstractItemView::clicked, this, [this, i] { dbgLista_Click(i); });
        connect(g, &GrigliaSelezione::TastoSuEditore, this,
                [this, i](int codice, int shift) { dbgLista_KeyUp(i, codice, shift); });
        connect(g->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, i] { dbgLista_SelChange(i); });
        TimSel[i] = new QTimer(this);
        TimSel[i]->setInterval(1);
        connect(TimSel[i], &QTimer::timeout, this, [this, i] { TimSel_Timer(i); });
        mgModelli[i]->controllo = [this, i](int riga, int colonna, QString& testo,
                                            std::map<int, QString>& altre) {
            return dbgLista_BeforeColUpdate(i, riga, colonna, testo, altre);
        };
    }
    // Storing a row may lock a quote, copy its rows and rebuild the grids, letting waiting
    // events in: the form is in use meanwhile.
    mgModelli[Testa]->dopoScrittura = [this](int riga) {
        const MascheraInUso inUso(this);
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
        const MascheraInUso inUso(this);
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
    ComProsegui->installEventFilter(this);
    resize(Px(kLarghezza), Px(kAltezza));
}

bool frmPreEvaManu::eventFilter(QObject* oggetto, QEvent* evento) {
    // Qt clicks a button on its access key (Alt+P) only after showing it pressed for a moment: a
    // close typed right after it (Alt+F4) would come first and close the selection with the
    // group not run. Clicked here, at once, the group is under way when the close comes, and
    // the close waits for it.
    if (oggetto == ComProsegui && evento->type() == QEvent::Shortcut &&
        !static_cast<QShortcutEvent*>(evento)->isAmbiguous() && ComProsegui->isEnabled()) {
        ComProsegui->click();
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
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
    mgSel->ogCampiAgg.PrepCampiAggTe(mgSel->Azienda());
    miOrdTesta = LeggiOrdine(QStringLiteral("EvaOrdCampiTesta"));
    mgSel->ogCampiAgg.PrepCampiAgg(mgSel->Azienda());
    miOrdCorpo = LeggiOrdine(QStringLiteral("EvaOrdCampiCorpo"));
    msMascQta = MascheraDecimali(mgSel->Azienda().giNumDecQta);
    CaricaMaschera(mgSel->Azienda(), this, false, true, true);
    FineCaricaMaschera(this, false, true);
    // The common keys first (F1, Ctrl keys to the host, Enter); F10 is served on its release
    // by the grids, so what the common keys leave of it is cancelled here.
    if (GestoreMaschera* g = GestoreMaschera::Di(this)) {
        g->ImpostaKeyDown([this](int& piKeyCode, int piShift) {
            if (GestTastiCtrl(mgSel->Azienda(), piKeyCode, piShift, this) > 0) {
                return;
            }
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
    // The groups' extraction builds the grids, letting waiting events in.
    const MascheraInUso inUso(this);
    if (miLoadOk != 1) {
        Form_Load();
    }
    // A start on the loaded form begins the selection afresh on the new start's engine: the
    // list opened again, the ticked quotes released and the work tables emptied with the
    // first group. What the load read stays.
    mgSel->ogEvaPre = ogEvaPre;
    for (GrigliaSelezione* g : dbgLista) {
        g->AnnullaCella();
    }
    mgSel->EvasioneManuale();
    if (!mbChiusa) {
        RipristinaForm(this);
        DaiFocus(this);
        SegnalaForm(objectName());
        // The user starts on the first quote's selection.
        GrigliaSelezione* g = dbgLista[Testa];
        g->setFocus();
        if (miPosColTesta.size() > kTestaSelez) {
            g->setCurrentIndex(DatLi(Testa).index(0, miPosColTesta[kTestaSelez]));
        }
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
    // The engine's own close (Chiudi) comes where it chose to stop; any other waits for the
    // handler that is running, which goes on using the work tables and the quote list.
    if (!mbChiusa && RinviaChiusura(this, evento)) {
        return;
    }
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
    // The body grid is built again, letting waiting events in.
    const MascheraInUso inUso(this);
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
    const int dec = mgSel ? LeggiMoneta(mgSel->Azienda(), mgSel->osMonetaGruppo)
                          : LeggiMoneta(AziendaPrg(), QString());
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
    msKeyGriglia[i] = mgRs->ApriRs(mgSel->Azienda().db, QString(), sql, false, kRsModificabile);
    m.Imposta(msKeyGriglia[i], campi);
    GrigliaSelezione* g = dbgLista[static_cast<size_t>(i)];
    for (int c = 0; c < m.columnCount(); ++c) {
        g->setColumnHidden(c, false);
    }
}

void frmPreEvaManu::Imposta_Griglia_Testa() {
    const SelectGriglia sel = mgSel->SqlGrigliaTesta(miOrdTesta);
    miPosColTesta = sel.colStandard;
    ApriGriglia(Testa, sel.sql, sel.campi);
    QCoreApplication::processEvents();
    if (mgRs->NumRecord(msKeyGriglia[Testa]) == 0) {
        msgCom(QStringLiteral("Fine elaborazione"));
        Chiudi();
        return;
    }
    ModelloGriglia& m = DatLi(Testa);
    GrigliaSelezione* g = dbgLista[Testa];
    static_assert(std::size(kColonneTesta) == 27, "one layout per standard head field");
    for (size_t n = 0; n < std::size(kColonneTesta); ++n) {
        const ColonnaTesta& c = kColonneTesta[n];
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
        if (c.nero) {
            m.Nero(col);
        }
    }
    const auto& extra = mgSel->ogCampiAgg.testa;
    for (size_t n = 0; n < extra.size(); ++n) {
        ImpostaExtra(Testa, sel.colExtra[n], extra[n]);
    }
    emit m.headerDataChanged(Qt::Horizontal, 0, m.columnCount() - 1);
}

void frmPreEvaManu::ImpostaExtra(int i, int col, const CampoAggiuntivo& c) {
    ModelloGriglia& m = DatLi(i);
    m.Didascalia(col, c.titolo);
    if (c.larghezza > 0) {
        dbgLista[static_cast<size_t>(i)]->setColumnWidth(col, Larghezza(c.larghezza));
    }
    if (!c.formato.isEmpty()) {
        m.Formato(col, c.formato);
    }
}

void frmPreEvaManu::Imposta_Griglia_Corpo() {
    const bool livelli = msGesTaglie != u"N";
    const SelectGriglia sel = mgSel->SqlGrigliaCorpo(miOrdCorpo, livelli, GesTaglie());
    ApriGriglia(Corpo, sel.sql, sel.campi);
    ModelloGriglia& m = DatLi(Corpo);
    GrigliaSelezione* g = dbgLista[Corpo];
    for (const char* nascosto : {"Utente", "Anno", "RigLiv", "RigLivRAEE"}) {
        g->setColumnHidden(m.Colonna(QString::fromLatin1(nascosto)), true);
    }
    const QStringList campi = scPreEvaManu::CampiCorpo(true);
    static_assert(std::size(kColonneCorpo) == 13, "one layout per body field");
    for (int n = 0; n < campi.size(); ++n) {
        const ColonnaCorpo& c = kColonneCorpo[n];
        const int col = m.Colonna(campi[n]);
        m.Didascalia(col, QString::fromUtf8(c.titolo));
        g->setColumnWidth(col, Larghezza(c.larghezza));
        if (c.libero) {
            m.Libera(col);
        }
        if (c.nero) {
            m.Nero(col);
        }
        if (c.numeri == Numeri::Quantita) {
            m.Formato(col, msMascQta);
        } else if (c.numeri == Numeri::Importo) {
            m.Formato(col, MascheraDecimali(AmountDecimals()));
        }
    }
    m.Centrata(m.Colonna(u"ASaldo"));
    if (!livelli) {
        g->setColumnHidden(m.Colonna(u"Livello1"), true);
        g->setColumnHidden(m.Colonna(u"Livello2"), true);
    }
    if (gbDisabTermVisPrz) {
        g->setColumnHidden(m.Colonna(u"ValUnitario"), true);
    }
    const auto& extra = mgSel->ogCampiAgg.corpo;
    for (size_t n = 0; n < extra.size(); ++n) {
        ImpostaExtra(Corpo, sel.colExtra[n], extra[n]);
    }
    emit m.headerDataChanged(Qt::Horizontal, 0, m.columnCount() - 1);
    QCoreApplication::processEvents();
    mbOccupato = true;
}

void frmPreEvaManu::Imposta_Griglia_Spese() {
    const SelectGriglia sel = mgSel->SqlGrigliaSpese();
    ApriGriglia(Spese, sel.sql, sel.campi);
    ModelloGriglia& m = DatLi(Spese);
    GrigliaSelezione* g = dbgLista[Spese];
    const QString importi = MascheraDecimali(AmountDecimals());
    static_assert(std::size(kColonneSpese) == 13, "one layout per expense field");
    for (int col = 0; col < static_cast<int>(std::size(kColonneSpese)); ++col) {
        const ColonnaSpesa& c = kColonneSpese[col];
        if (!c.titolo) {
            g->setColumnHidden(col, true);
            continue;
        }
        m.Didascalia(col, QString::fromUtf8(c.titolo));
        g->setColumnWidth(col, Larghezza(c.larghezza));
        if (c.importo) {
            m.Formato(col, importi);
        }
        if (c.nero) {
            m.Nero(col);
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
    if (piGriglie & VistaPreEvaManu::Gruppo) {
        MostraGruppo();
    }
    if (piGriglie & VistaPreEvaManu::Testa) {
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
    const EtichetteCambio e = mgSel->Etichette();
    for (QWidget* w : std::initializer_list<QWidget*>{Label1[1], txtCambio, Label1[2]}) {
        w->setVisible(e.visibili);
    }
    if (e.visibili) {
        Label1[1]->setText(e.didascalia);
        txtCambio->setText(e.cambio);
        Label1[2]->setText(e.data);
    }
}

int frmPreEvaManu::ColonnaCampo(int piIndice, QStringView psCampo) const {
    // The head's own flags by their place: an extra column may read the same field.
    if (piIndice == Testa && miPosColTesta.size() > kTestaConsTotale) {
        if (Uguale(psCampo, u"Selez")) {
            return miPosColTesta[kTestaSelez];
        }
        if (Uguale(psCampo, u"EvadeTutto")) {
            return miPosColTesta[kTestaEvadeTutto];
        }
        if (Uguale(psCampo, u"ConsTotale")) {
            return miPosColTesta[kTestaConsTotale];
        }
    }
    return DatLi(piIndice).Colonna(psCampo);
}

QString frmPreEvaManu::CampoColonna(int piIndice, int piColonna) const {
    if (piIndice == Testa) {
        for (int n : {kTestaSelez, kTestaEvadeTutto}) {
            if (miPosColTesta.size() > static_cast<size_t>(n) && miPosColTesta[n] == piColonna) {
                return scPreEvaManu::CampiTesta()[n].section(u'.', -1);
            }
        }
        return {};
    }
    return DatLi(piIndice).NomeColonna(piColonna).section(u'.', -1);
}

QString frmPreEvaManu::Cella(int piIndice, int piRiga, QStringView psCampo) const {
    return DatLi(piIndice).Testo(piRiga, ColonnaCampo(piIndice, psCampo));
}

bool frmPreEvaManu::Applica(int piIndice, const EsitoCella& e, QString& psTesto,
                            std::map<int, QString>& pcAltre) const {
    psTesto = e.testo;
    for (const auto& [campo, valore] : e.altre) {
        pcAltre[ColonnaCampo(piIndice, campo)] = valore;
    }
    Comunica(e);
    return e.accettato;
}

bool frmPreEvaManu::dbgLista_BeforeColUpdate(int piIndice, int piRiga, int piColonna,
                                             QString& psTesto, std::map<int, QString>& pcAltre) {
    const QString campo = CampoColonna(piIndice, piColonna);
    switch (piIndice) {
        case Testa:
            return Applica(
                piIndice,
                scPreEvaManu::ControllaTesta(campo, psTesto, Cella(Testa, piRiga, u"ConsTotale")),
                psTesto, pcAltre);
        case Corpo:
            return Applica(
                piIndice,
                scPreEvaManu::ControllaCorpo(
                    campo, psTesto, Cella(Corpo, piRiga, u"Livello1"), Cella(Corpo, piRiga, u"Qta"),
                    Cella(Corpo, piRiga, u"QtaEvasa"), mgSel->Azienda().giNumDecQta),
                psTesto, pcAltre);
        case Spese:
            return Applica(piIndice, scPreEvaManu::ControllaSpese(campo, psTesto), psTesto,
                           pcAltre);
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
    const QModelIndex corrente = g->currentIndex();
    if (!corrente.isValid()) {
        return;
    }
    const int riga = corrente.row();
    const int col = corrente.column();
    EsitoCella e;
    e.accettato = false;
    switch (Index) {
        case Testa:
            e = scPreEvaManu::ClicTesta(CampoColonna(Testa, col), Cella(Testa, riga, u"Selez"),
                                        Cella(Testa, riga, u"EvadeTutto"),
                                        Cella(Testa, riga, u"ConsTotale"));
            break;
        case Corpo:
            if (col == ColonnaCampo(Corpo, u"ASaldo")) {
                e = scPreEvaManu::ClicCorpo(Cella(Corpo, riga, u"Livello1"),
                                            Cella(Corpo, riga, u"ASaldo"));
            }
            break;
        case Spese:
            if (col == kSpeseSelez) {
                e = scPreEvaManu::ClicSpese(DatLi(Spese).Testo(riga, col));
            }
            break;
        default:
            break;
    }
    Comunica(e);
    if (!e.accettato) {
        return;
    }
    std::map<int, QString> valori;
    for (const auto& [campo, valore] : e.altre) {
        valori[ColonnaCampo(Index, campo)] = valore;
    }
    valori[col] = e.testo;
    // The switch is stored as a typed value would be, without its checks: the selection
    // hears of the row (a ticked quote is locked and its rows copied).
    try {
        DatLi(Index).ScriviRiga(riga, valori);
    } catch (...) {
        // The cell keeps its value: nothing was stored.
    }
}

void frmPreEvaManu::dbgLista_KeyUp(int Index, int KeyCode, int /*Shift*/) {
    try {
        if (KeyCode == kTastoF10) {
            // The value being typed is stored first: refused, the user stays on it.
            if (dbgLista[static_cast<size_t>(Index)]->ConfermaCella()) {
                Avanti(Index);
            }
        } else if (KeyCode == kTastoF10 - 1 && Index == Corpo) {
            ProponiAperta();
        }
    } catch (...) {
        // The key does nothing more.
    }
}

void frmPreEvaManu::ProponiAperta() {
    GrigliaSelezione* g = dbgLista[Corpo];
    ModelloGriglia& m = DatLi(Corpo);
    const QModelIndex corrente = g->currentIndex();
    if (!corrente.isValid()) {
        return;
    }
    // Noted now: storing a row with a RAEE line rebuilds the grid.
    const int riga = corrente.row();
    const int col = corrente.column();
    const int colQta = m.Colonna(u"QtaDaEva");
    if (col == colQta) {
        // The open quantity takes the place of what is being typed.
        g->AnnullaCella();
    } else if (!g->ConfermaCella()) {
        return;
    }
    m.ScriviRiga(riga, {{colQta, scPreEvaManu::QtaAperta(Cella(Corpo, riga, u"Qta"),
                                                         Cella(Corpo, riga, u"QtaEvasa"))}});
    // One column to the right and back: the grid shows the stored value.
    g->setFocus();
    g->setCurrentIndex(m.index(riga, std::min(col + 1, m.columnCount() - 1)));
    g->setCurrentIndex(m.index(riga, col));
}

void frmPreEvaManu::dbgLista_SelChange(int Index) {
    GrigliaSelezione* g = dbgLista[static_cast<size_t>(Index)];
    QItemSelectionModel* sm = g->selectionModel();
    const QModelIndex corrente = g->currentIndex();
    if (!sm || !corrente.isValid()) {
        return;
    }
    std::set<int> righe;
    for (const QModelIndex& i : sm->selectedIndexes()) {
        righe.insert(i.row());
    }
    // One row selected that is not the current one: the current row joins it.
    if (righe.size() == 1 && *righe.begin() != corrente.row()) {
        sm->select(corrente, QItemSelectionModel::Select | QItemSelectionModel::Rows);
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
    // The parameter form may be running its "&Ok" and letting clicks in.
    if (AltraMascheraInUso(this)) {
        return;
    }
    ScaricaForm(this);
}

void frmPreEvaManu::ComProsegui_Click() {
    if (mbInProsegui || AltraMascheraInUso(this)) {
        return;
    }
    mbInProsegui = true;
    // The group's run and the next group's extraction make host calls that let the host's
    // commands in: "fine" must not tear them apart.
    const MascheraInUso inUso(this);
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
    // The checks look at the rows the run delivers, before anything is deleted: a refused
    // group stays as the user left it.
    const std::vector<RigaCorpo> lavoro = mgSel->RigheDaEvadere();
    std::vector<RigaProsegui> righe;
    for (const RigaCorpo& r : lavoro) {
        righe.push_back({r.qtaDaEva.isVuotoONull() ? QString() : r.qtaDaEva.testo(), r.aSaldo});
    }
    const EsitoProsegui controllo =
        scPreEvaManu::ControllaProsegui(righe, mgSel->obNonCee, txtCambio->text());
    if (controllo.esito == EsitoProsegui::QtaNegativa ||
        controllo.esito == EsitoProsegui::CambioMancante) {
        if (controllo.esito == EsitoProsegui::QtaNegativa) {
            const ModelloGriglia& m = DatLi(Corpo);
            dbgLista[Corpo]->setCurrentIndex(
                m.index(RigaCorpoDi(lavoro[static_cast<size_t>(controllo.rigaNegativa)]),
                        m.Colonna(u"QtaDaEva")));
        }
        msgCom(controllo.messaggio);
        if (controllo.esito == EsitoProsegui::CambioMancante) {
            txtCambio->setFocus();
        }
        return;
    }
    ComAnnulla->setEnabled(false);
    ComProsegui->setEnabled(false);
    if (mgSel->TogliRiepiloghi() && !mbMostraLivelli) {
        // The summary rows are gone: the grid shows the level rows the run will read, and the
        // button keeps its caption.
        mbMostraLivelli = true;
        mgSel->obMostraLivelli = true;
        Imposta_Griglia_Corpo();
        mbMostraLivelli = false;
        mgSel->obMostraLivelli = false;
        QCoreApplication::processEvents();
    }
    const EsitoProsegui e = mgSel->Prosegui(righe, txtCambio->text());
    if (!e.messaggio.isEmpty()) {
        msgCom(e.messaggio);
    }
}

int frmPreEvaManu::RigaCorpoDi(const RigaCorpo& r) const {
    const ModelloGriglia& m = DatLi(Corpo);
    int riepilogo = -1;
    for (int riga = 0; riga < m.rowCount(); ++riga) {
        if (m.Testo(riga, u"Anno").toInt() != r.anno ||
            m.Testo(riga, u"NumRif").toInt() != r.numRif ||
            m.Testo(riga, u"RigLiv").toInt() != r.rigLiv) {
            continue;
        }
        const QString livello1 = m.Testo(riga, u"Livello1");
        if (livello1 == r.livello1 && m.Testo(riga, u"Livello2") == r.livello2) {
            return riga;
        }
        if (livello1 == u"*liv") {
            riepilogo = riga;
        }
    }
    return riepilogo;
}

void SelezioneConMaschera::EvasioneManuale() {
    // One selection form at a time: the loaded one is started afresh, else a new one loaded.
    frmPreEvaManu* f = nullptr;
    for (QWidget* w : MaschereCaricate()) {
        if (auto* caricata = qobject_cast<frmPreEvaManu*>(w); caricata && !caricata->Chiusa()) {
            f = caricata;
            break;
        }
    }
    if (!f) {
        f = new frmPreEvaManu;
    }
    f->ogEvaPre = ogEvaPre;
    f->osKeySec = osKeySec;
    // Loads a new form (its load reads the engine's company); a loaded one stays as it is.
    CaricaForm(f);
    f->EvasioneManuale();
}
