// STAND-IN of the parameter form (see frmEvasPre.h).
#include "run/frmEvasPre.h"

#include "company/CaricaMaschera.h"
#include "frame/Chiusura.h"
#include "frame/Maschere.h"
#include "frame/MostraErrore.h"
#include "frame/StatoFrame.h"
#include "suite/Errore.h"
#include "suite/MenuClient.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>

frmEvasPre::frmEvasPre() {
    setObjectName(QStringLiteral("frmEvasPre"));
    setWindowTitle(QStringLiteral("Evasione Preventivi"));
    ComAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    ComAnnulla->setObjectName(QStringLiteral("ComAnnulla"));
    auto* layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(ComAnnulla);
    resize(697, 499);
    connect(ComAnnulla, &QPushButton::clicked, this, &frmEvasPre::ComAnnulla_Click);
}

void frmEvasPre::Form_Load() {
    miLoadOk = -1;
    try {
        CaricaMaschera(this, true, false, true);
        FineCaricaMaschera(this, false, true);
        miLoadOk = 1;
    } catch (...) {
        try {
            MostraErroreAvvio(std::nullopt, std::nullopt, windowTitle() + QStringLiteral("\r\n"),
                              QString());
        } catch (...) {
        }
        gbInChiusura = true;
    }
}

void frmEvasPre::PassaA() {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("PassaA"));
    }
    gMenuClient->InviaPassaA(windowTitle(), objectName(), osKeySec);
}

void frmEvasPre::txt_KeyUp(int, int, int) {}

void frmEvasPre::closeEvent(QCloseEvent* evento) {
    evento->accept();
    if (miLoadOk == 1) {
        try {
            FineForm(this, true);
        } catch (...) {
            // The close goes on: FineForm reports what the user must know.
        }
    }
}

void frmEvasPre::ComAnnulla_Click() {
    ScaricaForm(this);
}
