/*
 * Lays out a dialog of caption and value label pairs, placed on a grid by the value indexes in
 * kRighe, under which sit a bold headline, a wrapped message line and a "Prosegui" button that
 * closes the window. Mostra drives it: it builds the dialog, fits it with Form_Load, fills it from
 * an ErrAggMov with Riempi, announces it with SegnalaForm, then hands it to UtilDbase::Funzione118
 * with the arrow pointer overriding the current one.
 */
#include "stock/frmErrAggMov.h"

#include "frame/Riquadri.h"
#include "frame/RisVid.h"
#include "suite/db/UtilDbase.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Plain-text format shows any markup in a caption or value as literal characters.
QLabel* Etichetta(QWidget* padre, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Rows of the window: the value indexes of each row, left to right.
const std::array<std::array<int, 3>, 9> kRighe{{{10, 20, 0},
                                                {30, 0, 0},
                                                {40, 50, 0},
                                                {60, 70, 80},
                                                {90, 0, 0},
                                                {100, 110, 0},
                                                {120, 0, 0},
                                                {130, 140, 0},
                                                {150, 0, 0}}};

}  // namespace

frmErrAggMov::frmErrAggMov() {
    setObjectName(QStringLiteral("frmErrAggMov"));
    setWindowTitle(QStringLiteral("Errore"));
    auto* griglia = new QGridLayout(this);
    // Names follow the 10-step indexes that LabIndice and kRighe use: i = 0 gives "Label1_10" and
    // "Lab_10".
    for (int i = 0; i < ErrAggMov::kValori; ++i) {
        const QString n = QString::number((i + 1) * 10);
        Label1[static_cast<size_t>(i)] =
            Etichetta(this, QStringLiteral("Label1_") + n, ErrAggMov::Didascalia(i));
        Lab[static_cast<size_t>(i)] = Etichetta(this, QStringLiteral("Lab_") + n, QString());
        Lab[static_cast<size_t>(i)]->setFrameShape(QFrame::Panel);
        Lab[static_cast<size_t>(i)]->setFrameShadow(QFrame::Sunken);
        Lab[static_cast<size_t>(i)]->setMinimumWidth(110);
    }
    for (size_t r = 0; r < kRighe.size(); ++r) {
        int colonna = 0;
        for (int indice : kRighe[r]) {
            // A zero marks an unused slot; skipping it keeps the pairs of a row in adjacent
            // columns.
            if (indice == 0) {
                continue;
            }
            // A caption and its value take two adjacent columns: in row 3, index 60 fills columns
            // 0 and 1, index 70 (Label1[6]) fills columns 2 and 3, and index 80 fills columns 4
            // and 5.
            griglia->addWidget(Label1[static_cast<size_t>(indice / 10 - 1)], static_cast<int>(r),
                               colonna++);
            griglia->addWidget(LabIndice(indice), static_cast<int>(r), colonna++);
        }
    }
    // The headline, message and button take the three rows below the last kRighe row. Each spans
    // the six columns that the widest row, with three pairs, uses.
    const int basso = static_cast<int>(kRighe.size());
    labErrore = Etichetta(this, QStringLiteral("labErrore"),
                          QStringLiteral("Errore durante il disaggiornamento"));
    QFont grassetto = labErrore->font();
    grassetto.setBold(true);
    labErrore->setFont(grassetto);
    griglia->addWidget(labErrore, basso, 0, 1, 6);
    LabMsgErr = Etichetta(this, QStringLiteral("LabMsgErr"), QString());
    LabMsgErr->setWordWrap(true);
    LabMsgErr->setMinimumWidth(520);
    griglia->addWidget(LabMsgErr, basso + 1, 0, 1, 6);
    comPresegui = new QPushButton(QStringLiteral("Prosegui"), this);
    comPresegui->setObjectName(QStringLiteral("comPresegui"));
    comPresegui->setDefault(true);
    griglia->addWidget(comPresegui, basso + 2, 0, 1, 6, Qt::AlignHCenter);
    connect(comPresegui, &QPushButton::clicked, this, &frmErrAggMov::comPresegui_Click);
}

void frmErrAggMov::Form_Load() {
    double fattore = -2;
    AdattaRisoluzione(this, false, fattore, {});
}

// The title replaces both the window caption and the constructor's fixed headline. The values fill
// the labels by position, Lab[0] being Lab(10).
void frmErrAggMov::Riempi(const ErrAggMov& dati) {
    setWindowTitle(dati.titolo);
    labErrore->setText(dati.titolo);
    for (size_t i = 0; i < Lab.size(); ++i) {
        Lab[i]->setText(dati.valori[i]);
    }
    LabMsgErr->setText(dati.messaggio);
}

void frmErrAggMov::comPresegui_Click() {
    close();
}

void FinestraFormErrAggMov::Mostra(const ErrAggMov& dati) {
    // The unique_ptr owns the dialog, so it is destroyed when Mostra returns, whatever
    // comPresegui_Click has done.
    auto form = std::make_unique<frmErrAggMov>();
    form->Form_Load();
    form->Riempi(dati);
    // SegnalaForm receives the object name set in the constructor, "frmErrAggMov".
    SegnalaForm(form->objectName());
    if (dynamic_cast<RiquadriAutomatici*>(&RiquadriAttivi())) {
        // Nobody to press "Prosegui": the window closes as soon as it is up.
        QTimer::singleShot(0, form.get(), &frmErrAggMov::comPresegui_Click);
    }
    // The default pointer over the re-post's hourglass while the window is up; the pointer
    // before it comes back after.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QWidget* finestra = form.get();
    UtilDbase::Funzione118(finestra, -1, 1, false);
    QGuiApplication::restoreOverrideCursor();
}
