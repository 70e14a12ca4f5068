#pragma once

#include "suite/values/Variant.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

// The rows of the rate grid, in the order received: currency code, description, date of the
// known rate (Empty when none) and the rate, which alone can be edited. A rate is kept as
// typed when it is no number, so that the check of the rates sees what the user wrote.
class ModelloCambi : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Colonna { ColMoneta = 0, ColDescrizione = 1, ColData = 2, ColCambio = 3 };

    explicit ModelloCambi(QObject* padre = nullptr);

    // Adds a row: code, description, date (a date or Empty) and rate.
    void AggiungiRiga(const QString& moneta, const QString& descrizione, const Variant& data,
                      double cambio);
    // The value of a cell of the row whose code is psChiave (compared without regard to case);
    // Empty for a row or column that does not exist.
    Variant LeggiCella(const QString& psChiave, int piColonna) const;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;

private:
    struct Riga {
        QString moneta;
        QString descrizione;
        Variant data;
        Variant cambio;  // a double, or the text typed when it is no number
    };
    std::vector<Riga> m_righe;
};
