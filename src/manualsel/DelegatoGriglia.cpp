/*
 * Formats numbers by a column's mask and draws selection-grid cells. FormattaMaschera picks a ';'
 * section, LeggiSezione parses it, and Applica reshapes the shared formatter's text by it; the
 * delegate reads the mask, the number and the divider from the model's roles.
 */
#include "manualsel/DelegatoGriglia.h"

#include "suite/values/Numeri.h"

#include <QPainter>
#include <cmath>

namespace {

// One section of a format: what precedes and follows the digits, and the digits' shape.
struct Sezione {
    QString prima;
    QString dopo;
    int interiMinimi = 0;  // "0" in the whole part
    int decimaliMinimi = 0;
    int decimaliFacoltativi = 0;
    bool migliaia = false;
    bool percento = false;
    bool cifre = false;  // a section without digits shows only its text
};

// Digits run from the first '0' or '#' (or a leading '.') to the first other character. Text
// before them goes to prima and everything after, digits included, to dopo; a ',' groups thousands
// only before the '.'. "#,##0.00" gives interiMinimi 1, decimaliMinimi 2 and migliaia, while
// "(#,##0)" gives prima "(" and dopo ")".
Sezione LeggiSezione(const QString& testo) {
    Sezione s;
    bool inCifre = false;
    bool finite = false;
    bool decimali = false;
    for (const QChar c : testo) {
        const bool cifra = c == u'0' || c == u'#';
        if (!finite &&
            (cifra || (inCifre && (c == u',' || c == u'.')) || (!inCifre && c == u'.'))) {
            inCifre = true;
            s.cifre = s.cifre || cifra;
            if (c == u'.') {
                decimali = true;
            } else if (c == u',') {
                s.migliaia = s.migliaia || !decimali;
            } else if (decimali) {
                (c == u'0' ? s.decimaliMinimi : s.decimaliFacoltativi)++;
            } else if (c == u'0') {
                ++s.interiMinimi;
            }
            continue;
        }
        if (inCifre) {
            finite = true;
        }
        if (c == u'%') {
            s.percento = true;
        }
        (finite ? s.dopo : s.prima) += c;
    }
    return s;
}

QString Applica(double valore, const Sezione& s) {
    if (!s.cifre) {
        return s.prima + s.dopo;
    }
    // A '%' outside the digits scales by 100: 0.125 with "0%" formats 12.5 with no decimals.
    const double v = s.percento ? valore * 100 : valore;
    QString t = FormattaNumeroIt(v, s.decimaliMinimi + s.decimaliFacoltativi, s.migliaia);
    // Optional decimals are dropped when they are zeros, and the comma with them.
    for (int i = 0; i < s.decimaliFacoltativi && t.endsWith(u'0'); ++i) {
        t.chop(1);
    }
    if (t.endsWith(u',')) {
        t.chop(1);
    }
    QString segno;
    if (t.startsWith(u'-')) {
        segno = QStringLiteral("-");
        t.remove(0, 1);
    }
    const qsizetype virgola = t.indexOf(u',');
    qsizetype interi = virgola < 0 ? t.size() : virgola;
    // The sign was set aside, so only digits count here. With "#.##", "0,50" loses one optional
    // zero ("0,5") and then, having no required whole digit, its lone "0", giving ",5".
    if (s.interiMinimi == 0 && t.left(interi) == u"0") {
        t.remove(0, 1);
        interi = 0;
    }
    // Padding is added only without grouping, whose separators would spoil the count; a zero
    // emptied above shows "0".
    if (interi < s.interiMinimi && !s.migliaia) {
        t.prepend(QString(s.interiMinimi - interi, u'0'));
    }
    if (t.isEmpty()) {
        t = QStringLiteral("0");
    }
    return s.prima + segno + t + s.dopo;
}

}  // namespace

QString FormattaMaschera(double valore, const QString& maschera) {
    if (maschera.isEmpty()) {
        return TestoNumero(valore);
    }
    const QStringList sezioni = maschera.split(u';');
    // A negative value takes the second section as a positive number, so that section's text
    // carries the sign. The zero test rounds at the first section's decimals: 0.004 with
    // "#,##0.00;;-" scales to 0.4, rounds to 0 and shows "-".
    if (valore < 0 && sezioni.size() > 1 && !sezioni[1].isEmpty()) {
        return Applica(-valore, LeggiSezione(sezioni[1]));
    }
    if (sezioni.size() > 2 && !sezioni[2].isEmpty()) {
        const Sezione s = LeggiSezione(sezioni[0]);
        const int decimali = s.decimaliMinimi + s.decimaliFacoltativi;
        if (std::llround(std::fabs(valore) * std::pow(10.0, decimali)) == 0) {
            return Applica(0, LeggiSezione(sezioni[2]));
        }
    }
    return Applica(valore, LeggiSezione(sezioni[0]));
}

QString MascheraDecimali(int decimali) {
    return decimali > 0 ? QStringLiteral("#,##0.") + QString(decimali, u'0')
                        : QStringLiteral("#,##0");
}

void DelegatoGriglia::initStyleOption(QStyleOptionViewItem* opzione,
                                      const QModelIndex& indice) const {
    // Only cells with both a mask and a numeric value are reformatted and right-aligned; the
    // others keep the base text.
    QStyledItemDelegate::initStyleOption(opzione, indice);
    const QString formato = indice.data(RuoloFormato).toString();
    const QVariant numero = indice.data(RuoloNumero);
    if (!formato.isEmpty() && numero.isValid()) {
        opzione->text = FormattaMaschera(numero.toDouble(), formato);
        opzione->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
}

void DelegatoGriglia::paint(QPainter* pittore, const QStyleOptionViewItem& opzione,
                            const QModelIndex& indice) const {
    QStyledItemDelegate::paint(pittore, opzione, indice);
    const QRect r = opzione.rect;
    // Save and restore keep the pen change off later cells; only the right divider follows
    // RuoloDivisore, and the bottom line is always light grey.
    pittore->save();
    pittore->setPen(QColor(Qt::lightGray));
    pittore->drawLine(r.bottomLeft(), r.bottomRight());
    if (indice.data(RuoloDivisore).toInt() == DivisoreNero) {
        pittore->setPen(QColor(Qt::black));
    }
    pittore->drawLine(r.topRight(), r.bottomRight());
    pittore->restore();
}
