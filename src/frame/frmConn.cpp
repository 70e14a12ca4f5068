/*
 * Builds the splash window frmConn, keeps at most one instance through a guarded pointer and fills
 * its version lines from the host. Carica creates the window, registers it through CaricaForm and
 * centres it on first use. Scarica deletes it, so the pointer turns null and the next Carica
 * builds a fresh one. MostraVersione calls Carica again after each host question, since the window
 * may be gone by then.
 */
#include "frame/frmConn.h"

#include "frame/Maschere.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/Schermo.h"
#include "suite/values/Errore.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>

namespace {

// QPointer turns null as soon as the window is destroyed, whether by Scarica or by a close, since
// the window has WA_DeleteOnClose.
QPointer<frmConn>& Istanza() {
    static QPointer<frmConn> istanza;
    return istanza;
}

QLabel* Immagine(QWidget* padre, const char* nome, QStyle::StandardPixmap icona) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome));
    // A standard style icon at 48 x 48 pixels, hidden until MostraVersione shows it.
    l->setPixmap(padre->style()->standardIcon(icona).pixmap(48, 48));
    l->setVisible(false);
    return l;
}

QLabel* Etichetta(QWidget* padre, const char* nome) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome));
    // Plain text, so a host parameter that looks like markup is shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setVisible(false);
    return l;
}

}  // namespace

// With CustomizeWindowHint plus only WindowTitleHint, the window has a title bar but no close or
// system buttons.
frmConn::frmConn() : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmConn"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Connessione al database"));

    labTitolo = Etichetta(this, "labTitolo");
    labTitolo->setText(TitoloProgramma());
    QFont grande = labTitolo->font();
    // The title is 1.5 times the default size and bold.
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    grande.setBold(true);
    labTitolo->setFont(grande);
    labVersione = Etichetta(this, "labVersione");
    LabDataVer = Etichetta(this, "LabDataVer");
    txtNomeDb = new QLineEdit(this);
    txtNomeDb->setObjectName(QStringLiteral("txtNomeDb"));
    txtNomeDb->setReadOnly(true);
    txtNomeDb->setFrame(false);
    imgLogo = Immagine(this, "imgLogo", QStyle::SP_ComputerIcon);
    imgAccess = Immagine(this, "imgAccess", QStyle::SP_DriveHDIcon);
    imgOracle = Immagine(this, "imgOracle", QStyle::SP_DriveNetIcon);

    // The logo fills the left column over three rows, and the text lines sit in column 1, which
    // takes all spare width. The two database images come to the right, and the name line spans
    // the bottom row.
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(imgLogo, 0, 0, 3, 1, Qt::AlignTop);
    griglia->addWidget(labTitolo, 0, 1);
    griglia->addWidget(labVersione, 1, 1);
    griglia->addWidget(LabDataVer, 2, 1);
    griglia->addWidget(imgAccess, 0, 2, 3, 1, Qt::AlignTop);
    griglia->addWidget(imgOracle, 0, 3, 3, 1, Qt::AlignTop);
    griglia->addWidget(txtNomeDb, 3, 0, 1, 4);
    griglia->setColumnStretch(1, 1);
    resize(420, 150);
}

void frmConn::Form_Load() {
    const QSize schermo = SchermoAttivo().DimensioniPixel();
    // Centres on the screen; for example, 1024 x 768 with the 420 x 150 window gives (302, 309).
    move((schermo.width() - width()) / 2, (schermo.height() - height()) / 2);
}

frmConn& frmConn::Carica() {
    auto& istanza = Istanza();
    if (!istanza) {
        istanza = new frmConn();
        CaricaForm(istanza);  // one of the program's loaded windows until it is unloaded
        istanza->Form_Load();
    }
    return *istanza;
}

frmConn* frmConn::Caricata() {
    return Istanza().data();
}

void frmConn::Scarica() {
    try {
        auto& istanza = Istanza();
        if (istanza) {
            // Destroyed now, not later: the next use must find no window.
            delete istanza.data();
        }
    } catch (...) {
        // Closing the splash never stops the caller.
    }
}

void MostraVersione(bool pbCarica, bool pbImmagineAccess) {
    // Reaching a control of the window loads it anyway, so the load flag only says it first.
    Q_UNUSED(pbCarica);
    // The host may close the program while it answers: the link and the window are looked up
    // again after each question.
    const auto parametro = [](const QString& nome) {
        if (!gMenuClient) {
            // Without a host link the lookup goes to SollevaErrore with ErrHostNonAttivo instead
            // of dereferencing a null link.
            SollevaErrore(ErrHostNonAttivo, QStringLiteral("MostraVersione"));
        }
        return gMenuClient->LeggiParametro(nome).testo();
    };
    frmConn::Carica().labTitolo->setVisible(true);
    const QString versione = QStringLiteral("Versione ") + parametro(QStringLiteral("Versione"));
    frmConn::Carica().labVersione->setText(versione);
    frmConn::Carica().labVersione->setVisible(true);
    const QString data = QStringLiteral("del ") + parametro(QStringLiteral("DataVersione"));
    // After the last host question one reference serves the remaining steps, since nothing after
    // it can remove the window.
    frmConn& f = frmConn::Carica();
    f.LabDataVer->setText(data);
    f.LabDataVer->setVisible(true);
    f.imgLogo->setVisible(true);
    f.imgAccess->setVisible(pbImmagineAccess);
}
