#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <set>

class GestRecordset;

// A grid's view of a recordset of the form's set: one column per field, in the order of the
// SELECT, one row per record. A value the user types is checked by the form (Controllo) and
// then written straight into the work table row (edit, assign, store), together with the
// other cells of the same row the check changed; a refused value writes nothing. The form
// then hears of the stored row (dopoScrittura). Columns are locked unless
// the form frees them. The number format and the divider of a column are read by the grid's
// delegate (DelegatoGriglia).
class ModelloGriglia : public QAbstractTableModel {
    Q_OBJECT

public:
    // The check of a typed value: it may change the text and set other cells of the row
    // (column → value); false refuses the value, and nothing is written.
    using Controllo =
        std::function<bool(int riga, int colonna, QString& testo, std::map<int, QString>& altre)>;
    using DopoScrittura = std::function<void(int riga)>;

    ModelloGriglia(GestRecordset& rs, QObject* padre = nullptr);

    // Binds the recordset of that key (empty: none) with its fields in SELECT order (the
    // name after " as ", else the field as written); the layout is reset.
    void Imposta(const QString& chiave, const QStringList& campi);
    const QString& Chiave() const { return msChiave; }

    // The column of a field (its name, or the part after the last "."; any case), -1 if none.
    int Colonna(QStringView campo) const;
    QString NomeColonna(int colonna) const;
    // The text of a cell as stored ("" for Null).
    QString Testo(int riga, int colonna) const;
    QString Testo(int riga, QStringView campo) const { return Testo(riga, Colonna(campo)); }
    // Writes cells of a row (column → value) and stores it; no check is made. Errors reach
    // the caller; the row keeps its old values then.
    void ScriviRiga(int riga, const std::map<int, QString>& valori);

    void Didascalia(int colonna, const QString& testo) { mcDidascalie[colonna] = testo; }
    void Libera(int colonna) { mcLibere.insert(colonna); }
    void Centrata(int colonna) { mcCentrate.insert(colonna); }
    // Numbers shown in that format (DelegatoGriglia's FormattaMaschera).
    void Formato(int colonna, const QString& maschera) { mcFormati[colonna] = maschera; }
    // A black divider on the right: a column the user works with.
    void Nero(int colonna) { mcNere.insert(colonna); }

    Controllo controllo;
    DopoScrittura dopoScrittura;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valore,
                 int ruolo = Qt::EditRole) override;

private:
    GestRecordset& mgRs;
    QString msChiave;
    QStringList mcCampi;
    std::map<int, QString> mcDidascalie;
    std::set<int> mcLibere;
    std::set<int> mcCentrate;
    std::map<int, QString> mcFormati;
    std::set<int> mcNere;
};
