/*
 * Shows the exchange-rate dialog. The constructor places the grid, "&Chiudi" and the check box at
 * twip positions. Form_Load runs on the first show and fills the model from ogCambi's items, with
 * column widths taken from sample texts. resizeEvent keeps the grid filling the form and the
 * controls at fixed distances from the bottom. ComChiudi_Click checks every rate before writing
 * any of them back.
 */
#include "run/frmCambi.h"

#include "company/CaricaMaschera.h"
#include "frame/MsgCom.h"
#include "run/ModelloCambi.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Dravek.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

namespace {

// The form is drawn in twips, 15 to a pixel.
int Px(int twips) {
    // Integer division truncates: 8445 twips gives 563 px and 4650 gives 310.
    return twips / 15;
}

constexpr int kLarghezza = 8445;
constexpr int kAltezza = 4650;

}  // namespace

void GrigliaCambi::ConfermaCella() {
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
    }
}

FrmInpCambi::FrmInpCambi() {
    setObjectName(QStringLiteral("FrmInpCambi"));
    setWindowTitle(QStringLiteral("Cambi"));
    mgModello = new ModelloCambi(this);
    dbgCambi = new GrigliaCambi(this);
    dbgCambi->setObjectName(QStringLiteral("dbgCambi"));
    dbgCambi->setModel(mgModello);
    dbgCambi->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgCambi->setEditTriggers(QAbstractItemView::AllEditTriggers);
    dbgCambi->setGeometry(Px(360), Px(480), Px(7000), Px(3000));
    ComChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    ComChiudi->setObjectName(QStringLiteral("ComChiudi"));
    ComChiudi->setAutoDefault(false);
    ComChiudi->setGeometry(Px(3240), Px(3900), Px(2415), Px(675));
    connect(ComChiudi, &QPushButton::clicked, this, &FrmInpCambi::ComChiudi_Click);
    CheAggTutti = new QCheckBox(QStringLiteral("Aggiorna tutti i cambi"), this);
    CheAggTutti->setObjectName(QStringLiteral("CheAggTutti"));
    CheAggTutti->setGeometry(Px(300), Px(4140), Px(2535), Px(255));
    CheAggTutti->setVisible(false);
    resize(Px(kLarghezza), Px(kAltezza));
    // These distances from the bottom edge are kept for resizeEvent: 4650 - 3900 = 750 twips (50
    // px) for "&Chiudi", and 4650 - 4140 = 510 twips (34 px) for the check box.
    miDistChiudi = Px(kAltezza - 3900);
    miDistAggTutti = Px(kAltezza - 4140);
}

FrmInpCambi::~FrmInpCambi() = default;

void FrmInpCambi::Form_Load() {
    // showEvent calls this on every show, so the flag stops rows from being added a second time.
    if (mbCaricata) {
        return;
    }
    mbCaricata = true;
    CaricaMaschera(this, false, true, true);
    // With no collection set, the grid stays empty and "&Chiudi" rejects.
    if (ogCambi) {
        for (const VoceDravek& voce : ogCambi->Voci()) {
            mgModello->AggiungiRiga(voce.Chiave(), voce.Testo(), voce.Data(), voce.Numero());
        }
    }
    const QFontMetrics fm(font());
    const int larghezze[] = {
        fm.horizontalAdvance(QStringLiteral("Cod. Moneta  ")),
        fm.horizontalAdvance(QString(20, u'M')),
        fm.horizontalAdvance(QStringLiteral("31/12/2000   ")),
        fm.horizontalAdvance(QString(12, u'0')),
    };
    for (int c = 0; c < 4; ++c) {
        dbgCambi->setColumnWidth(c, larghezze[c]);
    }
    dbgCambi->verticalHeader()->setVisible(false);
    // The rate is the cell to fill.
    if (mgModello->rowCount() > 0) {
        dbgCambi->setCurrentIndex(mgModello->index(0, ModelloCambi::ColCambio));
    }
    FineCaricaMaschera(this, false, true);
}

void FrmInpCambi::showEvent(QShowEvent* evento) {
    Form_Load();
    // The rows are loaded before the base show, so the grid has them when it is first drawn.
    QDialog::showEvent(evento);
}

void FrmInpCambi::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    const int h = height();
    const int w = width();
    // The grid fills the width and reaches down to 8 px above "&Chiudi", never less than 8 px
    // high: at 310 px, 310 - 50 - 8 = 252.
    dbgCambi->setGeometry(0, 0, w, std::max(h - miDistChiudi - Px(120), Px(120)));
    CheAggTutti->move(CheAggTutti->x(), std::max(h - miDistAggTutti, 1));
    // "&Chiudi" is centred unless that would overlap the check box's span, hidden or not: at 563
    // px wide, (563 - 161) / 2 = 201 beats 20 + 169 = 189.
    const int sinistra =
        std::max((w - ComChiudi->width()) / 2, CheAggTutti->x() + CheAggTutti->width());
    ComChiudi->move(sinistra, std::max(h - miDistChiudi, 1));
}

void FrmInpCambi::ComChiudi_Click() {
    // A rate typed in the cell being edited counts as given.
    dbgCambi->ConfermaCella();
    // With no collection there is nothing to write, and Confermato stays false.
    if (!ogCambi) {
        reject();
        return;
    }
    // Rates are gathered first and written only once all have passed, so a refused rate leaves the
    // collection untouched.
    std::vector<double> cambi;
    for (const VoceDravek& voce : ogCambi->Voci()) {
        const double cambio =
            UtilDbase::Valore(mgModello->LeggiCella(voce.Chiave(), ModelloCambi::ColCambio), true);
        // A rate that rounds to zero counts as not given. The message returns with the dialog
        // still open.
        if (UtilDbase::Arrotonda(cambio, u"A", 0) == 0) {
            msgCom(QStringLiteral("Si prega di inserire tutti i cambi"));
            return;
        }
        if (cambio < 0) {
            // A rate below zero would turn every amount of the run negative.
            msgCom(QStringLiteral("Il cambio di ") + voce.Chiave() +
                   QStringLiteral(" deve essere maggiore di zero"));
            return;
        }
        cambi.push_back(cambio);
    }
    size_t i = 0;
    // This loop visits the items in the same order as the first one, so cambi[i] pairs each item
    // with its checked rate.
    for (VoceDravek& voce : ogCambi->Voci()) {
        voce.Numero(cambi[i++]);
    }
    // This is set before accept, so Confermato is already true when the modal call returns.
    mbConfermato = true;
    accept();
}
