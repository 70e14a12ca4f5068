/*
 * Holds the rows of the exchange-rate grid in a vector and shows them to a Qt view as a flat
 * four-column table in which only the rate column can be edited. AggiungiRiga appends rows and
 * announces each one to attached views. setData stores what is typed as a number, an Empty value
 * or the raw text. data() turns the stored rate back into text through TestoCambio, and LeggiCella
 * looks values up by currency code instead of by row.
 */
#include "run/ModelloCambi.h"

#include "suite/values/Numeri.h"

namespace {

// The rate as the grid shows and edits it: "1,0856"; a text kept as typed.
QString TestoCambio(const Variant& cambio) {
    // An Empty or Null rate shows as a blank cell, not as 0.
    if (cambio.isVuotoONull()) {
        return QString();
    }
    // A number is formatted by TestoNumero; anything else, such as text that setData kept because
    // it did not parse, is shown as that text.
    return cambio.isNumero() ? TestoNumero(cambio.numero()) : cambio.testo();
}

}  // namespace

ModelloCambi::ModelloCambi(QObject* padre) : QAbstractTableModel(padre) {}

void ModelloCambi::AggiungiRiga(const QString& moneta, const QString& descrizione,
                                const Variant& data, double cambio) {
    // The new row's index equals the current size, so the insertion is announced at that position
    // before the push and closed right after it.
    const int n = static_cast<int>(m_righe.size());
    beginInsertRows(QModelIndex(), n, n);
    m_righe.push_back({moneta, descrizione, data, Variant(cambio)});
    endInsertRows();
}

// A linear scan; if two rows share a code, only the first one is ever read.
Variant ModelloCambi::LeggiCella(const QString& psChiave, int piColonna) const {
    for (const Riga& r : m_righe) {
        if (r.moneta.compare(psChiave, Qt::CaseInsensitive) != 0) {
            continue;
        }
        switch (piColonna) {
            case ColMoneta:
                return r.moneta;
            case ColDescrizione:
                return r.descrizione;
            case ColData:
                return r.data;
            case ColCambio:
                return r.cambio;
            default:
                return Variant();
        }
    }
    return Variant();
}

int ModelloCambi::rowCount(const QModelIndex& padre) const {
    // The table is flat: a valid parent has no children.
    return padre.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int ModelloCambi::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : 4;
}

QVariant ModelloCambi::data(const QModelIndex& indice, int ruolo) const {
    // Rows past the end give an invalid QVariant, which also protects the index used just below.
    if (!indice.isValid() || indice.row() >= rowCount()) {
        return QVariant();
    }
    const Riga& r = m_righe[static_cast<size_t>(indice.row())];
    // Alignment is answered before the role filter because only the display and edit roles reach
    // the column switch.
    if (ruolo == Qt::TextAlignmentRole && indice.column() == ColCambio) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (ruolo != Qt::DisplayRole && ruolo != Qt::EditRole) {
        return QVariant();
    }
    switch (indice.column()) {
        case ColMoneta:
            return r.moneta;
        case ColDescrizione:
            return r.descrizione;
        case ColData:
            // A date cell that does not hold a Data value, for example Empty, shows blank.
            return r.data.tipo() == Variant::Tipo::Data ? r.data.data().testo() : QString();
        case ColCambio:
            return TestoCambio(r.cambio);
        default:
            return QVariant();
    }
}

QVariant ModelloCambi::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    if (orientamento != Qt::Horizontal || ruolo != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    }
    static const char* const kTitoli[] = {"Cod. Moneta", "Moneta", "Data", "Cambio"};
    // A section outside 0..3 gets an empty title.
    return sezione >= 0 && sezione < 4 ? QString::fromLatin1(kTitoli[sezione]) : QString();
}

Qt::ItemFlags ModelloCambi::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (indice.isValid() && indice.column() == ColCambio) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool ModelloCambi::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    // Accepts only an edit of the rate column of an existing row, which matches what flags()
    // allows.
    if (ruolo != Qt::EditRole || !indice.isValid() || indice.column() != ColCambio ||
        indice.row() >= rowCount()) {
        return false;
    }
    const QString testo = valore.toString().trimmed();
    const std::optional<double> numero = LeggiNumero(testo);
    Riga& r = m_righe[static_cast<size_t>(indice.row())];
    // Text that LeggiNumero parses is stored as a double, blank text as Empty and any other text
    // trimmed as typed; the edit is accepted in all three cases.
    if (numero) {
        r.cambio = *numero;
    } else if (testo.isEmpty()) {
        r.cambio = Variant();
    } else {
        r.cambio = testo;
    }
    // Only this cell changed; both roles are signalled because data() answers them in the same
    // way.
    emit dataChanged(indice, indice, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
