#include "run/frmEvasPre.h"

#include "company/AiutoCampi.h"
#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "company/ParametriHost.h"
#include "frame/ArrayControlli.h"
#include "frame/Chiusura.h"
#include "frame/FunVarie.h"
#include "frame/Maschere.h"
#include "frame/MostraErrore.h"
#include "frame/MsgCom.h"
#include "frame/RisVid.h"
#include "frame/StatoFrame.h"
#include "run/AvvioEvasione.h"
#include "run/frmCambi.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/Errore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

// The form is drawn in twips, 15 to a pixel; FineCaricaMaschera scales it to the screen.
int Px(int twips) {
    return twips / 15;
}

constexpr int kAltezzaCampo = 285;

struct Campo {
    int indice;
    int etichetta;  // index of its caption label Label1
    const char* didascalia;
    int sinistra, alto, larghezza;
    bool aiuto;  // "..." button and description label
};

// The fields in their tab order.
constexpr Campo kCampi[] = {
    {kCampoDataEva, 1, "Data di evasione:", 4980, 120, 1215, false},
    {kCampoTipoDocPrev, kCampoDataEva, "Tipo Documento Prev.:", 1920, 660, 435, true},
    {kCampoDocEva, 12, "Doc di evasione:", 1920, 960, 435, true},
    {kCampoMoneta, 0, "Moneta:", 1920, 1740, 495, true},
    {kCampoCliDa, kCampoNumDocA, "Cliente  da:", 1920, 2160, 1095, true},
    {kCampoCliA, kCampoDocEva, "a:", 1920, 2460, 1095, true},
    {kCampoArticoloDa, 16, "Articolo da:", 1920, 2880, 1095, true},
    {kCampoArticoloA, 15, "a:", 1920, 3180, 1095, true},
    {kCampoDataConsDa, 18, "Data consegna dal:", 2460, 3780, 1215, false},
    {kCampoDataConsA, 17, "al:", 4200, 3780, 1215, false},
    {kCampoDataRifDa, 6, "Riferimento:  data dal:", 2460, 4140, 1215, false},
    {kCampoDataRifA, 5, "al:", 4200, 4140, 1215, false},
    {kCampoNumRifDa, 4, "Numero dal:", 7380, 4140, 915, false},
    {kCampoNumRifA, 11, "al:", 8820, 4140, 915, false},
    {kCampoDataDocDa, 9, "Documento:  data dal:", 2460, 4500, 1215, false},
    {kCampoDataDocA, 13, "al:", 4200, 4500, 1215, false},
    {kCampoNumDocDa, 14, "Numero dal:", 7380, 4500, 915, false},
    {kCampoNumDocA, 7, "al:", 8820, 4500, 915, false},
    {kCampoPrefDoc, kCampoPrefDoc, "Prefisso fatture: ", 2640, 5280, 375, false},
    {kCampoPerIvaMese, 3, "Periodo Iva: mese:", 2640, 5640, 375, false},
    {kCampoPerIvaAnno, 8, "Anno:", 3600, 5640, 675, false},
    {kCampoInDesc, 2, "In descrizione:", 2460, 4860, 3435, false},
};

template <typename T>
T* Elemento(QWidget* padre, T* w, const char* nome, int indice) {
    w->setParent(padre);
    w->setObjectName(QString::fromLatin1(nome));
    w->setProperty(kProprietaIndice, indice);
    return w;
}

void Posiziona(QWidget* w, int sinistra, int alto, int larghezza, int altezza) {
    w->setGeometry(Px(sinistra), Px(alto), Px(larghezza), Px(altezza));
}

}  // namespace

frmEvasPre::frmEvasPre(const ContestoAzienda& az, QWidget* parent) : QWidget(parent), m_az(az) {
    setObjectName(QStringLiteral("frmEvasPre"));
    setWindowTitle(QStringLiteral("Evasione Preventivi"));
    setProperty("HelpContextID", 35400);
    CreaControlli();
    OrdineTab();
    resize(Px(10455), Px(7485));
    mgAvvio = std::make_unique<AvvioEvasione>(m_az);
    mgAvvio->chiediCambi = [this](const std::shared_ptr<Dravek>& cambi, const QString& keySec) {
        return ChiediCambi(cambi, keySec);
    };
}

frmEvasPre::~frmEvasPre() = default;

void frmEvasPre::CreaControlli() {
    for (const Campo& c : kCampi) {
        auto* campo = Elemento(this, new QLineEdit, "txt", c.indice);
        Posiziona(campo, c.sinistra, c.alto, c.larghezza, kAltezzaCampo);
        // The caption sits left of its field on the same line.
        auto* didascalia =
            Elemento(this, new QLabel(QString::fromUtf8(c.didascalia)), "Label1", c.etichetta);
        didascalia->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const int larghezza = std::min<int>(1800, 100 * static_cast<int>(qstrlen(c.didascalia)));
        Posiziona(didascalia, c.sinistra - larghezza - 60, c.alto, larghezza, kAltezzaCampo);
        if (c.aiuto) {
            auto* bottone =
                Elemento(this, new QPushButton(QStringLiteral("...")), "ComHlp", c.indice);
            bottone->setFocusPolicy(Qt::NoFocus);
            Posiziona(bottone, 3120, c.alto, 255, kAltezzaCampo);
            const int indice = c.indice;
            connect(bottone, &QPushButton::clicked, this, [this, indice] { ComHlp_Click(indice); });
            auto* descrizione = Elemento(this, new QLabel, "Lab", c.indice);
            descrizione->setTextFormat(Qt::PlainText);
            Posiziona(descrizione, 3480, c.alto, 4515, kAltezzaCampo);
        }
    }
    // The prefix hint beside field 160.
    auto* suggerimento = Elemento(this, new QLabel, "Lab", 160);
    suggerimento->setTextFormat(Qt::PlainText);
    Posiziona(suggerimento, 3120, 5280, 4455, kAltezzaCampo);

    // The options of both frames go through a layout, so that they stand under the title as
    // the style draws it, in any font and at any screen factor: placed by hand, at the
    // designed tops, they sat on the frame's top border.
    Frame1 = new QGroupBox(QStringLiteral("Tipo evasione:"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Posiziona(Frame1, 6360, 60, 3000, 555);
    auto* fianco = new QHBoxLayout(Frame1);
    fianco->setContentsMargins(Px(120), 0, Px(120), 0);
    const char* modi[] = {"Automatica", "Manuale"};
    for (int i = 0; i < 2; ++i) {
        OptTipoEva[i] =
            Elemento(Frame1, new QRadioButton(QString::fromLatin1(modi[i])), "OptTipoEva", i);
        fianco->addWidget(OptTipoEva[i]);
    }
    OptTipoEva[1]->setChecked(true);

    CheCorrispettivo = new QCheckBox(QStringLiteral("Evasione con corrispettivo"), this);
    CheCorrispettivo->setObjectName(QStringLiteral("CheCorrispettivo"));
    Posiziona(CheCorrispettivo, 1920, 1380, 3135, 255);
    connect(CheCorrispettivo, &QCheckBox::toggled, this, &frmEvasPre::CheCorrispettivo_Click);

    FraCreazAcq = new QGroupBox(QStringLiteral("Creazione acquisti per: "), this);
    FraCreazAcq->setObjectName(QStringLiteral("FraCreazAcq"));
    Posiziona(FraCreazAcq, 7980, 5220, 2055, 1575);
    auto* colonna = new QVBoxLayout(FraCreazAcq);
    colonna->setContentsMargins(Px(120), 0, Px(120), 0);
    colonna->setSpacing(Px(45));
    const char* acquisti[] = {"Non crea acquisti", "Tutti gli articoli", "Articoli sottoscorta",
                              "Articoli esauriti"};
    for (int i = 0; i < 4; ++i) {
        OptCreaAcq[i] = Elemento(FraCreazAcq, new QRadioButton(QString::fromLatin1(acquisti[i])),
                                 "OptCreaAcq", i);
        colonna->addWidget(OptCreaAcq[i]);
    }
    colonna->addStretch();
    OptCreaAcq[0]->setChecked(true);

    CheSuDispon =
        new QCheckBox(QStringLiteral("Considero Prenotato Cliente e ordinato a Fornitore"), this);
    CheSuDispon->setObjectName(QStringLiteral("CheSuDispon"));
    // Under the buttons' row: at the designed top 6960 its caption ran under "&Annulla".
    Posiziona(CheSuDispon, 7560 - 2400, 7185, 5235, 255);

    comOk = new QPushButton(QStringLiteral("&Ok"), this);
    comOk->setObjectName(QStringLiteral("comOk"));
    Posiziona(comOk, 3600, 6540, 675, 615);
    connect(comOk, &QPushButton::clicked, this, &frmEvasPre::comOk_Click);
    comOk->installEventFilter(this);
    ComAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    ComAnnulla->setObjectName(QStringLiteral("ComAnnulla"));
    Posiziona(ComAnnulla, 6120, 6540, 675, 615);
    connect(ComAnnulla, &QPushButton::clicked, this, &frmEvasPre::ComAnnulla_Click);
}

void frmEvasPre::OrdineTab() {
    QList<QWidget*> ordine{txt(kCampoDataEva),     OptTipoEva[0],     OptTipoEva[1],
                           txt(kCampoTipoDocPrev), txt(kCampoDocEva), CheCorrispettivo};
    for (const Campo& c : kCampi) {
        if (c.indice != kCampoDataEva && c.indice != kCampoTipoDocPrev &&
            c.indice != kCampoDocEva && c.indice != kCampoInDesc) {
            ordine << txt(c.indice);
        }
    }
    for (QRadioButton* o : OptCreaAcq) {
        ordine << o;
    }
    ordine << comOk << ComAnnulla << txt(kCampoInDesc) << CheSuDispon;
    for (qsizetype i = 1; i < ordine.size(); ++i) {
        setTabOrder(ordine[i - 1], ordine[i]);
    }
}

QLineEdit* frmEvasPre::txt(int Index) const {
    return qobject_cast<QLineEdit*>(ElementoArray(this, u"txt", Index));
}

QLabel* frmEvasPre::Lab(int Index) const {
    return qobject_cast<QLabel*>(ElementoArray(this, u"Lab", Index));
}

QLabel* frmEvasPre::Label1(int Index) const {
    return qobject_cast<QLabel*>(ElementoArray(this, u"Label1", Index));
}

QPushButton* frmEvasPre::ComHlp(int Index) const {
    return qobject_cast<QPushButton*>(ElementoArray(this, u"ComHlp", Index));
}

int16_t frmEvasPre::CreaAcq() const {
    for (int16_t i = 0; i < 4; ++i) {
        if (OptCreaAcq[i]->isChecked()) {
            return i;
        }
    }
    return 0;
}

void frmEvasPre::Form_Load() {
    setProperty("HelpContextID", 35400);
    try {
        miLoadOk = -1;
        msMagCausaleRientro.clear();
        msRegMargPre = QStringLiteral("N");
        msRegMargEva = QStringLiteral("N");
        mbFattura = false;
        miSplitPay = 0;
        CaricaMaschera(m_az, this, true, false, true);
        txt(kCampoDataEva)->setText(m_az.gtDataLavoro.testo());
        txt(kCampoTipoDocPrev)->setText(LeggiParametroMenu(QStringLiteral("Fat.DocPrev")).testo());
        // Proposes the conversion type and sets the prefix and the purchase frame.
        txt_LostFocus(kCampoTipoDocPrev);
        // After the check above, which may have chosen "Non crea acquisti".
        const QString crea =
            LeggiPersonal(QStringLiteral("EvasionePrev"), QStringLiteral("CreaOrdAcq"), QString())
                .testo();
        int opzione = 0;
        if (crea.compare(u"T", Qt::CaseInsensitive) == 0) {
            opzione = 1;
        } else if (crea.compare(u"S", Qt::CaseInsensitive) == 0) {
            opzione = 2;
        } else if (crea.compare(u"E", Qt::CaseInsensitive) == 0) {
            opzione = 3;
        }
        OptCreaAcq[opzione]->setChecked(true);
        FineCaricaMaschera(this, false, true);
        miLoadOk = 1;
    } catch (...) {
        try {
            MostraErroreAvvio(std::nullopt, std::nullopt, windowTitle() + QStringLiteral("\r\n"),
                              QString());
        } catch (...) {
        }
        gbInChiusura = true;
        miLoadOk = -1;
    }
}

void frmEvasPre::PassaA() {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("PassaA"));
    }
    gMenuClient->InviaPassaA(windowTitle(), objectName(), osKeySec);
}

void frmEvasPre::txt_KeyUp(int Index, int KeyCode, int Shift) {
    if (Shift != 0 || KeyCode < 113 || KeyCode > 116 || Index < 20 || Index > 210) {
        return;
    }
    QString tabella;
    Variant tipo;
    QString filtro;
    switch (Index) {
        case kCampoTipoDocPrev:
            tabella = QStringLiteral("FattDocumento");
            filtro =
                QStringLiteral("tipo=") + UtilDbase::FormattaSql(QStringLiteral("P"), kTipoTesto);
            break;
        case kCampoDocEva:
            tabella = QStringLiteral("FattDocumento");
            filtro = QStringLiteral("(tipo=") +
                     UtilDbase::FormattaSql(QStringLiteral("B"), kTipoTesto) +
                     QStringLiteral(" or tipo=") +
                     UtilDbase::FormattaSql(QStringLiteral("F"), kTipoTesto) +
                     QStringLiteral(" or tipo=") +
                     UtilDbase::FormattaSql(QStringLiteral("O"), kTipoTesto) +
                     QStringLiteral(") and Segno = '+' and Interno <> 'S' ");
            break;
        case kCampoCliDa:
        case kCampoCliA:
            tabella = QStringLiteral("Conto");
            tipo = QStringLiteral("3");
            break;
        case kCampoMoneta:
            tabella = QStringLiteral("Moneta");
            break;
        case kCampoArticoloDa:
        case kCampoArticoloA:
            tabella = QStringLiteral("Articolo");
            break;
        default:
            return;
    }
    int16_t scelto = 0;
    PrepAiuto(tabella, txt(Index), Lab(Index), static_cast<int16_t>(KeyCode), tipo, scelto,
              QString(), int16_t{0}, filtro);
}

void frmEvasPre::txt_GotFocus(int Index) {
    QLineEdit* campo = txt(Index);
    if (!campo) {
        return;
    }
    SelezionaTesto(this);
    if (Index == 40 || Index == 50) {
        FormattaConto(campo);
    }
    ColoraCampiMaschera(campo, false);
}

void frmEvasPre::ComHlp_Click(int Index) {
    // A click handler: the lookup reads the database, and its failure is told, never let out.
    try {
        LanciaHelpCampo(this, static_cast<int16_t>(Index), 113);
    } catch (...) {
        try {
            MsgErrfrm();
        } catch (...) {
        }
    }
}

void frmEvasPre::CheCorrispettivo_Click() {
    // A retail receipt has no conversion document type; field 30 is not checked again.
    if (CheCorrispettivo->isChecked()) {
        txt(kCampoDocEva)->clear();
    }
}

QLineEdit* frmEvasPre::CampoInErrore() const {
    for (const Campo& c : kCampi) {
        QLineEdit* campo = txt(c.indice);
        if (campo->isVisibleTo(this) && ColoreSfondo(campo) == glColErrore) {
            return campo;
        }
    }
    return nullptr;
}

void frmEvasPre::comOk_Click() {
    // The selection form beside this one may be running a group and letting clicks in.
    if (AltraMascheraInUso(this)) {
        return;
    }
    AvviaEvasione();
}

ValoriAvvio frmEvasPre::ValoriForm() const {
    ValoriAvvio v;
    for (const Campo& c : kCampi) {
        v.txt[c.indice] = txt(c.indice)->text();
    }
    v.manuale = OptTipoEva[1]->isChecked();
    v.corrispettivo = CheCorrispettivo->isChecked();
    v.suDispon = CheSuDispon->isChecked();
    v.creaAcq = -1;
    for (int16_t i = 0; i < 4; ++i) {
        if (OptCreaAcq[i]->isChecked()) {
            v.creaAcq = i;
            break;
        }
    }
    v.msRegMargPre = msRegMargPre;
    v.msRegMargEva = msRegMargEva;
    v.msMagCausaleRientro = msMagCausaleRientro;
    v.miSplitPay = miSplitPay;
    v.osKeySec = osKeySec;
    v.campoErrato = [this] {
        QLineEdit* campo = CampoInErrore();
        if (campo) {
            campo->setFocus();
        }
        return campo != nullptr;
    };
    return v;
}

void frmEvasPre::AvviaEvasione() {
    // The run's host calls let the host's commands in: "fine" must not tear the run apart.
    const MascheraInUso inUso(this);
    // No error leaves the click: what fails unexpectedly is told, the form stays as it is.
    try {
        ValoriAvvio v = ValoriForm();
        const bool passato = mgAvvio->Controlla(v);
        // The reference range closed at the evasion date shows on the form.
        if (txt(kCampoDataRifA)->text() != v.Testo(kCampoDataRifA)) {
            txt(kCampoDataRifA)->setText(v.Testo(kCampoDataRifA));
        }
        if (passato && mgAvvio->Prepara(v)) {
            mgAvvio->Lancia(osKeySec);
        }
    } catch (...) {
        try {
            Clessidra(false);
            MsgErrfrm();
        } catch (...) {
        }
    }
}

bool frmEvasPre::ChiediCambi(const std::shared_ptr<Dravek>& pgCambi, const QString& psKeySec) {
    auto cambi = std::make_unique<FrmInpCambi>();
    cambi->osKeySec = psKeySec;
    cambi->ogCambi = pgCambi;
    cambi->CheAggTutti->setVisible(false);
    cambi->Form_Load();
    SegnalaForm(cambi->objectName());
    QWidget* finestra = cambi.get();
    UtilDbase::Funzione118(finestra, -1, 1, false);
    // Discarded after each run; the next one makes a new one.
    return finestra && cambi->Confermato();
}

void frmEvasPre::ComAnnulla_Click() {
    if (AltraMascheraInUso(this)) {
        return;
    }
    ScaricaForm(this);
}

bool frmEvasPre::eventFilter(QObject* oggetto, QEvent* evento) {
    // Qt clicks a button on its access key (Alt+O) without moving the focus: the field that
    // has it would never be left, so "&Ok" would read a value its check never saw (a number
    // too big, a date not completed, the prefix of the old document type). Taken here, before
    // the click, the focus leaves the field as Tab or the mouse would, and its check runs
    // (with its boxes) before "&Ok" does.
    if (oggetto == comOk && evento->type() == QEvent::Shortcut && !comOk->hasFocus()) {
        comOk->setFocus(Qt::ShortcutFocusReason);
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmEvasPre::closeEvent(QCloseEvent* evento) {
    // "&Ok" lets waiting events in (the run's host calls, the selection's grids being built)
    // and goes on using the form and its engine: the close waits for it.
    if (RinviaChiusura(this, evento)) {
        return;
    }
    evento->accept();
    if (miLoadOk == 1) {
        try {
            FineForm(this, true);
        } catch (...) {
            // The close goes on: FineForm reports what the user must know.
        }
    }
}
