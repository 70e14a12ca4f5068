/*
 * Shows one recordset of a shared GestRecordset as an editable table. Every read moves that
 * recordset's current record to the requested row, so reads and writes share its cursor; the
 * column layout is kept by index and reset by Imposta. An edit goes through setData, the controllo
 * check, ScriviRiga and dopoScrittura, in that order.
 */
#include "manualsel/ModelloGriglia.h"

#include "frame/MsgCom.h"
#include "manualsel/DelegatoGriglia.h"
#include "manualsel/TestiSelezione.h"
#include "suite/db/GestRecordset.h"

ModelloGriglia::ModelloGriglia(GestRecordset& rs, QObject* padre)
    : QAbstractTableModel(padre), mgRs(rs) {}

void ModelloGriglia::Imposta(const QString& chiave, const QStringList& campi) {
    // The reset makes views drop their indices. The layout is cleared, so captions, freed columns
    // and formats must be set again after each call.
    beginResetModel();
    msChiave = chiave;
    mcCampi = campi;
    mcDidascalie.clear();
    mcLibere.clear();
    mcCentrate.clear();
    mcFormati.clear();
    mcNere.clear();
    endResetModel();
}

// An exact name wins over a last-part match, and the first column wins among equals.
// Colonna("Anno") against ["PreVenTest.NumRif", "PreVenTest.Anno"] fails the first pass and
// returns 1 in the second.
int ModelloGriglia::Colonna(QStringView campo) const {
    auto ultimo = [](QStringView nome) {
        const qsizetype punto = nome.lastIndexOf(u'.');
        return punto < 0 ? nome : nome.mid(punto + 1);
    };
    for (int c = 0; c < mcCampi.size(); ++c) {
        if (mcCampi[c].compare(campo, Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    for (int c = 0; c < mcCampi.size(); ++c) {
        if (ultimo(mcCampi[c]).compare(ultimo(campo), Qt::CaseInsensitive) == 0) {
            return c;
        }
    }
    return -1;
}

QString ModelloGriglia::NomeColonna(int colonna) const {
    return colonna >= 0 && colonna < mcCampi.size() ? mcCampi[colonna] : QString();
}

QString ModelloGriglia::Testo(int riga, int colonna) const {
    if (msChiave.isEmpty() || colonna < 0 || colonna >= mcCampi.size() || riga < 0 ||
        riga >= mgRs.NumRecord(msChiave)) {
        return {};
    }
    // The cursor moves even in this const read, so the current record is not kept across calls.
    mgRs.MuoviA(msChiave, riga);
    const Variant v = mgRs.ValoreCampo(msChiave, mcCampi[colonna]);
    return v.isVuotoONull() ? QString() : v.testo();
}

void ModelloGriglia::ScriviRiga(int riga, const std::map<int, QString>& valori) {
    // Every column in valori must be a valid index into mcCampi. If Modifica, a ScriviCampo or
    // Aggiorna throws, the exception reaches the caller before dataChanged and dopoScrittura. The
    // whole row is signalled because the check may have set other cells.
    mgRs.MuoviA(msChiave, riga);
    mgRs.Modifica(msChiave);
    for (const auto& [colonna, testo] : valori) {
        mgRs.ScriviCampo(msChiave, mcCampi[colonna], Variant(testo));
    }
    mgRs.Aggiorna(msChiave);
    emit dataChanged(index(riga, 0), index(riga, columnCount() - 1));
    if (dopoScrittura) {
        dopoScrittura(riga);
    }
}

int ModelloGriglia::rowCount(const QModelIndex& padre) const {
    return padre.isValid() || msChiave.isEmpty() ? 0 : mgRs.NumRecord(msChiave);
}

int ModelloGriglia::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(mcCampi.size());
}

QVariant ModelloGriglia::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid()) {
        return {};
    }
    const int colonna = indice.column();
    switch (ruolo) {
        case Qt::TextAlignmentRole:
            // Centring wins over the right alignment given to formatted columns.
            if (mcCentrate.count(colonna)) {
                return int(Qt::AlignCenter);
            }
            return mcFormati.count(colonna) ? int(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        case Qt::DisplayRole:
        case Qt::EditRole:
            return Testo(indice.row(), colonna);
        case DelegatoGriglia::RuoloFormato: {
            const auto f = mcFormati.find(colonna);
            return f != mcFormati.end() ? f->second : QString();
        }
        case DelegatoGriglia::RuoloNumero: {
            // Only numeric values are offered, so the delegate leaves text and empty cells as they
            // are.
            if (msChiave.isEmpty() || colonna >= mcCampi.size()) {
                return {};
            }
            mgRs.MuoviA(msChiave, indice.row());
            const Variant v = mgRs.ValoreCampo(msChiave, mcCampi[colonna]);
            return v.isNumero() ? QVariant(v.numero()) : QVariant();
        }
        case DelegatoGriglia::RuoloDivisore:
            return mcNere.count(colonna) ? DelegatoGriglia::DivisoreNero
                                         : DelegatoGriglia::DivisoreGrigio;
        default:
            return {};
    }
}

QVariant ModelloGriglia::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    if (ruolo != Qt::DisplayRole) {
        return {};
    }
    if (orientamento == Qt::Vertical) {
        // Rows carry no caption.
        return QString();
    }
    const auto d = mcDidascalie.find(sezione);
    // A column without a caption shows its field name.
    return d != mcDidascalie.end() ? d->second : NomeColonna(sezione);
}

Qt::ItemFlags ModelloGriglia::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    if (indice.isValid() && mcLibere.count(indice.column())) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool ModelloGriglia::setData(const QModelIndex& indice, const QVariant& valore, int ruolo) {
    // Only the EditRole of a freed column is accepted, the same columns flags marks editable.
    if (!indice.isValid() || ruolo != Qt::EditRole || !mcLibere.count(indice.column())) {
        return false;
    }
    QString testo = valore.toString();
    std::map<int, QString> altre;
    if (controllo && !controllo(indice.row(), indice.column(), testo, altre)) {
        return false;
    }
    // The typed column is set last, so it overrides any value the check put in altre for that same
    // column.
    altre[indice.column()] = testo;
    try {
        ScriviRiga(indice.row(), altre);
    } catch (...) {
        // The row keeps what it had: say why.
        msgCom(TestoErroreSelezione(QStringLiteral("Aggiorna")));
        return false;
    }
    return true;
}
