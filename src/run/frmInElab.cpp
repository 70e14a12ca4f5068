/*
 * Holds the progress window as one instance per program. Carica creates it on first request and
 * fits it to the screen, Caricata reports it without creating it, and Scarica deletes it. The
 * instance lives in a QPointer, so once the widget is destroyed the pointer reads null and the
 * next Carica builds a fresh one. The widgets get object names so that the progress display can
 * find them. The grid puts the icon beside the message and the bar, with the "done of total"
 * labels underneath.
 */
#include "run/frmInElab.h"

#include "frame/RisVid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStyle>

namespace {

QPointer<frmInElab>& Istanza() {
    // A function-local static is created on first call. As a QPointer it turns null by itself when
    // the widget is deleted.
    static QPointer<frmInElab> istanza;
    return istanza;
}

QLabel* Etichetta(QWidget* padre, const char* nome, const QString& testo) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    // Plain text, so a message containing markup characters is shown exactly as written.
    l->setTextFormat(Qt::PlainText);
    return l;
}

}  // namespace

frmInElab::frmInElab()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmInElab"));
    setWindowTitle(QStringLiteral("In Elaborazione"));

    PicMsgElab = new QLabel(this);
    PicMsgElab->setObjectName(QStringLiteral("PicMsgElab"));
    PicMsgElab->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    LabMsgElab = Etichetta(this, "LabMsgElab", QStringLiteral("in Elaborazione"));
    proDaFare = new QProgressBar(this);
    proDaFare->setObjectName(QStringLiteral("proDaFare"));
    proDaFare->setTextVisible(false);
    LabFatti = Etichetta(this, "LabFatti", QString());
    LabDi = Etichetta(this, "LabDi", QStringLiteral("di"));
    labDaFare = Etichetta(this, "labDaFare", QStringLiteral("999999"));

    auto* griglia = new QGridLayout(this);
    griglia->addWidget(PicMsgElab, 0, 0, 2, 1, Qt::AlignTop);
    griglia->addWidget(LabMsgElab, 0, 1, 1, 3);
    griglia->addWidget(proDaFare, 1, 1, 1, 3);
    griglia->addWidget(LabFatti, 2, 1, Qt::AlignRight);
    griglia->addWidget(LabDi, 2, 2, Qt::AlignCenter);
    griglia->addWidget(labDaFare, 2, 3, Qt::AlignLeft);
    // Stretching columns 1 and 3 equally keeps "di" centred between the done and total counts.
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);
    resize(400, 120);
}

void frmInElab::Form_Load() {
    double fattore = -2;
    AdattaRisoluzione(this, false, fattore, {});
}

frmInElab& frmInElab::Carica() {
    auto& istanza = Istanza();
    // False both before the first load and after the window was deleted, so a deleted window is
    // rebuilt here.
    if (!istanza) {
        istanza = new frmInElab();
        istanza->Form_Load();
    }
    return *istanza;
}

frmInElab* frmInElab::Caricata() {
    return Istanza().data();
}

void frmInElab::Scarica() {
    auto& istanza = Istanza();
    if (istanza) {
        // Deleting the widget also deletes its child labels and bar, and the QPointer becomes
        // null, so Caricata returns null afterwards.
        delete istanza.data();
    }
}
