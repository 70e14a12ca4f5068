#include "frame/frmPrincipale.h"

#include "frame/Chiusura.h"
#include "frame/Maschere.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

QPointer<frmPrincipale> gFrmPrincipale;

namespace {

constexpr int kIntervalloProgettato = 1;

QTimer* Timer(QObject* padre, const char* nome) {
    auto* t = new QTimer(padre);
    t->setObjectName(QString::fromLatin1(nome));
    t->setSingleShot(false);
    t->setInterval(kIntervalloProgettato);
    return t;
}

}  // namespace

frmPrincipale::frmPrincipale() {
    setObjectName(QStringLiteral("frmPrincipale"));
    setWindowTitle(QStringLiteral("Form Principale del programma"));
    lblChiusura = new QLabel(QStringLiteral("Chiusura in corso"), this);
    lblChiusura->setObjectName(QStringLiteral("lblChiusura"));
    lblChiusura->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblChiusura);
    resize(320, 90);

    timChiudi = Timer(this, "timChiudi");
    TimVarie = Timer(this, "TimVarie");
    connect(timChiudi, &QTimer::timeout, this, &frmPrincipale::timChiudi_Timer);
    connect(TimVarie, &QTimer::timeout, this, &frmPrincipale::timVarie_Timer);
}

void frmPrincipale::Form_Load() {
    obRiprova = true;
    oiTmpAttesa = kAttesaRichiesta;
}

void frmPrincipale::closeEvent(QCloseEvent* evento) {
    // Once unloaded nothing of it may run again, even before it is deleted.
    timChiudi->stop();
    TimVarie->stop();
    evento->accept();
}

void frmPrincipale::timChiudi_Timer() {
    try {
        timChiudi->stop();
        const int16_t chiudi = oiChiudi;
        int16_t daChiudere = oiChiudi;
        const QPointer<frmPrincipale> questa(this);
        if (!TentaChiusura(daChiudere) && questa) {
            // Put off: tried again until it can happen (every 100 ms when armed by
            // ChiudiProgramma, every 3 s after a start-up failure).
            oiChiudi = chiudi;
            timChiudi->setInterval(oiTmpAttesa > 0 ? oiTmpAttesa : kAttesaRichiesta);
            timChiudi->start();
        } else if (questa) {
            oiChiudi = daChiudere;
        }
    } catch (...) {
        // A timer tick never stops the event loop; the close reports its own errors.
    }
}

void frmPrincipale::timVarie_Timer() {
    try {
        TimVarie->stop();
        const int indice = IndiceForm(osNomeForm);
        if (oiFlagVarie == 1 && indice > 0) {
            DaiFocus(MaschereCaricate().value(indice));
            return;
        }
        oiFlagVarie = 0;
    } catch (...) {
        // The focus is a courtesy: nothing to report.
    }
}
