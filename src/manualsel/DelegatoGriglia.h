#pragma once

#include <QString>
#include <QStyledItemDelegate>

// The number format of a grid column ("#,##0.00", "0.000", "#,##0;(#,##0)", "0%"), as the
// grid shows it with Italian separators: "#" an optional digit, "0" a required one, ","
// between digits of the whole part groups thousands, "." the decimal point, "%" a hundredth;
// up to three sections ";" for positive, negative and zero values; other characters are
// shown as they stand. An empty format shows the plain number.
QString FormattaMaschera(double valore, const QString& maschera);

// The mask of amounts or quantities with that many decimals ("#,##0.00").
QString MascheraDecimali(int decimali);

// The cells of a selection grid: numbers in their column's format and the divider on the
// right of each column, black around the columns the user works with, light grey elsewhere
// (the model's RuoloFormato, RuoloNumero and RuoloDivisore).
class DelegatoGriglia : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    enum Ruolo {
        RuoloFormato = Qt::UserRole + 1,  // the column's number format, "" none
        RuoloNumero,                      // the cell's value as a double, when it is a number
        RuoloDivisore,                    // 1 black, 6 light grey
    };
    enum Divisore { DivisoreNero = 1, DivisoreGrigio = 6 };

    void paint(QPainter* pittore, const QStyleOptionViewItem& opzione,
               const QModelIndex& indice) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override;
};
