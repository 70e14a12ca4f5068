/*
 * Makes a sans-serif 8-point font the application font, and installs a single application event
 * filter that fits labels to their captions whenever a window is shown. AdattaEtichette visits the
 * labels belonging to that window. AdattaEtichetta skips word-wrapped, empty, image and
 * layout-placed labels, then measures the caption as drawn. It finds the free room on each side
 * among the vertically overlapping siblings and widens the label toward the side its alignment
 * points to.
 */
#include "frame/CarattereProgramma.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStyle>
#include <algorithm>

namespace {

// The filter's object name, looked up on qApp so that a second ImpostaCarattereProgramma installs
// nothing.
const char kNomeFiltro[] = "AdattaEtichetteFinestre";

// Shown windows fit their labels: by then the form has loaded and the resolution factor has
// scaled it.
class FiltroFinestre : public QObject {
public:
    using QObject::QObject;

protected:
    // Returns false so the Show event still reaches the window unchanged.
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (evento->type() == QEvent::Show && oggetto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(oggetto);
            if (w->isWindow()) {
                AdattaEtichette(w);
            }
        }
        return false;
    }
};

bool InLayout(const QLayout* layout, const QWidget* w) {
    return layout && layout->indexOf(w) >= 0;
}

// Labels placed by their parent's layout, or by any layout nested in it, are sized by that layout
// and are left alone.
bool PostoDalLayout(const QWidget* w) {
    const QWidget* padre = w->parentWidget();
    if (!padre || !padre->layout()) {
        return false;
    }
    if (InLayout(padre->layout(), w)) {
        return true;
    }
    const auto interni = padre->layout()->findChildren<QLayout*>();
    return std::any_of(interni.begin(), interni.end(),
                       [w](const QLayout* l) { return InLayout(l, w); });
}

// The caption as it is drawn: a label with a buddy shows its mnemonic underlined, not its "&".
QString TestoMostrato(const QLabel* l) {
    QString testo = l->text();
    if (l->buddy() && l->textFormat() != Qt::RichText) {
        testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        testo.remove(u'&');
        testo.replace(u'\x01', u'&');
    }
    return testo;
}

// The width the label needs for its longest line, with its frame, margin and indent.
int LarghezzaNecessaria(const QLabel* l) {
    const QFontMetrics fm(l->font());
    int testo = 0;
    for (const QString& riga : TestoMostrato(l).split(u'\n')) {
        testo = std::max(testo, fm.horizontalAdvance(riga));
    }
    // Example: a width of 100 with a contents rect of 96 and a margin of 1 gives 6. A negative
    // indent with a frame adds half the width of an "x".
    int contorno = l->width() - l->contentsRect().width() + 2 * l->margin();
    if (l->indent() > 0) {
        contorno += l->indent();
    } else if (l->indent() < 0 && l->frameWidth() > 0) {
        contorno += fm.horizontalAdvance(u'x') / 2;
    }
    return testo + contorno;
}

void AdattaEtichetta(QLabel* l) {
    if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull() || PostoDalLayout(l)) {
        return;
    }
    // Example: a caption needing 120 in a label 100 wide leaves manca at 20.
    const int manca = LarghezzaNecessaria(l) - l->width();
    if (manca <= 0) {
        return;
    }
    const QRect r = l->geometry();
    // How far each side may move: to the container's edges, stopped by any control in the way.
    int sinistraMin = 0;
    int destraMax = l->parentWidget()->width() - 1;
    for (QObject* o : l->parentWidget()->children()) {
        auto* altro = qobject_cast<QWidget*>(o);
        if (!altro || altro == l || altro->isWindow()) {
            continue;
        }
        const QRect g = altro->geometry();
        if (g.bottom() < r.top() || g.top() > r.bottom()) {
            continue;
        }
        // Only siblings overlapping the label's rows count. The min and max clamp an overlapping
        // sibling to zero room rather than negative room. Example: label left 50, sibling right
        // 39, so sinistraMin is 40 and there are 10 pixels of room.
        if (g.left() < r.left()) {
            sinistraMin = std::max(sinistraMin, std::min(g.right() + 1, r.left()));
        }
        if (g.right() > r.right()) {
            destraMax = std::min(destraMax, std::max(g.left() - 1, r.right()));
        }
    }
    int aSinistra = 0;
    int aDestra = 0;
    // visualAlignment resolves leading and trailing alignment by the label's direction. A centred
    // label with manca 21 grows 10 to the left and 11 to the right.
    const Qt::Alignment allineamento =
        QStyle::visualAlignment(l->layoutDirection(), l->alignment()) & Qt::AlignHorizontal_Mask;
    if (allineamento & Qt::AlignRight) {
        aSinistra = manca;
    } else if (allineamento & Qt::AlignHCenter) {
        aSinistra = manca / 2;
        aDestra = manca - aSinistra;
    } else {
        aDestra = manca;
    }
    // Each side is capped by its own room, and any excess is not moved to the other side. A
    // right-aligned label missing 20 with 10 of room grows by 10.
    aSinistra = std::min(aSinistra, r.left() - sinistraMin);
    aDestra = std::min(aDestra, destraMax - r.right());
    if (aSinistra > 0 || aDestra > 0) {
        l->setGeometry(r.adjusted(-aSinistra, 0, aDestra, 0));
    }
}

}  // namespace

QFont CarattereProgramma() {
    QFont carattere(QString::fromLatin1(kFamigliaCarattere));
    carattere.setPointSizeF(kPuntiCarattere);
    // The hint lets a sans-serif font stand in when the family is not installed.
    carattere.setStyleHint(QFont::SansSerif);
    return carattere;
}

void ImpostaCarattereProgramma() {
    QApplication::setFont(CarattereProgramma());
    if (!qApp->findChild<QObject*>(QString::fromLatin1(kNomeFiltro), Qt::FindDirectChildrenOnly)) {
        auto* filtro = new FiltroFinestre(qApp);
        filtro->setObjectName(QString::fromLatin1(kNomeFiltro));
        qApp->installEventFilter(filtro);
    }
}

void AdattaEtichette(QWidget* pgFinestra) {
    if (!pgFinestra) {
        return;
    }
    // findChildren also returns labels of child windows; the window() check leaves those to the
    // filter's call when their own window is shown.
    for (QLabel* l : pgFinestra->findChildren<QLabel*>()) {
        if (l->window() == pgFinestra) {
            AdattaEtichetta(l);
        }
    }
}
