/*
 * Runs the common modal message box. The constructor builds the label, the read-only text box and
 * the first button from twip measures converted to pixels, then applies the gdRisMsgCom scaling.
 * Esegui adds the remaining buttons and lets DisponiMsgCom lay the window out in twips. It
 * converts the result back to pixels and runs exec. The answer is the pressed button's 1-based
 * index. Enter, Esc and closing the window are routed through eventFilter, reject and closeEvent
 * so that each one either gives a defined answer or leaves the box open.
 */
#include "frame/frmMsgCom.h"

#include "frame/LayoutMsgCom.h"
#include "frame/RisVid.h"
#include "frame/Windll.h"
#include "frame/modHTMLHelp.h"
#include "suite/ui/Schermo.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace {

// Set by each constructor and cleared only by the destructor of that same window, so a newer box
// replaces it and the destruction of an older one leaves it alone.
frmMsgCom* g_aperta = nullptr;

// The designed window, in twips.
constexpr int kTopEtichetta = 180;
constexpr int kTopTesto = 120;
constexpr int kLarghezzaPulsante = 1515;
constexpr int kAltezzaPulsante = 435;
constexpr int kLarghezzaIniziale = 4500;
constexpr int kAltezzaIniziale = 1500;

}  // namespace

frmMsgCom::frmMsgCom()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    g_aperta = this;
    setObjectName(QStringLiteral("frmMsgCom"));
    setModal(true);
    const Schermo& schermo = SchermoAttivo();
    // A screen that reports no twips-per-pixel value gets 15 (96 dpi), which keeps PixelX and
    // PixelY from dividing by zero.
    m_twipsX = schermo.TwipsPerPixelX() > 0 ? schermo.TwipsPerPixelX() : 15;
    m_twipsY = schermo.TwipsPerPixelY() > 0 ? schermo.TwipsPerPixelY() : 15;

    LabMessaggio = new QLabel(this);
    LabMessaggio->setObjectName(QStringLiteral("LabMessaggio"));
    LabMessaggio->setTextFormat(Qt::PlainText);
    LabMessaggio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabMessaggio->setWordWrap(true);
    LabMessaggio->move(0, PixelY(kTopEtichetta));

    txtMessaggio = new QPlainTextEdit(this);
    txtMessaggio->setObjectName(QStringLiteral("txtMessaggio"));
    txtMessaggio->setReadOnly(true);
    txtMessaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessaggio->move(0, PixelY(kTopTesto));
    txtMessaggio->setVisible(false);

    auto* primo = new QPushButton(this);
    primo->setObjectName(QStringLiteral("ComEsegui"));
    // Marks the button as element 0 of the ComEsegui control array, so scaling exceptions can name
    // it by index.
    primo->setProperty(kProprietaIndice, 0);
    // Auto-default is off, so focus alone never makes a button the default; Enter is handled by
    // the event filter.
    primo->setAutoDefault(false);
    primo->resize(PixelX(kLarghezzaPulsante), PixelY(kAltezzaPulsante));
    ComEsegui << primo;
    // The lambda passes the 0-based index; ComEsegui_Click turns it into the 1-based answer.
    connect(primo, &QPushButton::clicked, this, [this] { ComEsegui_Click(0); });

    resize(PixelX(kLarghezzaIniziale), PixelY(kAltezzaIniziale));

    // Key preview: the window sees every key before its controls.
    installEventFilter(this);
    LabMessaggio->installEventFilter(this);
    txtMessaggio->installEventFilter(this);
    primo->installEventFilter(this);

    // Scaling runs before Esegui, so buttons added later copy the first button's already scaled
    // size and font.
    AdattaRisoluzione(this, false, gdRisMsgCom);
}

frmMsgCom::~frmMsgCom() {
    if (g_aperta == this) {
        g_aperta = nullptr;
    }
}

frmMsgCom* frmMsgCom::Aperta() {
    return g_aperta;
}

int frmMsgCom::PixelX(double twips) const {
    // Example: 1515 twips at 15 twips per pixel gives 101 pixels.
    return static_cast<int>(std::lround(twips / m_twipsX));
}

int frmMsgCom::PixelY(double twips) const {
    return static_cast<int>(std::lround(twips / m_twipsY));
}

int frmMsgCom::TwipsX(int pixel) const {
    return static_cast<int>(std::lround(pixel * m_twipsX));
}

int frmMsgCom::TwipsY(int pixel) const {
    return static_cast<int>(std::lround(pixel * m_twipsY));
}

int frmMsgCom::Esegui(const ArgomentiMsgCom& a) {
    setWindowTitle(a.pvTitolo ? *a.pvTitolo : TitoloProgramma());
    QPushButton* primo = ComEsegui.front();
    if (a.pvWidthCom) {
        // pvWidthCom is in twips, like the designed measures.
        primo->resize(PixelX(*a.pvWidthCom), primo->height());
    }

    const QStringList caption = a.Pulsanti();
    const int n = static_cast<int>(caption.size());
    primo->setText(caption[0]);
    for (int k = 1; k < n; ++k) {
        auto* b = new QPushButton(caption[k], this);
        b->setObjectName(QStringLiteral("ComEsegui"));
        b->setProperty(kProprietaIndice, k);
        b->setAutoDefault(false);
        // Buttons created after scaling take the first button's font and size, so all buttons
        // match.
        b->setFont(primo->font());
        b->resize(primo->size());
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, k] { ComEsegui_Click(k); });
        ComEsegui << b;
    }

    // Enter presses button 1 and Esc the second of two; with three buttons neither is set.
    m_predefinito = a.pvCom3 ? 0 : 1;
    // With two buttons, Enter gives 1 and Esc gives 2. With one button, Enter gives 1 and there is
    // no cancel. With three, both are 0 and only focus or a click answers.
    m_annulla = !a.pvCom3 && a.pvCom2 ? 2 : 0;
    if (m_predefinito) {
        primo->setDefault(true);
    }

    if (a.pvFontSize && *a.pvFontSize > 0) {
        QFont f = LabMessaggio->font();
        f.setPointSizeF(*a.pvFontSize);
        LabMessaggio->setFont(f);
        txtMessaggio->setFont(f);
    }

    // The label's size with the text on its own lines.
    LabMessaggio->setWordWrap(false);
    LabMessaggio->setText(a.psLabel);
    LabMessaggio->adjustSize();

    const Schermo& schermo = SchermoAttivo();
    const QSize schermoPx = schermo.DimensioniPixel();
    MisureMsgCom m;
    m.larghezzaSchermo = TwipsX(schermoPx.width());
    m.altezzaSchermo = TwipsY(schermoPx.height());
    m.altezzaSopraBarra = PosizionaSopraBarra();
    // Qt sizes the client area; the window manager adds its frame around it.
    m.bordoOrizzontale = 0;
    m.bordoVerticale = 0;
    m.larghezzaPulsante = TwipsX(primo->width());
    m.altezzaPulsante = TwipsY(primo->height());
    m.topEtichetta = TwipsY(LabMessaggio->y());
    m.topTesto = TwipsY(txtMessaggio->y());
    m.numeroPulsanti = n;
    m.piLargForm = a.piLargForm;
    m.piLatiForm = a.piLatiForm;
    m.pbSempreTxt = a.pbSempreTxt;
    m.larghezzaEtichetta = TwipsX(LabMessaggio->width());
    m.altezzaEtichetta = TwipsY(LabMessaggio->height());
    m.altezzaACapo = [this](int larghezza) {
        LabMessaggio->setWordWrap(true);
        // DisponiMsgCom asks for heights at widths in twips. Wrapping is turned on here, so each
        // call measures the text as it would wrap at that width.
        return TwipsY(LabMessaggio->heightForWidth(PixelX(larghezza)));
    };
    const DisposizioneMsgCom d = DisponiMsgCom(m);

    auto rettangolo = [this](const QRect& r) {
        return QRect(PixelX(r.x()), PixelY(r.y()), PixelX(r.width()), PixelY(r.height()));
    };
    // A fixed size keeps the user from resizing the laid-out box.
    setFixedSize(PixelX(d.larghezzaFinestra), PixelY(d.altezzaFinestra));
    if (d.usaTesto) {
        LabMessaggio->setVisible(false);
        txtMessaggio->setGeometry(rettangolo(d.testo));
        txtMessaggio->setPlainText(a.psLabel);
        txtMessaggio->setVisible(true);
    } else {
        LabMessaggio->setGeometry(rettangolo(d.etichetta));
    }
    for (int k = 0; k < n; ++k) {
        ComEsegui[k]->setGeometry(rettangolo(d.pulsanti[static_cast<size_t>(k)]));
        ComEsegui[k]->setVisible(true);
    }
    move((schermoPx.width() - width()) / 2, (schermoPx.height() - height()) / 2);

    // The chosen button comes first in the tab order, the others after it in their order.
    const int iniziale = a.PulsanteIniziale();
    // iniziale is 1-based. For example, with three buttons and iniziale 2, the tab order is 2, 1,
    // 3.
    QWidget* precedente = ComEsegui[iniziale - 1];
    for (int k = 0; k < n; ++k) {
        if (k != iniziale - 1) {
            setTabOrder(precedente, ComEsegui[k]);
            precedente = ComEsegui[k];
        }
    }
    ComEsegui[iniziale - 1]->setFocus();

    // A job's hourglass gives way to the default pointer while the message is up.
    const bool puntatore = QGuiApplication::overrideCursor() &&
                           QGuiApplication::overrideCursor()->shape() != Qt::ArrowCursor;
    if (puntatore) {
        // The override is pushed only when one is active and is not already the arrow, and it is
        // popped after exec in the same case.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    m_risposta = 0;
    exec();
    if (puntatore) {
        QGuiApplication::restoreOverrideCursor();
    }
    // An answer of 0 falls back to the cancel button if there is one, else to the last button.
    return m_risposta != 0 ? m_risposta : (m_annulla ? m_annulla : n);
}

void frmMsgCom::ComEsegui_Click(int index) {
    m_risposta = index + 1;
    // done ends exec. The answer is taken from m_risposta, not from exec's return.
    done(m_risposta);
}

bool frmMsgCom::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(oggetto, evento);
    }
    auto* tasto = static_cast<QKeyEvent*>(evento);
    // The help key is dealt with first and never reaches the buttons.
    if (GestisciTastoHelp(tasto, this)) {
        return true;
    }
    if (tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) {
        // Enter presses the button that has the focus, else the default button.
        const auto indice = ComEsegui.indexOf(qobject_cast<QPushButton*>(focusWidget()));
        if (indice >= 0) {
            ComEsegui_Click(static_cast<int>(indice));
        } else if (m_predefinito) {
            ComEsegui_Click(m_predefinito - 1);
        }
        return true;
    }
    if (tasto->key() == Qt::Key_Escape) {
        // Esc goes through reject, which presses cancel only when there is one; otherwise the box
        // stays open.
        reject();
        return true;
    }
    return false;
}

// Replaces QDialog's reject, so Esc never closes the box without an answer.
void frmMsgCom::reject() {
    if (m_annulla) {
        ComEsegui_Click(m_annulla - 1);
    }
}

void frmMsgCom::closeEvent(QCloseEvent* evento) {
    if (m_risposta == 0) {
        // A close from the window manager answers cancel if set, else the last button; for
        // example, three buttons give 3.
        m_risposta = m_annulla ? m_annulla : static_cast<int>(ComEsegui.size());
        done(m_risposta);
    }
    evento->accept();
}
